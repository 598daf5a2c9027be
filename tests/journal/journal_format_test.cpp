// The line form of each record, and the checks a whole recording must pass
// before anything of it is replayed.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "journal/journal_format.h"

namespace dravenix::journal {
namespace {

Record seedRecord(std::uint32_t seed, std::uint64_t stamp) {
    Record record;
    record.kind = RecordKind::Seed;
    record.seed = seed;
    record.stamp = stamp;
    return record;
}

Record keyRecord(std::string key, std::uint64_t stamp) {
    Record record;
    record.kind = RecordKind::Key;
    record.key = std::move(key);
    record.stamp = stamp;
    return record;
}

Record emptyRecord(std::uint64_t count, std::uint64_t stamp) {
    Record record;
    record.kind = RecordKind::EmptyPolls;
    record.count = count;
    record.stamp = stamp;
    return record;
}

Record readingRecord(double seconds, std::uint64_t count = 1) {
    Record record;
    record.kind = RecordKind::Clock;
    record.seconds = seconds;
    record.count = count;
    return record;
}

TEST(JournalRecords, EachRecordHasOneLineThatReadsBackTheSame) {
    struct Case {
        Record record;
        std::string line;
    };
    const std::vector<Case> cases{
        {seedRecord(0, 0), "seed 0 0"},
        {seedRecord(4294967295u, kMaxStamp), "seed 4294967295 1000000000000"},
        {keyRecord("A", 1520), "k A 1520"},
        {keyRecord("~", 3), "k ~ 3"},
        {keyRecord(" ", 7), "k \\x20 7"},
        {keyRecord("\\", 8), "k \\x5c 8"},
        {keyRecord("\x1b", 9), "k \\x1b 9"},
        {keyRecord("\x1b[A", 10), "k \\x1b[A 10"},
        {keyRecord(std::string("\x00\xff\x7f", 3), 11), "k \\x00\\xff\\x7f 11"},
        {keyRecord(std::string(kMaxKeyBytes, '\x08'), 12), "k " + [] {
             std::string text;
             for (std::size_t i = 0; i < kMaxKeyBytes; ++i) text += "\\x08";
             return text;
         }() + " 12"},
        {emptyRecord(1, 0), "e 1 0"},
        {emptyRecord(kMaxRepeat, 99), "e 10000000 99"},
        {readingRecord(0.0), "c 0"},
        {readingRecord(0.1 + 0.2), "c 0.30000000000000004"},
        {readingRecord(2.6803351, 2), "c 2.6803351 2"},
        {readingRecord(1234.567890123, kMaxRepeat), "c 1234.567890123 10000000"},
        {readingRecord(0.0001), "c 1e-04"},
        {readingRecord(kMaxSeconds), "c 1e+09"},
        {Record{}, "end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(formatRecord(c.record), c.line);
        std::string problem;
        const auto back = parseRecord(c.line, problem);
        ASSERT_TRUE(back) << problem;
        EXPECT_EQ(*back, c.record);
    }
}

TEST(JournalRecords, ClockReadingsReadBackBitForBit) {
    // Readings as the clocks give them: nanoseconds over 1e9, sums of idles.
    std::vector<double> readings{1e-9, 5e-324, 0.999999999, 86399.123456789, 1e9 - 1e-7};
    double sum = 0.0;
    for (int i = 0; i < 50; ++i) readings.push_back(sum += 0.001 + i * 1e-5);
    for (double seconds : readings) {
        std::string problem;
        const auto back = parseRecord(formatRecord(readingRecord(seconds)), problem);
        ASSERT_TRUE(back) << problem;
        EXPECT_EQ(std::memcmp(&back->seconds, &seconds, sizeof seconds), 0) << formatRecord(readingRecord(seconds));
    }
}

TEST(JournalRecords, AClockReadingIsAStepFromTheOneBeforeWhenThatIsShorterAndExact) {
    struct Case {
        double before;
        double seconds;
        std::string line;
    };
    const std::vector<Case> cases{
        {0.7, 0.7999999999999999, "c +0.1 3"},
        {1234.567890123, 1234.667901234, "c +0.100011111 3"},
        {0.0, 3.5, "c 3.5 3"},
        {5.0, 4.0, "c 4 3"},
        {1e9 - 1, 1e9, "c +1 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Record record = clockRecord(c.before, c.seconds, 3);
        EXPECT_EQ(formatRecord(record), c.line);
        std::string problem;
        const auto back = parseRecord(c.line, problem);
        ASSERT_TRUE(back) << problem;
        EXPECT_EQ(*back, record);
        const double reading = readingOf(*back, c.before);
        EXPECT_EQ(std::memcmp(&reading, &c.seconds, sizeof reading), 0);
    }
}

TEST(JournalRecords, EscapesReadInEitherCaseButOnlyAfterALowerCaseX) {
    struct Case {
        std::string line;
        std::optional<std::string> key;  // nothing: the line is refused
    };
    const std::vector<Case> cases{
        {"k \\x1b[A 5", "\x1b[A"},
        {"k \\x1B[A 5", "\x1b[A"},
        {"k \\xfF\\xAb 5", "\xff\xab"},
        // Needless, but the same byte.
        {"k \\x41 5", "A"},
        {"k \\X1b 5", std::nullopt},
        {"k \\x1g 5", std::nullopt},
        {"k A\\x1 5", std::nullopt},
        {"k A\\ 5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string problem;
        const auto record = parseRecord(c.line, problem);
        ASSERT_EQ(record.has_value(), c.key.has_value()) << problem;
        if (record) {
            EXPECT_EQ(record->key, *c.key);
        }
    }
}

TEST(JournalRecords, TheHeaderIsTheLineThisGameWritesAndNothingElse) {
    const std::string longest(kMaxVersionBytes, '7');
    struct Case {
        std::string line;
        std::string gameVersion;
        std::string problem;  // "" when accepted
    };
    const std::string no = "not a Dravenix recording";
    const std::vector<Case> cases{
        {"dravenix-journal 1 dravenix 2.5.1", "2.5.1", ""},
        {"dravenix-journal 1 dravenix " + longest, longest, ""},
        {"dravenix-journal 1 dravenix 2.5.1 extra", "2.5.1", no},
        {"dravenix-journal 1 dravenix", "2.5.1", no},
        {"dravenix-journal 1 dravenix ", "2.5.1", no},
        {"dravenix-journal 1 dravenix 2.5.1 ", "2.5.1", no},
        {"dravenix-journal  1 dravenix 2.5.1", "2.5.1", no},
        {"dravenix-journal 1 game 2.5.1", "2.5.1", no},
        {"Dravenix-journal 1 dravenix 2.5.1", "2.5.1", no},
        // Formats count from 1, and are written without leading zeros.
        {"dravenix-journal 0 dravenix 2.5.1", "2.5.1", no},
        {"dravenix-journal 01 dravenix 2.5.1", "2.5.1", no},
        {"dravenix-journal +1 dravenix 2.5.1", "2.5.1", no},
        // Another format may lay out the rest of its line otherwise.
        {"dravenix-journal 2 dravenix 3.0 utf8", "2.5.1", "a recording in format 2; this game reads format 1"},
        {"dravenix-journal 2", "2.5.1", "a recording in format 2; this game reads format 1"},
        {"dravenix-journal 1000000 dravenix 2.5.1", "2.5.1", "a recording in format 1000000;"},
        {"dravenix-journal 1000001 dravenix 2.5.1", "2.5.1", no},
        {"dravenix-journal 1 dravenix " + longest, "2.5.1", "recorded by dravenix '777777777777777777777777...'"},
        {"dravenix-journal 1 dravenix " + longest + "7", longest + "7", no},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string problem = checkHeader(c.line, c.gameVersion);
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        }
    }
}

TEST(JournalRecords, StampsAreWholeMillisecondsWithinTheirRange) {
    EXPECT_EQ(stampFor(0.0), 0u);
    EXPECT_EQ(stampFor(-3.0), 0u);
    EXPECT_EQ(stampFor(1.9999), 1999u);
    EXPECT_EQ(stampFor(2.0), 2000u);
    EXPECT_EQ(stampFor(1e300), kMaxStamp);
    EXPECT_EQ(stampFor(std::numeric_limits<double>::quiet_NaN()), 0u);
}

const std::string kVersion = "2.5.1";
const std::string kHeader = "dravenix-journal 1 dravenix 2.5.1\n";

std::string journalWith(const std::string& records) { return kHeader + "seed 77 0\n" + records; }

TEST(JournalCheck, AcceptsWholeAndCutOffRecordings) {
    Problem problem;
    const auto whole = Journal::check(journalWith("e 3 10\nk 0 20\nc 0.5\nc +0.25 2\nend\n"), kVersion, problem);
    ASSERT_TRUE(whole) << problem.message;
    EXPECT_TRUE(whole->complete());
    EXPECT_EQ(whole->lines(), 7);
    EXPECT_EQ(whole->text().substr(whole->firstRecord(), 5), "seed ");

    const auto cutOff = Journal::check(journalWith("k 0 20\n"), kVersion, problem);
    ASSERT_TRUE(cutOff) << problem.message;
    EXPECT_FALSE(cutOff->complete());
}

TEST(JournalCheck, AcceptsEveryLimitExactlyAtItsBound) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases{
        {"exactly as many inputs as a replay may feed", journalWith("e 9999998 0\nk A 0\n")},
        {"a clock that reaches 1e9 by a step", journalWith("c 999999999\nc +1\n")},
        {"a reading that rounds to 1e9", journalWith("c 1000000000.00000005\n")},
        {"a reading of 32 characters", journalWith("c 0." + std::string(30, '0') + "\n")},
        {"a key of 32 bytes", journalWith("k " + std::string(kMaxKeyBytes, 'A') + " 5\n")},
        {"the longest stamp", journalWith("k A 1000000000000\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Problem problem;
        EXPECT_TRUE(Journal::check(c.text, kVersion, problem)) << problem.line << ": " << problem.message;
    }
}

TEST(JournalCheck, RefusesEveryBadFileNamingItsLine) {
    struct Case {
        const char* what;
        std::string text;
        int line;
        std::string message;
    };
    const std::vector<Case> cases{
        {"empty", "", 0, "the file is empty"},
        {"over the size limit", kHeader + std::string(kMaxFileBytes, '\n'), 0, "larger than 16 MiB"},
        {"not a recording", "hello\n", 1, "not a Dravenix recording"},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\n", 10), 1, "not a Dravenix recording"},
        {"another format", "dravenix-journal 2 dravenix 2.5.1\nseed 1 0\n", 1, "format 2; this game reads format 1"},
        {"another format saying more", "dravenix-journal 3 dravenix 4.0 zstd\n", 1, "format 3; this game reads format 1"},
        {"format 0", "dravenix-journal 0 dravenix 2.5.1\nseed 1 0\n", 1, "not a Dravenix recording"},
        {"extra words in the header", "dravenix-journal 1 dravenix 2.5.1 beta\nseed 1 0\n", 1, "not a Dravenix recording"},
        {"a huge format number", "dravenix-journal 99999999999999999999999 dravenix 2.5.1\n", 1, "not a Dravenix"},
        {"another game version", "dravenix-journal 1 dravenix 2.4\nseed 1 0\n", 1,
         "recorded by dravenix '2.4'; this is dravenix 2.5.1"},
        {"header with no line end", "dravenix-journal 1 dravenix 2.5.1", 1, "cut off"},
        {"header alone", kHeader, 2, "ends before its first record"},
        {"last line cut off", journalWith("k A 5\nc 1.2"), 4, "cut off"},
        {"a long line", journalWith("k " + std::string(300, 'x') + " 5\n"), 3, "longer than 200 bytes"},
        // No record is 200 bytes long; such a line is read and refused as a record.
        {"a line of exactly 200 bytes", journalWith("k " + std::string(198, 'x') + "\n"), 3, "'k KEY TIME'"},
        {"a line of 201 bytes", journalWith("k " + std::string(199, 'x') + "\n"), 3, "longer than 200 bytes"},
        {"a last line of 200 bytes, cut", journalWith("k " + std::string(198, 'x')), 3, "cut off"},
        {"a last line of 201 bytes, cut", journalWith("k " + std::string(199, 'x')), 3, "longer than 200 bytes"},
        {"exactly 16 MiB", [] {
             std::string text = journalWith("");
             return text + std::string(kMaxFileBytes - text.size(), '\n');
         }(), 3, "an empty line"},
        {"one byte past 16 MiB", [] {
             std::string text = journalWith("");
             return text + std::string(kMaxFileBytes + 1 - text.size(), '\n');
         }(), 0, "larger than 16 MiB"},
        {"a huge line", journalWith(std::string(1 << 20, 'k')), 3, "longer than 200 bytes"},
        {"a control byte", journalWith("k \x01 5\n"), 3, "not text (0x01)"},
        {"a zero byte", journalWith(std::string("c 1\0\n", 5)), 3, "not text (0x00)"},
        {"a high byte", journalWith("k \xc3\xa9 5\n"), 3, "not text (0xc3)"},
        {"a carriage return", kHeader + "seed 1 0\r\n", 2, "not text (0x0d)"},
        {"an empty line", journalWith("\n"), 3, "an empty line"},
        {"two spaces", journalWith("k  A 5\n"), 3, "exactly one space"},
        {"a trailing space", journalWith("end \n"), 3, "exactly one space"},
        {"an unknown record", journalWith("jump 3\n"), 3, "unknown record 'jump'"},
        {"a seed past 32 bits", kHeader + "seed 4294967296 0\n", 2, "'4294967296' is not a seed"},
        {"a negative seed", kHeader + "seed -1 0\n", 2, "not a seed"},
        {"a signed seed", kHeader + "seed +1 0\n", 2, "not a seed"},
        {"a seed without time", kHeader + "seed 1\n", 2, "'seed SEED TIME'"},
        {"a time past the limit", journalWith("k A 1000000000001\n"), 3, "not a time in milliseconds"},
        {"a time past 64 bits", journalWith("k A 99999999999999999999999\n"), 3, "not a time"},
        {"a key past 32 bytes", journalWith("k " + std::string(33, 'A') + " 5\n"), 3, "is not a key"},
        {"a key of 33 escaped bytes", journalWith("k " + [] {
             std::string text;
             for (int i = 0; i < 33; ++i) text += "\\x08";
             return text;
         }() + " 5\n"), 3, "is not a key"},
        {"an escape with a capital X", journalWith("k \\X1b 5\n"), 3, "is not a key"},
        {"an unknown escape", journalWith("k \\q 5\n"), 3, "is not a key"},
        {"a short escape", journalWith("k \\x4 5\n"), 3, "is not a key"},
        {"a bad hex escape", journalWith("k \\xZZ 5\n"), 3, "is not a key"},
        {"a key without time", journalWith("k A\n"), 3, "'k KEY TIME'"},
        {"no empty polls", journalWith("e 0 5\n"), 3, "'0' is not a count"},
        {"too many empty polls", journalWith("e 10000001 5\n"), 3, "not a count"},
        {"a negative clock", journalWith("c -1\n"), 3, "not a clock reading"},
        {"a clock of nan", journalWith("c nan\n"), 3, "not a clock reading"},
        {"a clock of inf", journalWith("c inf\n"), 3, "not a clock reading"},
        {"an overflowing clock", journalWith("c 1e999\n"), 3, "not a clock reading"},
        {"a clock past the limit", journalWith("c 2e9\n"), 3, "not a clock reading"},
        {"a hex clock", journalWith("c 0x10\n"), 3, "not a clock reading"},
        {"a clock with two points", journalWith("c 1.5.5\n"), 3, "not a clock reading"},
        {"a clock repeated 0 times", journalWith("c 1 0\n"), 3, "not a count"},
        {"a clock repeated too often", journalWith("c 1 10000001\n"), 3, "not a count"},
        {"a clock with no leading digit", journalWith("c .5\n"), 3, "not a clock reading"},
        {"a clock of minus zero", journalWith("c -0\n"), 3, "not a clock reading"},
        {"a step with no leading digit", journalWith("c +.5\n"), 3, "not a clock reading"},
        {"a step of minus zero", journalWith("c +-0\n"), 3, "not a clock reading"},
        {"a step of nothing", journalWith("c +\n"), 3, "not a clock reading"},
        {"a clock just past 1e9", journalWith("c 1000000000.0000002\n"), 3, "not a clock reading"},
        {"a step just past 1e9", journalWith("c 999999999\nc +1.0000001\n"), 4, "the clock goes past 1e9 seconds"},
        {"a reading of 33 characters", journalWith("c 0." + std::string(31, '0') + "\n"), 3, "not a clock reading"},
        {"a clock with two counts", journalWith("c 1 2 3\n"), 3, "'c SECONDS [COUNT]'"},
        {"end with a field", journalWith("end 1\n"), 3, "'end' alone"},
        {"time going back", journalWith("k A 500\ne 2 400\n"), 4, "the time goes back (400 ms after 500 ms)"},
        {"the clock going back", journalWith("c 2\nc 1.5\n"), 4, "the clock goes back"},
        {"a step past the limit", journalWith("c 999999999\nc +2\n"), 4, "the clock goes past 1e9 seconds"},
        {"a signed step", journalWith("c +-1\n"), 3, "not a clock reading"},
        {"a record after the end", journalWith("end\nk A 5\n"), 4, "a record after the end"},
        {"two ends", journalWith("end\nend\n"), 4, "a record after the end"},
        {"too many inputs", journalWith("e 9999999 0\nk A 0\n"), 4, "more than 10000000 inputs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Problem problem;
        EXPECT_FALSE(Journal::check(c.text, kVersion, problem));
        EXPECT_EQ(problem.line, c.line);
        EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.message;
    }
}

TEST(JournalCheck, ProblemsReadAsOneLineNamingTheFile) {
    EXPECT_EQ(describeProblem("game.rec", Problem{7, "the clock goes back"}),
              "dravenix: game.rec:7: the clock goes back");
    EXPECT_EQ(describeProblem("/tmp/x", Problem{0, "the file is empty; not a recording"}),
              "dravenix: /tmp/x: the file is empty; not a recording");
}

}  // namespace
}  // namespace dravenix::journal
