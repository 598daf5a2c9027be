#include "journal/journal_format.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "console/exact_number.h"

namespace dravenix::journal {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

bool isTextByte(unsigned char byte) { return byte > ' ' && byte < 127; }

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = line.find(' ', start);
        result.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) return result;
        start = space + 1;
    }
}

// A field quoted for a message; every byte in it is already known to be text.
std::string quoted(std::string_view field) {
    constexpr std::size_t kShown = 24;
    std::string text = "'" + std::string(field.substr(0, kShown));
    if (field.size() > kShown) text += "...";
    return text + "'";
}

std::optional<std::uint64_t> unsignedField(std::string_view field, std::uint64_t lo, std::uint64_t hi) {
    if (field.empty() || field.size() > 20) return std::nullopt;
    for (char ch : field)
        if (ch < '0' || ch > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc{} || end != field.data() + field.size() || value < lo || value > hi) return std::nullopt;
    return value;
}

std::optional<double> secondsField(std::string_view field) {
    if (field.empty() || field.size() > 32 || field[0] < '0' || field[0] > '9') return std::nullopt;
    for (char ch : field) {
        const bool allowed = (ch >= '0' && ch <= '9') || ch == '.' || ch == 'e' || ch == '+' || ch == '-';
        if (!allowed) return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = parseNumber(field.data(), field.data() + field.size(), value);
    if (error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
    if (!std::isfinite(value) || value < 0.0 || value > kMaxSeconds) return std::nullopt;
    return value;
}

int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

std::optional<std::string> keyField(std::string_view field) {
    std::string key;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            key += field[i];
        } else {
            if (i + 3 >= field.size()) return std::nullopt;
            if (field[i + 1] != 'x') return std::nullopt;
            const int high = hexValue(field[i + 2]);
            const int low = hexValue(field[i + 3]);
            if (high < 0 || low < 0) return std::nullopt;
            key += static_cast<char>(high * 16 + low);
            i += 3;
        }
        if (key.size() > kMaxKeyBytes) return std::nullopt;
    }
    if (key.empty()) return std::nullopt;
    return key;
}

std::string secondsText(double seconds) { return formatShortest(seconds); }

std::optional<Record> fail(std::string& problem, std::string message) {
    problem = std::move(message);
    return std::nullopt;
}

const std::string kTimeRange = "a time in milliseconds (0 to " + std::to_string(kMaxStamp) + ")";
const std::string kRepeatRange = "a count (1 to " + std::to_string(kMaxRepeat) + ")";

}  // namespace

std::string headerLine(std::string_view gameVersion) {
    return std::string(kFormatName) + ' ' + std::to_string(kFormatVersion) + " dravenix " + std::string(gameVersion);
}

std::string checkHeader(std::string_view line, std::string_view gameVersion) {
    for (char ch : line)
        if (ch != ' ' && !isTextByte(static_cast<unsigned char>(ch))) return "not a Dravenix recording";
    const std::vector<std::string_view> words = fields(line);
    if (words.size() != 4 || words[0] != kFormatName || words[2] != "dravenix") return "not a Dravenix recording";
    const auto format = unsignedField(words[1], 0, 1'000'000);
    if (!format) return "not a Dravenix recording";
    if (*format != kFormatVersion)
        return "a recording in format " + std::to_string(*format) + "; this game reads format " +
               std::to_string(kFormatVersion);
    if (words[3] != gameVersion)
        return "recorded by dravenix " + quoted(words[3]) + "; this is dravenix " + std::string(gameVersion);
    return {};
}

std::string formatRecord(const Record& record) {
    switch (record.kind) {
        case RecordKind::Seed:
            return "seed " + std::to_string(record.seed) + ' ' + std::to_string(record.stamp);
        case RecordKind::Key: {
            std::string line = "k ";
            for (char ch : record.key) {
                const auto byte = static_cast<unsigned char>(ch);
                if (isTextByte(byte) && byte != '\\') {
                    line += ch;
                } else {
                    line += "\\x";
                    line += kHexDigits[byte >> 4];
                    line += kHexDigits[byte & 15];
                }
            }
            return line + ' ' + std::to_string(record.stamp);
        }
        case RecordKind::EmptyPolls:
            return "e " + std::to_string(record.count) + ' ' + std::to_string(record.stamp);
        case RecordKind::Clock: {
            std::string line = (record.step ? "c +" : "c ") + secondsText(record.seconds);
            if (record.count != 1) line += ' ' + std::to_string(record.count);
            return line;
        }
        case RecordKind::End:
            return "end";
    }
    return {};
}

std::optional<Record> parseRecord(std::string_view line, std::string& problem) {
    for (char ch : line) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte != ' ' && !isTextByte(byte)) {
            const char hex[] = {kHexDigits[byte >> 4], kHexDigits[byte & 15], '\0'};
            return fail(problem, std::string("a byte that is not text (0x") + hex + ")");
        }
    }
    if (line.empty()) return fail(problem, "an empty line");
    const std::vector<std::string_view> words = fields(line);
    for (std::string_view word : words)
        if (word.empty()) return fail(problem, "fields must be separated by exactly one space");

    Record record;
    const std::string_view tag = words[0];
    if (tag == "seed") {
        if (words.size() != 3) return fail(problem, "a seed line is 'seed SEED TIME'");
        const auto seed = unsignedField(words[1], 0, UINT32_MAX);
        if (!seed) return fail(problem, quoted(words[1]) + " is not a seed (0 to 4294967295)");
        record.kind = RecordKind::Seed;
        record.seed = static_cast<std::uint32_t>(*seed);
    } else if (tag == "k") {
        if (words.size() != 3) return fail(problem, "a key line is 'k KEY TIME'");
        auto key = keyField(words[1]);
        if (!key) {
            return fail(problem, quoted(words[1]) + " is not a key (1 to " + std::to_string(kMaxKeyBytes) +
                                     " bytes, \\xHH for a byte outside ! to ~ and for \\)");
        }
        record.kind = RecordKind::Key;
        record.key = std::move(*key);
    } else if (tag == "e") {
        if (words.size() != 3) return fail(problem, "an empty-poll line is 'e COUNT TIME'");
        const auto count = unsignedField(words[1], 1, kMaxRepeat);
        if (!count) return fail(problem, quoted(words[1]) + " is not " + kRepeatRange);
        record.kind = RecordKind::EmptyPolls;
        record.count = *count;
    } else if (tag == "c") {
        if (words.size() != 2 && words.size() != 3) return fail(problem, "a clock line is 'c SECONDS [COUNT]'");
        record.step = words[1].front() == '+';
        const auto seconds = secondsField(words[1].substr(record.step ? 1 : 0));
        if (!seconds) return fail(problem, quoted(words[1]) + " is not a clock reading (0 to 1e9 seconds)");
        record.kind = RecordKind::Clock;
        record.seconds = *seconds;
        if (words.size() == 3) {
            const auto count = unsignedField(words[2], 1, kMaxRepeat);
            if (!count) return fail(problem, quoted(words[2]) + " is not " + kRepeatRange);
            record.count = *count;
        }
        return record;
    } else if (tag == "end") {
        if (words.size() != 1) return fail(problem, "an end line is 'end' alone");
        record.kind = RecordKind::End;
        return record;
    } else {
        return fail(problem, "unknown record " + quoted(tag));
    }
    const auto stamp = unsignedField(words[2], 0, kMaxStamp);
    if (!stamp) return fail(problem, quoted(words[2]) + " is not " + kTimeRange);
    record.stamp = *stamp;
    return record;
}

Record clockRecord(double before, double seconds, std::uint64_t count) {
    Record record;
    record.kind = RecordKind::Clock;
    record.seconds = seconds;
    record.count = count;
    if (!(seconds >= before)) return record;
    const std::size_t readingLength = secondsText(seconds).size();
    // The fewest significant digits of the difference that still add up to
    // the reading exactly.
    for (int digits = 1; digits <= 17; ++digits) {
        const std::string written = formatSignificant(seconds - before, digits);
        double step = 0.0;
        parseNumber(written.data(), written.data() + written.size(), step);
        if (before + step != seconds) continue;
        if (secondsText(step).size() + 1 < readingLength) {
            record.seconds = step;
            record.step = true;
        }
        break;
    }
    return record;
}

std::uint64_t stampFor(double seconds) {
    if (!(seconds > 0.0)) return 0;
    const double milliseconds = std::floor(seconds * 1000.0);
    if (milliseconds >= static_cast<double>(kMaxStamp)) return kMaxStamp;
    return static_cast<std::uint64_t>(milliseconds);
}

}  // namespace dravenix::journal
