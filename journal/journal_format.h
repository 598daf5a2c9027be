#pragma once
// The text form of an input journal: every input the game read through its
// front end, and checkpoints of the game it made, one record a line, so that
// a game can be replayed exactly and a replay that goes its own way is
// caught within a turn.
//
//   dravenix-journal 2 dravenix 1.0.0   first line: format, its version, the game's version
//   seed 3141592653 0                   seedRandom chose this seed
//   k A 1520                            pollKey returned this key
//   e 37 2680                           pollKey returned "" this many times in a row
//   c 100 2                             clockSeconds returned this reading (this many times)
//   p 1f2e3d4c                          a race's command prompt: a digest of the race and the screen
//   r 3 wasted 41250 4 9a8b7c6d         a race ended: track, ending, score, cars unlocked, screen
//   end 41250 0badf00d                  the game ended here: score, screen
//
// Times are whole milliseconds on the seeding front end's clock, each
// written as the milliseconds since the time the record before gave (the
// first since 0): the number closing a seed, k or e record is when it
// happened (for an e record, its last poll), and a clock record's number is
// the reading itself. The game is handed its clock in whole milliseconds, so
// a reading written this way reads back as the very same number. The stamps
// of inputs only pace a replay; the game never sees them.
// A key is written byte for byte, except that a byte outside ! to ~ and the
// backslash are written as \xHH (either case of hex digit is read).
// A digest is 8 lower-case hex digits.
//
// Fields are separated by one space and every line, the last included, ends
// in a line break. Nothing here touches a file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravenix::journal {

inline constexpr std::string_view kFormatName = "dravenix-journal";
inline constexpr int kFormatVersion = 2;

// Limits that keep a hostile file from costing time or memory; the game's
// recorder stops recording (the game going on) rather than pass one, so
// every recording it writes replays.
inline constexpr std::size_t kMaxFileBytes = 32u << 20;
inline constexpr std::size_t kMaxLineBytes = 200;
inline constexpr std::size_t kMaxKeyBytes = 32;
inline constexpr std::size_t kMaxVersionBytes = 32;
inline constexpr std::uint64_t kMaxRepeat = 10'000'000;
// What replaying a recording may cost, in steps of about 7 ns each in the
// Release build: a clock reading is one step, an empty poll kPollSteps (at a
// blinking prompt each draws a colour), a key kKeySteps (it may redraw a
// whole screen), a checkpoint kCheckpointSteps (a race's turn, or the
// screens between two races, runs up to each). A night left at a prompt
// costs next to nothing; a million keys at car selection, a campaign of
// three hundred races and two days at a prompt all fit in one recording;
// the costliest file allowed is checked in about eight seconds.
inline constexpr std::uint64_t kPollSteps = 2;
inline constexpr std::uint64_t kKeySteps = 300;
inline constexpr std::uint64_t kCheckpointSteps = 6'000;
inline constexpr std::uint64_t kMaxReplaySteps = 1'000'000'000;
// The latest time a journal holds, in milliseconds (about 11.6 days).
inline constexpr std::uint64_t kMaxMilliseconds = 1'000'000'000;
inline constexpr double kMaxSeconds = static_cast<double>(kMaxMilliseconds) / 1000.0;
// The largest score and track a checkpoint can name.
inline constexpr std::uint64_t kMaxCheckpointNumber = 2'147'483'647;

enum class RecordKind { Seed, Key, EmptyPolls, Clock, Prompt, RaceEnd, End };

// How a race ended, as a race-end checkpoint names it.
enum class RaceEnding { Complete, Wasted, Survived, Quit };

struct Record {
    RecordKind kind = RecordKind::End;
    std::uint32_t seed = 0;   // Seed
    std::string key;          // Key: 1 to kMaxKeyBytes bytes
    std::uint64_t count = 1;  // EmptyPolls: polls in the run; Clock: reads of the value
    // Seed, Key, EmptyPolls: when; Clock: the reading; milliseconds after the
    // time of the record before.
    std::uint64_t milliseconds = 0;
    // Checkpoints: Prompt has a digest of the race and the screen in
    // `screen`; RaceEnd has track, ending, score, carsUnlocked and screen; End
    // has score and screen.
    std::uint32_t screen = 0;
    std::int64_t track = 0;
    RaceEnding ending = RaceEnding::Complete;
    std::int64_t score = 0;
    std::int64_t carsUnlocked = 0;
    friend bool operator==(const Record&, const Record&) = default;
};

bool isCheckpoint(RecordKind kind);
// How a record is named in a message: "a key", "a race's command prompt"...
const char* recordName(RecordKind kind);
const char* endingName(RaceEnding ending);

// A line's fields, split at each single space; two spaces in a row, or one
// at either end, give an empty field, which a reader then refuses.
std::vector<std::string_view> splitFields(std::string_view line);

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
// What replaying the record costs, in steps (see kMaxReplaySteps).
std::uint64_t replaySteps(const Record& record);

// Whole milliseconds for a clock reading: rounded to the nearest (a NaN or a
// negative reading is 0), at most kLatestClock. Past kMaxMilliseconds the
// game goes on, unrecorded.
inline constexpr std::uint64_t kLatestClock = std::uint64_t{1} << 50;
std::uint64_t millisecondsFor(double seconds);
// The reading the game is handed for a time in whole milliseconds.
inline double secondsFor(std::uint64_t milliseconds) { return static_cast<double>(milliseconds) / 1000.0; }

}  // namespace dravenix::journal
