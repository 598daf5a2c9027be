#pragma once
// Feeds a checked journal back as the game's inputs, one at a time, in the
// order they were recorded, with the recorded time of each (for pacing).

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

// The game asks for another input than the recording holds next: it was not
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
    // The game has ended: only the end record, or nothing, may be left.
    void end();

    // The recorded time of the input taken last, in seconds; an empty run's
    // polls are spread evenly from the input before it to the run's stamp.
    double time() const { return time_; }
    // The line of the record the last input came from.
    int line() const { return line_; }

private:
    // The record the next input comes from, read from the next line when the
    // current one is used up; throws as the input functions say.
    Record& take(RecordKind wanted, const char* asked);

    const Journal& journal_;
    std::size_t next_;
    int nextLine_ = 2;
    int line_ = 1;
    Record current_;
    std::uint64_t used_ = 0;
    bool haveCurrent_ = false;
    double time_ = 0.0;
    double reading_ = 0.0;
    double runStart_ = 0.0;
};

}  // namespace dravenix::journal
