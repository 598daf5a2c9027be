#pragma once
// Writes a journal as the game goes: runs of empty polls and of one clock
// reading become one line each. Every record reaches the file whole or not
// at all, and the file is written out after its first lines, after every key
// and checkpoint and at the end, so a game cut off by a hang-up, a signal or
// a crash leaves a journal that replays (and continues) from its last key.

#include <cstdint>
#include <string>
#include <string_view>

#include "journal/journal_format.h"

namespace dravenix::journal {

class JournalWriter {
public:
    // Takes the open file descriptor over (closing it at the end) and writes
    // the first line.
    JournalWriter(int fd, std::string_view gameVersion);
    // Goes on with a journal that holds `wholeBytes` of whole lines (the file
    // is cut back to them) and whose last time is `milliseconds`.
    struct Continuing {
        std::uint64_t wholeBytes = 0;
        std::uint64_t milliseconds = 0;
    };
    JournalWriter(int fd, Continuing from);
    // Writes what is still held back and closes the file; the end record is
    // written only by end().
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // `now` is the recording front end's clock when the input came.
    void seed(std::uint32_t seed, double now);
    void key(std::string_view key, double now);
    void emptyPoll(double now);
    // A reading the game was handed: whole milliseconds.
    void clock(double seconds);
    // A checkpoint record (Prompt or RaceEnd).
    void checkpoint(const Record& record);
    // The game has ended: the end record (its checkpoint), then the rest out.
    void end(const Record& record);

    // The first write that failed, as "the reason" (empty while all is well).
    // After a failure the file is cut back to its last whole record and
    // nothing more is written.
    const std::string& failure() const { return failure_; }

private:
    void writeHeld();
    void write(Record record, std::uint64_t at);
    void flush();

    int fd_;
    // Whole lines not yet written out, and the bytes of the file so far.
    std::string pending_;
    std::uint64_t written_ = 0;
    // At most one run is held back at a time: empty polls or one clock value.
    Record held_;
    std::uint64_t heldAt_ = 0;
    bool holding_ = false;
    // The time of the record written last, which the next one counts from.
    std::uint64_t lastTime_ = 0;
    std::string failure_;
};

}  // namespace dravenix::journal
