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

// The file a writer writes, as the writer sees it.
class WrittenFile {
public:
    virtual ~WrittenFile() = default;
    // The first records (the header and the seed) have been written: the
    // file is to take its name now. Empty when it has, else why not.
    virtual std::string place() = 0;
    // Empty while the file is still the one written, under its name and
    // `bytes` long at least; else what another program did to it.
    virtual std::string lost(std::uint64_t bytes) const = 0;
};

class JournalWriter {
public:
    // Takes the open file descriptor over (closing it at the end) and writes
    // the first line. `file` (may be null: a file already in its place,
    // watched by nobody) must outlive the writer.
    JournalWriter(int fd, std::string_view gameVersion, WrittenFile* file = nullptr);
    // Goes on with a journal that holds `wholeBytes` of whole lines (the file
    // is cut back to them) and whose last time is `milliseconds`.
    struct Continuing {
        std::uint64_t wholeBytes = 0;
        std::uint64_t milliseconds = 0;
        // What replaying those lines costs (see kMaxReplaySteps).
        std::uint64_t steps = 0;
    };
    JournalWriter(int fd, Continuing from, WrittenFile* file = nullptr);
    // Writes what is still held back and closes the file; the end record is
    // written only by end().
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // `now` is the seeding front end's clock when the input came.
    void seed(std::uint32_t seed, double now);
    void key(std::string_view key, double now);
    void emptyPoll(double now);
    // A reading the game was handed: whole milliseconds.
    void clock(double seconds);
    // A checkpoint record (Prompt or RaceEnd).
    void checkpoint(const Record& record);
    // The game has ended: the end record (its checkpoint), then the rest out.
    void end(const Record& record);

    // Writes out what is held back and looks once more that the file is
    // still the one written (the destructor writes it out too, unwatched).
    void finish();

    // Why the recording stopped short, as "the reason" (empty while all is
    // well): a write that failed (the file is then cut back to its last
    // whole record), or the file lost to another program. Nothing more is
    // written after it.
    const std::string& failure() const { return failure_; }
    // The failure is another program's doing: the file is not this game's
    // to vouch for any more.
    bool lostToAnotherProgram() const { return lostToAnother_; }
    // The recording stopped whole at the longest a recording may be (its
    // time, its size or what replaying it costs); it replays to there.
    bool reachedLimit() const { return reachedLimit_; }
    // The file holds its first records and has its name: after a write
    // failure it holds the game up to its last whole record. False when it
    // failed before that (the name then still holds what it held before).
    bool placed() const { return placed_; }

private:
    void writeHeld();
    void write(Record record, std::uint64_t at);
    void flush();
    void fail(std::string why);

    int fd_;
    WrittenFile* file_;
    bool placed_;
    bool lostToAnother_ = false;
    bool reachedLimit_ = false;
    // Whole lines not yet written out, and the bytes of the file so far.
    std::string pending_;
    std::uint64_t written_ = 0;
    // At most one run is held back at a time: empty polls or one clock value.
    Record held_;
    std::uint64_t heldAt_ = 0;
    bool holding_ = false;
    // The time of the record written last, which the next one counts from.
    std::uint64_t lastTime_ = 0;
    // What replaying the records so far costs.
    std::uint64_t steps_ = 0;
    std::string failure_;
};

}  // namespace dravenix::journal
