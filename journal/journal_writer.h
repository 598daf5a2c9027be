#pragma once
// Writes a journal as the game goes: runs of empty polls and of one clock
// value become one line each, and the file is flushed after its first lines,
// after every key and at the end, so a game cut off by a hang-up or a crash
// leaves a journal that replays up to its last key.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "journal/journal_format.h"

namespace dravenix::journal {

class JournalWriter {
public:
    // Takes the open file over (closing it at the end) and writes the first line.
    JournalWriter(std::FILE* file, std::string_view gameVersion);
    // Writes what is still held back and closes the file; the end record is
    // written only by end().
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // `now` is the recording front end's clock when the input came.
    void seed(std::uint32_t seed, double now);
    void key(std::string_view key, double now);
    void emptyPoll(double now);
    void clock(double seconds);
    // The game has ended: the end record, then a flush.
    void end();

    // The first write that failed, as "the reason" (empty while all is well).
    // After a failure nothing more is written.
    const std::string& failure() const { return failure_; }

private:
    void writeHeld();
    void write(const Record& record);
    void flush();

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    // At most one run is held back at a time: empty polls or one clock value.
    Record held_;
    bool holding_ = false;
    // The clock reading written last, which a step starts from.
    double lastReading_ = 0.0;
    std::string failure_;
};

}  // namespace dravenix::journal
