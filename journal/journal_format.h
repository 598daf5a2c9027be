#pragma once
// The text form of an input journal: every input the game read through its
// console, one record a line, so that a game can be replayed exactly.
//
//   dravenix-journal 1 dravenix 1.0.0   first line: format, its version, the game's version
//   seed 3141592653 0                   seedRandom chose this seed
//   k A 1520                            pollKey returned this key
//   e 37 2680                           pollKey returned "" this many times in a row
//   c 2.6803351 2                       clockSeconds returned this value (this many times)
//   c +0.1                              ... the value before plus this step
//   end                                 the game ended here
//
// The number closing a seed, k or e record is when it happened on the
// recording front end's clock, in whole milliseconds (for an e record, its last
// poll). These stamps only pace a replay; the game never sees them. A clock
// value is written in the shortest form that reads back as the very same
// double, so a replayed wait ends exactly where the recorded one did; a step
// from the reading before is written instead when that is shorter and adding
// it gives the very same double.
// A key is written byte for byte, except that a byte outside ! to ~ and the
// backslash are written as \xHH.
//
// Fields are separated by one space and every line, the last included, ends in
// a line break. Nothing here touches a file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravenix::journal {

inline constexpr std::string_view kFormatName = "dravenix-journal";
inline constexpr int kFormatVersion = 1;

// Limits that keep a hostile file from costing time or memory; each is far
// beyond what a game played for days writes.
inline constexpr std::size_t kMaxFileBytes = 16u << 20;
inline constexpr std::size_t kMaxLineBytes = 200;
inline constexpr std::size_t kMaxKeyBytes = 32;
inline constexpr std::size_t kMaxVersionBytes = 32;
inline constexpr std::uint64_t kMaxRepeat = 10'000'000;
// All the inputs a replay may feed the game, empty polls and repeats counted.
inline constexpr std::uint64_t kMaxInputs = 10'000'000;
inline constexpr double kMaxSeconds = 1e9;
inline constexpr std::uint64_t kMaxStamp = 1'000'000'000'000;

enum class RecordKind { Seed, Key, EmptyPolls, Clock, End };

struct Record {
    RecordKind kind = RecordKind::End;
    std::uint32_t seed = 0;   // Seed
    std::string key;          // Key: 1 to kMaxKeyBytes bytes
    double seconds = 0.0;     // Clock: the reading, or the step from the one before
    bool step = false;        // Clock: `seconds` is a step
    std::uint64_t count = 1;  // EmptyPolls: polls in the run; Clock: reads of the value
    std::uint64_t stamp = 0;  // Seed, Key, EmptyPolls: milliseconds
    friend bool operator==(const Record&, const Record&) = default;
};

// The first line, without its line break.
std::string headerLine(std::string_view gameVersion);
// Empty when the line (without its line break) is this format's first line
// written by this game version; else why it is not, for the player.
std::string checkHeader(std::string_view line, std::string_view gameVersion);

// One record as its line, without the line break. The record must lie within
// the limits above.
std::string formatRecord(const Record& record);
// Reads one line (without its line break). Returns the record, or nothing and
// says why in `problem`.
std::optional<Record> parseRecord(std::string_view line, std::string& problem);

// Milliseconds for a stamp from a clock reading, within 0..kMaxStamp.
std::uint64_t stampFor(double seconds);

// The clock record for `seconds` after the reading `before`: a step when that
// is shorter and adds up to exactly `seconds`, else the reading itself.
Record clockRecord(double before, double seconds, std::uint64_t count);
// The reading a clock record gives after the reading `before`.
inline double readingOf(const Record& record, double before) {
    return record.step ? before + record.seconds : record.seconds;
}

}  // namespace dravenix::journal
