/*
 * Turns a journal record into its line and back, and judges whether a recording's first line is
 * one this game can read. formatRecord writes a line; parseRecord refuses stray bytes and empty
 * fields, picks a parser by the first word, then reads the time itself for the kinds that carry
 * one. The two must change together, because a line written by one has to be read by the other.
 * Nothing is remembered between calls: times stay differences from the record before, and adding
 * them up is left to the caller.
 */
#include "journal/journal_format.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>


namespace dravenix::journal {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr int kDigestDigits = 8;

// Space is not counted as text here because it separates fields: lineFault and checkHeader let it
// through by name, while formatRecord has to escape it inside a key.
bool isTextByte(unsigned char byte) { return byte > ' ' && byte < 127; }

// A field quoted for a message; every byte in it is already known to be text.
std::string quoted(std::string_view field) {
    constexpr std::size_t kShown = 24;
    std::string text = "'" + std::string(field.substr(0, kShown));
    if (field.size() > kShown) text += "...";
    return text + "'";
}

// Plain decimal digits only: no sign, no spaces, no leading zero but in "0".
std::optional<std::uint64_t> unsignedField(std::string_view field, std::uint64_t lo, std::uint64_t hi) {
    // Nineteen digits reach at most 9999999999999999999, below the 18446744073709551615 a uint64_t
    // holds, so the loop cannot wrap around before the range is checked.
    if (field.empty() || field.size() > 19) return std::nullopt;
    if (field.size() > 1 && field[0] == '0') return std::nullopt;
    std::uint64_t value = 0;
    for (char ch : field) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(ch - '0');
    }
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

// Takes off a minus sign and leaves the rest to unsignedField, so "-", "+5" and "-07" are all
// refused there. "-0" is refused here, which leaves zero a single spelling. The bound of 2^62 on
// the magnitude keeps both the cast and the negation inside int64_t.
std::optional<std::int64_t> signedField(std::string_view field, std::int64_t lo, std::int64_t hi) {
    const bool negative = !field.empty() && field[0] == '-';
    const auto magnitude = unsignedField(negative ? field.substr(1) : field, 0, 1ull << 62);
    if (!magnitude || (negative && *magnitude == 0)) return std::nullopt;
    const auto value = negative ? -static_cast<std::int64_t>(*magnitude) : static_cast<std::int64_t>(*magnitude);
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Eight digits of four bits fill the 32-bit value exactly, so the length check also guarantees
// that no digit is shifted out. Capitals need a check of their own because hexValue, shared with
// keyField, accepts them.
std::optional<std::uint32_t> digestField(std::string_view field) {
    if (field.size() != kDigestDigits) return std::nullopt;
    std::uint32_t value = 0;
    for (char ch : field) {
        if (ch >= 'A' && ch <= 'F') return std::nullopt;  // written in lower case only
        const int digit = hexValue(ch);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Fills the text from its last digit backwards, taking the lowest four bits each time. Leading
// zeros stay, as digestField needs exactly eight digits: 0xbadf00d becomes "0badf00d".
std::string digestText(std::uint32_t digest) {
    std::string text(kDigestDigits, '0');
    for (int i = kDigestDigits - 1; i >= 0; --i, digest >>= 4) text[static_cast<std::size_t>(i)] = kHexDigits[digest & 15];
    return text;
}

// Undoes the escaping of formatRecord: the field a\x20b gives three bytes, an 'a', a space and a
// 'b'. An empty field gives no key.
std::optional<std::string> keyField(std::string_view field) {
    std::string key;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            key += field[i];
        } else {
            // Three more characters must follow the backslash. For the field \x1b, i is 0 and i +
            // 3 is 3, the last index of four, so it passes; \x1 is refused before anything past
            // its end is read.
            if (i + 3 >= field.size()) return std::nullopt;
            if (field[i + 1] != 'x') return std::nullopt;
            const int high = hexValue(field[i + 2]);
            const int low = hexValue(field[i + 3]);
            if (high < 0 || low < 0) return std::nullopt;
            key += static_cast<char>(high * 16 + low);
            // Skips the x and the two digits; the loop's own step then passes the backslash.
            i += 3;
        }
        // Counts decoded bytes, not written characters, so a key of 32 escaped bytes (128
        // characters) is still accepted.
        if (key.size() > kMaxKeyBytes) return std::nullopt;
    }
    if (key.empty()) return std::nullopt;
    return key;
}

// Compares with endingName, so the words read are the very ones written. A new ending must be
// added to this list as well, or its records are written but refused on reading.
std::optional<RaceEnding> endingField(std::string_view field) {
    for (RaceEnding ending : {RaceEnding::Complete, RaceEnding::Wasted, RaceEnding::Survived, RaceEnding::Quit})
        if (field == endingName(ending)) return ending;
    return std::nullopt;
}

// Sets the message and returns the empty result together, so that a parser can refuse a line in
// one return statement.
std::optional<Record> fail(std::string& problem, std::string message) {
    problem = std::move(message);
    return std::nullopt;
}

const std::string kTimeRange = "a time in milliseconds (0 to " + std::to_string(kMaxMilliseconds) + ")";
const std::string kRepeatRange = "a count (1 to " + std::to_string(kMaxRepeat) + ")";
const std::string kNumberRange = "a number (-" + std::to_string(kMaxCheckpointNumber) + " to " +
                                 std::to_string(kMaxCheckpointNumber) + ")";
// A signed copy of the limit: negating the unsigned kMaxCheckpointNumber would wrap to a huge
// positive value instead of giving the lower bound numberAt needs.
constexpr auto kMaxNumber = static_cast<std::int64_t>(kMaxCheckpointNumber);

}  // namespace

bool isCheckpoint(RecordKind kind) {
    return kind == RecordKind::Prompt || kind == RecordKind::RaceEnd || kind == RecordKind::End;
}

const char* recordName(RecordKind kind) {
    switch (kind) {
        case RecordKind::Seed: return "a seed";
        case RecordKind::Key: return "a key";
        case RecordKind::EmptyPolls: return "empty polls";
        case RecordKind::Clock: return "a clock reading";
        case RecordKind::Prompt: return "a race's command prompt";
        case RecordKind::RaceEnd: return "the end of a race";
        case RecordKind::End: return "the end of the game";
    }
    return "";
}

const char* endingName(RaceEnding ending) {
    switch (ending) {
        case RaceEnding::Complete: return "complete";
        case RaceEnding::Wasted: return "wasted";
        case RaceEnding::Survived: return "survived";
        case RaceEnding::Quit: return "quit";
    }
    return "";
}

// The fields are views into `line`, so the text behind it must outlive them. At least one field is
// returned, even for an empty line, so words[0] can be read without a check. "k  5" gives "k", ""
// and "5". For the last field, npos - start is more than what is left, and substr cuts it to the
// end.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = line.find(' ', start);
        result.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) return result;
        start = space + 1;
    }
}

std::string headerLine(std::string_view gameVersion) {
    return std::string(kFormatName) + ' ' + std::to_string(kFormatVersion) + " dravenix " + std::string(gameVersion);
}

// Bytes are checked before anything else because the messages further down quote words of the
// line. A line that fails as a recording at all gets one general message; a wrong format or game
// version gets one naming both sides.
std::string checkHeader(std::string_view line, std::string_view gameVersion) {
    const std::string notARecording = "not a Dravenix recording";
    for (char ch : line)
        if (ch != ' ' && !isTextByte(static_cast<unsigned char>(ch))) return notARecording;
    const std::vector<std::string_view> words = splitFields(line);
    if (words.size() < 2 || words[0] != kFormatName) return notARecording;
    // Formats count from 1. Another format may say more on its first line,
    // so the format is told before the rest is looked at.
    const auto format = unsignedField(words[1], 1, 1'000'000);
    if (!format) return notARecording;
    if (*format != kFormatVersion) {
        // The version word is read only if there are four words; a shorter line in another format
        // is still reported by its format number, without the version.
        const bool named = words.size() >= 4 && words[2] == "dravenix" && !words[3].empty();
        return "a recording in format " + std::to_string(*format) +
               (named ? ", made by dravenix " + quoted(words[3]) : std::string()) + "; this game reads format " +
               std::to_string(kFormatVersion);
    }
    if (words.size() != 4 || words[2] != "dravenix" || words[3].empty() || words[3].size() > kMaxVersionBytes)
        return notARecording;
    // The versions must be equal character for character; no other version counts as compatible.
    if (words[3] != gameVersion)
        return "recorded by dravenix " + quoted(words[3]) + "; this is dravenix " + std::string(gameVersion);
    // Only the line this game writes: "01" is no format this game wrote.
    if (line != headerLine(gameVersion)) return notARecording;
    return {};
}

// Writes the fields in the order the parser of the same kind reads them. The caller must already
// have turned `milliseconds` into the difference from the record before; checkpoints leave it out.
std::string formatRecord(const Record& record) {
    const std::string ms = std::to_string(record.milliseconds);
    switch (record.kind) {
        case RecordKind::Seed:
            return "seed " + std::to_string(record.seed) + ' ' + ms;
        case RecordKind::Key: {
            std::string line = "k ";
            for (char ch : record.key) {
                const auto byte = static_cast<unsigned char>(ch);
                // The backslash is escaped because keyField takes it as the start of an escape,
                // and a space because it would split the key into two fields. A space becomes \x20
                // and a backslash \x5c.
                if (isTextByte(byte) && byte != '\\') {
                    line += ch;
                } else {
                    line += "\\x";
                    line += kHexDigits[byte >> 4];
                    line += kHexDigits[byte & 15];
                }
            }
            return line + ' ' + ms;
        }
        case RecordKind::EmptyPolls:
            return "e " + std::to_string(record.count) + ' ' + ms;
        case RecordKind::Clock:
            // A count of 1 is left out, and parseClock gets it back from Record's default: "c 100"
            // is one reading, "c 100 2" is two.
            return "c " + ms + (record.count != 1 ? ' ' + std::to_string(record.count) : std::string());
        case RecordKind::Prompt:
            return "p " + digestText(record.screen);
        case RecordKind::RaceEnd:
            return "r " + std::to_string(record.track) + ' ' + endingName(record.ending) + ' ' +
                   std::to_string(record.score) + ' ' + std::to_string(record.carsUnlocked) + ' ' +
                   digestText(record.screen);
        case RecordKind::End:
            return "end " + std::to_string(record.score) + ' ' + digestText(record.screen);
    }
    return {};
}

namespace {

using Words = std::vector<std::string_view>;

// Why the line cannot be a record whatever its words; empty when it can.
std::string lineFault(std::string_view line) {
    for (char ch : line) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte != ' ' && !isTextByte(byte)) {
            const char hex[] = {kHexDigits[byte >> 4], kHexDigits[byte & 15], '\0'};
            return std::string("a byte that is not text (0x") + hex + ")";
        }
    }
    if (line.empty()) return "an empty line";
    return {};
}

// The inputs: each ends with its time, read by parseRecord.
std::optional<Record> parseSeed(const Words& words, std::string& problem) {
    if (words.size() != 3) return fail(problem, "a seed line is 'seed SEED TIME'");
    const auto seed = unsignedField(words[1], 0, UINT32_MAX);
    if (!seed) return fail(problem, quoted(words[1]) + " is not a seed (0 to 4294967295)");
    Record record;
    record.kind = RecordKind::Seed;
    // Loses nothing, since unsignedField has already refused values above UINT32_MAX.
    record.seed = static_cast<std::uint32_t>(*seed);
    return record;
}

std::optional<Record> parseKey(const Words& words, std::string& problem) {
    if (words.size() != 3) return fail(problem, "a key line is 'k KEY TIME'");
    auto key = keyField(words[1]);
    if (!key) {
        return fail(problem, quoted(words[1]) + " is not a key (1 to " + std::to_string(kMaxKeyBytes) +
                                 " bytes, \\xHH for a byte outside ! to ~ and for \\)");
    }
    Record record;
    record.kind = RecordKind::Key;
    record.key = std::move(*key);
    return record;
}

std::optional<Record> parseEmptyPolls(const Words& words, std::string& problem) {
    if (words.size() != 3) return fail(problem, "an empty-poll line is 'e COUNT TIME'");
    const auto count = unsignedField(words[1], 1, kMaxRepeat);
    if (!count) return fail(problem, quoted(words[1]) + " is not " + kRepeatRange);
    Record record;
    record.kind = RecordKind::EmptyPolls;
    record.count = *count;
    return record;
}

std::optional<Record> parseClock(const Words& words, std::string& problem) {
    if (words.size() != 2 && words.size() != 3) return fail(problem, "a clock line is 'c TIME [COUNT]'");
    Record record;
    record.kind = RecordKind::Clock;
    if (words.size() == 3) {
        const auto count = unsignedField(words[2], 1, kMaxRepeat);
        if (!count) return fail(problem, quoted(words[2]) + " is not " + kRepeatRange);
        record.count = *count;
    }
    return record;
}

// The checkpoints, which have no time.
bool digestAt(const Words& words, std::size_t index, std::uint32_t& into) {
    const auto value = digestField(words[index]);
    if (value) into = *value;
    return value.has_value();
}

// Leaves `into` as it was when the field is refused. The index is not checked, so a parser must
// compare the number of words first; the same holds for digestAt.
bool numberAt(const Words& words, std::size_t index, std::int64_t& into) {
    const auto value = signedField(words[index], -kMaxNumber, kMaxNumber);
    if (value) into = *value;
    return value.has_value();
}

std::optional<Record> parsePrompt(const Words& words, std::string& problem) {
    if (words.size() != 2) return fail(problem, "a command prompt line is 'p DIGEST'");
    Record record;
    if (!digestAt(words, 1, record.screen))
        return fail(problem, "a command prompt line holds a digest of 8 lower-case hex digits");
    record.kind = RecordKind::Prompt;
    return record;
}

std::optional<Record> parseRaceEnd(const Words& words, std::string& problem) {
    if (words.size() != 6) return fail(problem, "a race end line is 'r TRACK ENDING SCORE CARS SCREEN'");
    const auto ending = endingField(words[2]);
    if (!ending) return fail(problem, quoted(words[2]) + " is not a race's ending (complete, wasted, survived, quit)");
    Record record;
    if (!numberAt(words, 1, record.track) || !numberAt(words, 3, record.score) || !numberAt(words, 4, record.carsUnlocked))
        return fail(problem, "a race end line's track, score and cars are each " + kNumberRange);
    if (!digestAt(words, 5, record.screen))
        return fail(problem, quoted(words[5]) + " is not a digest (8 lower-case hex digits)");
    record.kind = RecordKind::RaceEnd;
    record.ending = *ending;
    return record;
}

std::optional<Record> parseEnd(const Words& words, std::string& problem) {
    if (words.size() != 3) return fail(problem, "an end line is 'end SCORE SCREEN'");
    Record record;
    if (!numberAt(words, 1, record.score)) return fail(problem, quoted(words[1]) + " is not " + kNumberRange);
    if (!digestAt(words, 2, record.screen))
        return fail(problem, quoted(words[2]) + " is not a digest (8 lower-case hex digits)");
    record.kind = RecordKind::End;
    return record;
}

// Ties a record's first word to the function that reads the rest. Tags are compared whole, so "e"
// and "end" do not clash and their order in the table does not matter. A new kind needs a row here
// and a case in formatRecord, recordName and replaySteps.
struct RecordParser {
    std::string_view tag;
    std::optional<Record> (*parse)(const Words&, std::string&);
};
constexpr RecordParser kRecordParsers[] = {
    {"seed", parseSeed},  {"k", parseKey},      {"e", parseEmptyPolls}, {"c", parseClock},
    {"p", parsePrompt},   {"r", parseRaceEnd},  {"end", parseEnd},
};

}  // namespace

// The checks build on each other: lineFault comes first so that quoted() only meets text, and the
// parser has checked the number of words before the time is picked out by its index. The record a
// parser returns for an input still has 0 milliseconds, which is filled in at the end.
std::optional<Record> parseRecord(std::string_view line, std::string& problem) {
    if (std::string why = lineFault(line); !why.empty()) return fail(problem, std::move(why));
    const Words words = splitFields(line);
    for (std::string_view word : words)
        if (word.empty()) return fail(problem, "fields must be separated by exactly one space");
    const auto parser = std::find_if(std::begin(kRecordParsers), std::end(kRecordParsers),
                                     [&](const RecordParser& p) { return p.tag == words[0]; });
    if (parser == std::end(kRecordParsers)) return fail(problem, "unknown record " + quoted(words[0]));
    std::optional<Record> record = parser->parse(words, problem);
    if (!record || isCheckpoint(record->kind)) return record;
    // An input's time: the clock's reading comes first, every other's last.
    const std::string_view time = words[record->kind == RecordKind::Clock ? 1 : 2];
    const auto milliseconds = unsignedField(time, 0, kMaxMilliseconds);
    if (!milliseconds) return fail(problem, quoted(time) + " is not " + kTimeRange);
    record->milliseconds = *milliseconds;
    return record;
}

// A run costs as much as its single inputs would: "e 37 2680" is 37 polls of 2 steps, 74 in all.
// JournalWriter adds these up to stop at kMaxReplaySteps, so a change here moves the point where a
// recording ends.
std::uint64_t replaySteps(const Record& record) {
    switch (record.kind) {
        case RecordKind::Key: return kKeySteps;
        case RecordKind::EmptyPolls: return record.count * kPollSteps;
        case RecordKind::Clock: return record.count;
        case RecordKind::Seed: return 1;
        case RecordKind::Prompt:
        case RecordKind::RaceEnd:
        case RecordKind::End: return kCheckpointSteps;
    }
    return 1;
}

std::uint64_t millisecondsFor(double seconds) {
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // ends up as 0.
    if (!(seconds > 0.0)) return 0;
    // To the nearest: a clock summed from steps of whole milliseconds
    // (0.7 + 0.1 is 0.7999999999999999) stays on them.
    const double milliseconds = std::floor(seconds * 1000.0 + 0.5);
    // Compared while still a double: converting an infinite or too large value to an integer would
    // be undefined behaviour.
    if (milliseconds >= static_cast<double>(kLatestClock)) return kLatestClock;
    return static_cast<std::uint64_t>(milliseconds);
}

}  // namespace dravenix::journal
