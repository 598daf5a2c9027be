#pragma once
// Feeds a checked journal back as the game's inputs, one at a time, in the
// order they were recorded, with the recorded time of each (for pacing), and
// holds the game to the checkpoints recorded between them.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "journal/journal.h"
#include "journal/journal_format.h"

namespace dravenix::journal {

// A replay that cannot go on; `line` is the journal line it stopped at.
class ReplayError : public std::runtime_error {
public:
    ReplayError(int line_, const std::string& message) : std::runtime_error(message), line(line_) {}
    int line;
};

// The recording ends before the game does (it was cut off).
class ReplayRanOut : public ReplayError {
public:
    using ReplayError::ReplayError;
};

// The game asks for another input than the recording holds next, or reaches
// a checkpoint in another state than the recorded one: the recording was not
// made by this game, or was changed.
class ReplayMismatch : public ReplayError {
public:
    using ReplayError::ReplayError;
};

class ReplaySource {
public:
    // The journal must outlive the source.
    explicit ReplaySource(const Journal& journal);

    // Each takes the game's next input of its kind. They throw ReplayRanOut
    // past the last record and ReplayMismatch when the next record is of
    // another kind (or the end of the game).
    std::uint32_t seed();
    // "" for each poll of an empty run.
    std::string key();
    double clock();
    // The game is at a checkpoint (a Prompt, RaceEnd or End record of its
    // own state): the next record must be that very record.
    void checkpoint(const Record& reached);
    // The game has ended: nothing may be left.
    void end();
    // No record is left: what comes next runs out.
    bool exhausted() const;

    // The recorded time of the input taken last, in seconds; an empty run's
    // polls are spread evenly from the input before it to the run's stamp.
    double time() const { return time_; }
    // The line of the record the last input came from.
    int line() const { return line_; }
    // The time of the last record taken, in whole milliseconds: where a
    // continued recording's clock goes on from.
    std::uint64_t milliseconds() const { return now_; }

private:
    // The record the next input comes from, read from the next line when the
    // current one is used up; throws as the input functions say.
    Record& take(RecordKind wanted, const std::string& asked);

    const Journal& journal_;
    std::size_t next_;
    int nextLine_ = 2;
    int line_ = 1;
    Record current_;
    std::uint64_t used_ = 0;
    bool haveCurrent_ = false;
    double time_ = 0.0;
    std::uint64_t now_ = 0;
    double runStart_ = 0.0;
};

}  // namespace dravenix::journal
