// The line form of each record, and the checks a whole recording must pass
// before anything of it is replayed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "journal/journal_format.h"

namespace dravenix::journal {
namespace {

// Checks the text form of recordings, from a single line up to a whole file. The small makers
// below build the Records that one test writes out, reads back and compares; further tests cover
// clock rounding, key escapes and the header line. The whole-file tests put their text together
// with journalWith and costing, hand it to Journal::check, and look at what an accepted journal
// reports, or at the line and message a refused one gives. Several limits are tried from both
// sides, exactly at the bound in one test and just past it in another.
Record seedRecord(std::uint32_t seed, std::uint64_t milliseconds) {
    Record record;
    record.kind = RecordKind::Seed;
    record.seed = seed;
    record.milliseconds = milliseconds;
    return record;
}

// Takes the key as raw bytes; turning them into escapes is the work of formatRecord, which the
// tests compare against.
Record keyRecord(std::string key, std::uint64_t milliseconds) {
    Record record;
    record.kind = RecordKind::Key;
    record.key = std::move(key);
    record.milliseconds = milliseconds;
    return record;
}

// The milliseconds are for the whole run of polls, not for each: "e 3 10" moves the time on by 10.
Record emptyRecord(std::uint64_t count, std::uint64_t milliseconds) {
    Record record;
    record.kind = RecordKind::EmptyPolls;
    record.count = count;
    record.milliseconds = milliseconds;
    return record;
}

// With the default count of 1 the line leaves the count out, "c 0", while 2 gives "c 100 2". An
// empty-poll record differs: it writes its count even when it is 1.
Record readingRecord(std::uint64_t milliseconds, std::uint64_t count = 1) {
    Record record;
    record.kind = RecordKind::Clock;
    record.milliseconds = milliseconds;
    record.count = count;
    return record;
}

// The digest goes into the record's screen field, the same one that race ends and the end record
// use.
Record promptRecord(std::uint32_t digest) {
    Record record;
    record.kind = RecordKind::Prompt;
    record.screen = digest;
    return record;
}

// Track, score and cars are signed 64-bit here, wider than the numbers a line may hold: the
// refusal test below shows a score of 2147483648 turned away.
Record raceEndRecord(std::int64_t track, RaceEnding ending, std::int64_t score, std::int64_t cars, std::uint32_t screen) {
    Record record;
    record.kind = RecordKind::RaceEnd;
    record.track = track;
    record.ending = ending;
    record.score = score;
    record.carsUnlocked = cars;
    record.screen = screen;
    return record;
}

Record endRecord(std::int64_t score, std::uint32_t screen) {
    Record record;
    record.kind = RecordKind::End;
    record.score = score;
    record.screen = screen;
    return record;
}

// Goes both ways for each case, so a change to the writer or the reader alone shows up here.
// Comparing whole Records also covers the fields a kind does not use: the reader has to leave them
// as a fresh Record has them.
TEST(JournalRecords, EachRecordHasOneLineThatReadsBackTheSame) {
    struct Case {
        Record record;
        std::string line;
    };
    // Bytes that would break a line into the wrong fields, or are not printable ASCII, appear as
    // \x and two lower-case digits: the space, the backslash, controls, 0x7f and high bytes. Of an
    // arrow key's "\x1b[A" just the first byte is escaped. The key that starts with a zero byte is
    // given its length of 3, because a string made from the bare literal would stop at the zero
    // and be empty. Digests are padded to eight digits, so 0x0a is 0000000a.
    const std::vector<Case> cases{
        {seedRecord(0, 0), "seed 0 0"},
        {seedRecord(4294967295u, kMaxMilliseconds), "seed 4294967295 1000000000"},
        {keyRecord("A", 1520), "k A 1520"},
        {keyRecord("~", 3), "k ~ 3"},
        {keyRecord(" ", 7), "k \\x20 7"},
        {keyRecord("\\", 8), "k \\x5c 8"},
        {keyRecord("\x1b", 9), "k \\x1b 9"},
        {keyRecord("\x1b[A", 10), "k \\x1b[A 10"},
        {keyRecord(std::string("\x00\xff\x7f", 3), 11), "k \\x00\\xff\\x7f 11"},
        {keyRecord(std::string(kMaxKeyBytes, '\x08'), 12), "k " + [] {
             // Every byte of this key needs an escape of four characters, which makes it the
             // longest form a key takes: 32 bytes become 128 characters, still well within a line
             // of 200.
             std::string text;
             for (std::size_t i = 0; i < kMaxKeyBytes; ++i) text += "\\x08";
             return text;
         }() + " 12"},
        {emptyRecord(1, 0), "e 1 0"},
        {emptyRecord(kMaxRepeat, 99), "e 10000000 99"},
        {readingRecord(0), "c 0"},
        {readingRecord(100, 2), "c 100 2"},
        {readingRecord(kMaxMilliseconds, kMaxRepeat), "c 1000000000 10000000"},
        {promptRecord(0x1f2e3d4c), "p 1f2e3d4c"},
        {promptRecord(0x0000000a), "p 0000000a"},
        {promptRecord(0xffffffff), "p ffffffff"},
        {raceEndRecord(3, RaceEnding::Wasted, 41250, 4, 0x9a8b7c6d), "r 3 wasted 41250 4 9a8b7c6d"},
        {raceEndRecord(14, RaceEnding::Complete, -2147483647, 8, 1), "r 14 complete -2147483647 8 00000001"},
        {raceEndRecord(1, RaceEnding::Survived, 0, 3, 2), "r 1 survived 0 3 00000002"},
        {raceEndRecord(2, RaceEnding::Quit, 2147483647, 5, 3), "r 2 quit 2147483647 5 00000003"},
        {endRecord(-20000, 0xabcdef01), "end -20000 abcdef01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(formatRecord(c.record), c.line);
        std::string problem;
        const auto back = parseRecord(c.line, problem);
        // Asserted, not just expected, because the next line dereferences the result.
        ASSERT_TRUE(back) << problem;
        EXPECT_EQ(*back, c.record);
    }
}

// Readings are rounded to the nearest millisecond, not cut down: 1.9996 s is 1999.6 ms and gives
// 2000. That matters for sums such as 0.7 + 0.1, which in binary comes out slightly under 0.8 and
// would lose a millisecond if cut. Negative readings count as 0.
TEST(JournalRecords, ClockReadingsAreWholeMillisecondsWithinTheirRange) {
    EXPECT_EQ(millisecondsFor(0.0), 0u);
    EXPECT_EQ(millisecondsFor(-3.0), 0u);
    EXPECT_EQ(millisecondsFor(1.9994), 1999u);
    EXPECT_EQ(millisecondsFor(1.9996), 2000u);
    EXPECT_EQ(millisecondsFor(0.7 + 0.1), 800u);
    EXPECT_EQ(millisecondsFor(2.0), 2000u);
    // Past what a journal holds the game's clock goes on (unrecorded).
    EXPECT_EQ(millisecondsFor(kMaxSeconds + 1.0), kMaxMilliseconds + 1000);
    // Converting a double that is too large for an integer type, or is not a number, is undefined
    // in C++. So a huge reading has to be held at kLatestClock, and one that is not a number has
    // to become 0.
    EXPECT_EQ(millisecondsFor(1e300), kLatestClock);
    EXPECT_EQ(millisecondsFor(std::numeric_limits<double>::quiet_NaN()), 0u);
    // The reading handed to the game reads back as the same milliseconds.
    for (const std::uint64_t ms : std::vector<std::uint64_t>{0, 1, 999, 86'399'123, kMaxMilliseconds, kLatestClock}) {
        // Most of these have no exact double in seconds, 0.999 for one, so the way back works
        // because of the rounding. The list reaches past what a journal holds, up to kLatestClock,
        // since the game's clock can go that far.
        SCOPED_TRACE(ms);
        EXPECT_EQ(millisecondsFor(secondsFor(ms)), ms);
    }
}

TEST(JournalRecords, EscapesReadInEitherCaseButOnlyAfterALowerCaseX) {
    struct Case {
        std::string line;
        std::optional<std::string> key;  // nothing: the line is refused
    };
    // The hex digits may be of either case, even mixed as in \xfF, while the x itself may not be a
    // capital. A backslash has to be followed by a full escape: "A\x1" and a bare "A\" are
    // refused, not taken as text.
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
        // Stops the test if the line was accepted where a refusal was expected, or the reverse;
        // after that a record in hand means that c.key holds a value too.
        ASSERT_EQ(record.has_value(), c.key.has_value()) << problem;
        if (record) {
            EXPECT_EQ(record->key, *c.key);
        }
    }
}

TEST(JournalRecords, TheHeaderIsTheLineThisGameWritesAndNothingElse) {
    // Exactly as long as a version may be. The last case below adds one more 7 and is refused even
    // though the game's own version is the same text, so length is judged apart from equality.
    const std::string longest(kMaxVersionBytes, '7');
    struct Case {
        std::string line;
        std::string gameVersion;
        std::string problem;  // "" when accepted
    };
    const std::string no = "not a Dravenix recording";
    // The format is looked at before the rest of the line. In format 2 the words and spaces must
    // match exactly; for another format the message names it, and the version when there is one,
    // whatever follows. 1000000 is still taken as a format, 1000001 is not. A long version is
    // shortened with dots in the message.
    const std::vector<Case> cases{
        {"dravenix-journal 2 dravenix 2.5.1", "2.5.1", ""},
        {"dravenix-journal 2 dravenix " + longest, longest, ""},
        {"dravenix-journal 2 dravenix 2.5.1 extra", "2.5.1", no},
        {"dravenix-journal 2 dravenix", "2.5.1", no},
        {"dravenix-journal 2 dravenix ", "2.5.1", no},
        {"dravenix-journal 2 dravenix 2.5.1 ", "2.5.1", no},
        {"dravenix-journal  1 dravenix 2.5.1", "2.5.1", no},
        {"dravenix-journal 2 game 2.5.1", "2.5.1", no},
        {"Dravenix-journal 1 dravenix 2.5.1", "2.5.1", no},
        // Formats count from 1, and are written without leading zeros.
        {"dravenix-journal 0 dravenix 2.5.1", "2.5.1", no},
        {"dravenix-journal 01 dravenix 2.5.1", "2.5.1", no},
        {"dravenix-journal +1 dravenix 2.5.1", "2.5.1", no},
        // Another format may lay out the rest of its line otherwise.
        {"dravenix-journal 3 dravenix 3.0 utf8", "2.5.1",
         "a recording in format 3, made by dravenix '3.0'; this game reads format 2"},
        {"dravenix-journal 3", "2.5.1", "a recording in format 3; this game reads format 2"},
        {"dravenix-journal 1000000 dravenix 2.5.1", "2.5.1", "a recording in format 1000000, made by"},
        {"dravenix-journal 1000001 dravenix 2.5.1", "2.5.1", no},
        {"dravenix-journal 2 dravenix " + longest, "2.5.1", "recorded by dravenix '777777777777777777777777...'"},
        {"dravenix-journal 2 dravenix " + longest + "7", longest + "7", no},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string problem = checkHeader(c.line, c.gameVersion);
        // An empty expectation has to be compared as a whole: as a prefix it would match whatever
        // problem came back.
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "");
        } else {
            // Finding the text at position 0 makes this a test of the beginning only, which lets
            // an expected message stop early, as "made by" does.
            EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        }
    }
}

const std::string kVersion = "2.5.1";
const std::string kHeader = "dravenix-journal 2 dravenix 2.5.1\n";

std::string journalWith(const std::string& records) { return kHeader + "seed 77 0\n" + records; }

// Records that cost `steps` to replay: empty polls in as few lines as hold
// them, and a clock reading for an odd step.
std::string costing(std::uint64_t steps) {
    // One clock reading makes up a remainder of one step, so the sum is exact as long as a poll
    // costs two steps. With that cost, 5 steps give "c 0" and "e 2 0". If kPollSteps were raised,
    // a larger remainder would need more readings.
    std::string lines = steps % kPollSteps != 0 ? "c 0\n" : "";
    // Splits the polls at the most a line may repeat: 25,000,000 of them become two lines of
    // 10,000,000 and one of 5,000,000. Zero steps give an empty text.
    for (std::uint64_t polls = steps / kPollSteps; polls > 0;) {
        const std::uint64_t run = std::min(polls, kMaxRepeat);
        lines += "e " + std::to_string(run) + " 0\n";
        polls -= run;
    }
    return lines;
}

// For a text that ends in a line end this is also the number of its last line, which is how the
// cost cases below name the record that goes too far.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(JournalCheck, AcceptsWholeCutOffAndResavedRecordings) {
    struct Case {
        const char* what;
        std::string text;
        bool complete;
        bool cutInsideLine;
        bool resaved;
        int lines;
        std::uint64_t lastMilliseconds;
    };
    // Nine lines with the header and the seed. The time is 10 + 20 + 500 + 250 = 780 ms: a count,
    // as in "c 250 2", does not multiply its time, and the prompt, race end and end records add
    // none.
    const std::string game = "e 3 10\nk 0 20\nc 500\np 00000002\nc 250 2\nr 1 quit 0 3 0000abcd\nend 0 12345678\n";
    std::string windows;
    // Gives each line end a carriage return, as an editor on Windows would when saving.
    for (char ch : journalWith(game)) windows += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    // A last line without its line end is dropped and not counted, so "c 12" leaves 3 lines and a
    // time of 20 ms. Even 200 bytes of unfinished line are allowed, since a line of that length is
    // still within the limit. A byte-order mark or Windows line ends mark a file as re-saved;
    // blank lines at the end do not, and they are not counted either.
    const std::vector<Case> cases{
        {"whole", journalWith(game), true, false, false, 9, 780},
        {"cut at a line end", journalWith("k 0 20\n"), false, false, false, 3, 20},
        {"cut inside its last line", journalWith("k 0 20\nc 12"), false, true, false, 3, 20},
        {"cut inside its first record", kHeader + "see", false, true, false, 1, 0},
        {"with a byte-order mark", "\xEF\xBB\xBF" + journalWith(game), true, false, true, 9, 780},
        {"with Windows line ends", windows, true, false, true, 9, 780},
        // An editor's blank lines at the end are nothing.
        {"with blank lines after its end", journalWith(game) + "\n\n", true, false, false, 9, 780},
        {"with Windows line ends and a blank line", windows + "\r\n", true, false, true, 9, 780},
        {"cut, with a blank line", journalWith("k 0 20\n\n"), false, false, false, 3, 20},
        {"cut inside a last line of the longest length", journalWith("k 0 20\n" + std::string(kMaxLineBytes, 'k')),
         false, true, false, 3, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Problem problem;
        const auto journal = Journal::check(c.text, kVersion, problem);
        ASSERT_TRUE(journal) << problem.line << ": " << problem.message;
        EXPECT_EQ(journal->complete(), c.complete);
        EXPECT_EQ(journal->cutInsideLine(), c.cutInsideLine);
        EXPECT_EQ(journal->resaved(), c.resaved);
        EXPECT_EQ(journal->lines(), c.lines);
        EXPECT_EQ(journal->lastMilliseconds(), c.lastMilliseconds);
        // What a continued recording keeps: the whole lines, as written.
        if (!c.resaved) {
            // wholeBytes measures the text as it was given. Blank lines at the end and an
            // unfinished last line lie beyond it. Re-saved files are left out of this comparison
            // with the given text.
            EXPECT_EQ(journal->text(), c.text.substr(0, journal->wholeBytes()));
        }
        // firstRecord is the offset of the seed line, just after the header. With a single whole
        // line there is no record for it to point at.
        if (c.lines > 1) {
            EXPECT_EQ(journal->text().substr(journal->firstRecord(), 5), "seed ");
        }
    }
}

TEST(JournalCheck, AcceptsEveryLimitExactlyAtItsBound) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The cost cases add up to kMaxReplaySteps exactly: one step for the seed, then either all the
    // rest in polls, or a key, a checkpoint and what they leave. The first time case reaches its
    // limit as a sum, 999,999,999 + 1 = 1,000,000,000, the second in a single record.
    const std::vector<Case> cases{
        // The seed costs a step.
        {"the costliest replay allowed, in empty polls", journalWith(costing(kMaxReplaySteps - 1))},
        {"the costliest replay allowed, with a key and a checkpoint",
         journalWith("k A 0\np 00000001\n" + costing(kMaxReplaySteps - 1 - kKeySteps - kCheckpointSteps))},
        {"a time that reaches the limit by steps", journalWith("k A 999999999\nc 1\n")},
        {"the longest time at once", journalWith("c 1000000000\n")},
        {"a key of 32 bytes", journalWith("k " + std::string(kMaxKeyBytes, 'A') + " 5\n")},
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
        {"over the size limit", kHeader + std::string(kMaxFileBytes, '\n'), 0, "larger than 32 MiB"},
        {"not a recording", "hello\n", 1, "not a Dravenix recording"},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\n", 10), 1, "not a Dravenix recording"},
        {"the format before", "dravenix-journal 1 dravenix 1.0.0\nseed 1 0\n", 1,
         "a recording in format 1, made by dravenix '1.0.0'; this game reads format 2"},
        {"format 0", "dravenix-journal 0 dravenix 2.5.1\n", 1, "not a Dravenix recording"},
        {"another format saying more", "dravenix-journal 3 dravenix 4.0 zstd\n", 1,
         "a recording in format 3, made by dravenix '4.0'; this game reads format 2"},
        {"extra words after the version", "dravenix-journal 2 dravenix 2.5.1 beta\nseed 1 0\n", 1, "not a Dravenix recording"},
        {"a huge format number", "dravenix-journal 99999999999999999999999 dravenix 2.5.1\n", 1, "not a Dravenix"},
        {"extra words in the header", "dravenix-journal 2 dravenix 2.5.1 extra\nseed 1 0\n", 1, "not a Dravenix"},
        {"another game version", "dravenix-journal 2 dravenix 2.4\nseed 1 0\n", 1,
         "recorded by dravenix '2.4'; this is dravenix 2.5.1"},
        {"header with no line end", "dravenix-journal 2 dravenix 2.5.1", 1, "cut off"},
        {"header alone", kHeader, 2, "ends before its first record"},
        {"a long line", journalWith("k " + std::string(300, 'x') + " 5\n"), 3, "longer than 200 bytes"},
        // No record is 200 bytes long; such a line is read and refused as a record.
        {"a line of exactly 200 bytes", journalWith("k " + std::string(198, 'x') + "\n"), 3, "'k KEY TIME'"},
        {"a line of 201 bytes", journalWith("k " + std::string(199, 'x') + "\n"), 3, "longer than 200 bytes"},
        {"exactly 32 MiB", [] {
             // The 6 bytes held back are the length of "k A 0\n", so the file comes to the limit
             // exactly. It is then refused for its first blank line and not for its size, which
             // shows that the limit itself is allowed. A record after the blank lines makes them
             // an error, as blank lines at the very end would be accepted.
             std::string text = journalWith("");
             return text + std::string(kMaxFileBytes - text.size() - 6, '\n') + "k A 0\n";
         }(), 3, "an empty line"},
        {"one byte past 32 MiB", [] {
             std::string text = journalWith("");
             return text + std::string(kMaxFileBytes + 1 - text.size(), '\n');
         }(), 0, "larger than 32 MiB"},
        {"a huge line", journalWith(std::string(1 << 20, 'k')), 3, "longer than 200 bytes"},
        {"a control byte", journalWith("k \x01 5\n"), 3, "not text (0x01)"},
        {"a zero byte", journalWith(std::string("c 1\0\n", 5)), 3, "not text (0x00)"},
        {"a high byte", journalWith("k \xc3\xa9 5\n"), 3, "not text (0xc3)"},
        {"a lone carriage return", journalWith("k A\r5\n"), 3, "not text (0x0d)"},
        {"an empty line", journalWith("\nk A 5\n"), 3, "an empty line"},
        {"a blank line before the end", journalWith("\nend 0 00000000\n"), 3, "an empty line"},
        {"a record after blank lines after the end", journalWith("end 0 00000000\n\nk A 5\n"), 4,
         "a record after the end"},
        {"a lone carriage return in a re-saved file", "\xEF\xBB\xBF" + kHeader + "seed 77 0\r\nk A\r5\r\n", 3,
         "not text (0x0d)"},
        {"a cut-off last line longer than any", journalWith(std::string(kMaxLineBytes + 1, 'k')), 3,
         "longer than 200 bytes"},
        {"two spaces", journalWith("k  A 5\n"), 3, "exactly one space"},
        {"a trailing space", journalWith("k A 5 \n"), 3, "exactly one space"},
        {"an unknown record", journalWith("jump 3\n"), 3, "unknown record 'jump'"},
        {"a seed past 32 bits", kHeader + "seed 4294967296 0\n", 2, "'4294967296' is not a seed"},
        {"a negative seed", kHeader + "seed -1 0\n", 2, "not a seed"},
        {"a signed seed", kHeader + "seed +1 0\n", 2, "not a seed"},
        {"a seed with a leading zero", kHeader + "seed 01 0\n", 2, "not a seed"},
        {"a seed without time", kHeader + "seed 1\n", 2, "'seed SEED TIME'"},
        {"a time one past the limit", journalWith("k A 1000000001\n"), 3, "not a time in milliseconds"},
        {"a time past 64 bits", journalWith("k A 99999999999999999999999\n"), 3, "not a time"},
        {"a time in seconds", journalWith("c .5\n"), 3, "not a time"},
        {"a negative zero time", journalWith("c -0\n"), 3, "not a time"},
        {"a key one past 32 bytes", journalWith("k " + std::string(33, 'A') + " 5\n"), 3, "is not a key"},
        {"a key of 33 escaped bytes", journalWith("k " + [] {
             // 33 escapes make 132 characters, short of the 200 a line may have. The refusal
             // therefore comes from the number of bytes the key stands for, not from the length of
             // its text.
             std::string text;
             for (int i = 0; i < 33; ++i) text += "\\x08";
             return text;
         }() + " 5\n"), 3, "is not a key"},
        {"an unknown escape", journalWith("k \\q 5\n"), 3, "is not a key"},
        {"a short escape", journalWith("k \\x4 5\n"), 3, "is not a key"},
        {"a bad hex escape", journalWith("k \\xZZ 5\n"), 3, "is not a key"},
        {"an escape with a capital X", journalWith("k \\X41 5\n"), 3, "is not a key"},
        {"a key without time", journalWith("k A\n"), 3, "'k KEY TIME'"},
        {"no empty polls", journalWith("e 0 5\n"), 3, "'0' is not a count"},
        {"one empty poll past the limit", journalWith("e 10000001 5\n"), 3, "not a count"},
        {"a clock repeated 0 times", journalWith("c 1 0\n"), 3, "not a count"},
        {"a clock with two counts", journalWith("c 1 2 3\n"), 3, "'c TIME [COUNT]'"},
        {"a prompt with two digests", journalWith("p 00000001 00000002\n"), 3, "'p DIGEST'"},
        {"a prompt with a short digest", journalWith("p 0000001\n"), 3, "a digest of 8 lower-case hex digits"},
        {"a prompt with a long digest", journalWith("p 000000001\n"), 3, "a digest of 8 lower-case hex digits"},
        {"a prompt with a capital digest", journalWith("p 0000000A\n"), 3, "a digest of 8 lower-case hex digits"},
        {"a race end of another kind", journalWith("r 1 won 0 3 00000001\n"), 3, "'won' is not a race's ending"},
        {"a race end past the numbers", journalWith("r 1 wasted 2147483648 3 00000001\n"), 3, "are each a number"},
        {"a race end short a field", journalWith("r 1 wasted 0 00000001\n"), 3, "'r TRACK ENDING SCORE CARS SCREEN'"},
        {"a race end with a word more", journalWith("r 1 wasted 0 3 00000001 x\n"), 3,
         "'r TRACK ENDING SCORE CARS SCREEN'"},
        {"an end with a word more", journalWith("end 0 00000001 x\n"), 3, "'end SCORE SCREEN'"},
        // 2^64 + 1: twenty digits that would wrap around to 1.
        {"a time of twenty digits", journalWith("k A 18446744073709551617\n"), 3, "not a time"},
        {"a seed of twenty digits", kHeader + "seed 18446744073709551617 0\n", 2, "not a seed"},
        {"a count of twenty digits", journalWith("e 18446744073709551617 0\n"), 3, "not a count"},
        {"a clock count of twenty digits", journalWith("c 1 18446744073709551617\n"), 3, "not a count"},
        {"a score of twenty digits", journalWith("end 18446744073709551617 00000001\n"), 3, "is not a number"},
        {"a track of twenty digits", journalWith("r 18446744073709551617 quit 0 3 00000001\n"), 3,
         "are each a number"},
        {"a bare end", journalWith("end\n"), 3, "'end SCORE SCREEN'"},
        {"an end with a bad score", journalWith("end -0 00000001\n"), 3, "is not a number"},
        {"time past the limit", journalWith("k A 999999999\nc 2\n"), 4, "the time goes past 1000000000 ms"},
        {"a record after the end", journalWith("end 0 00000000\nk A 5\n"), 4, "a record after the end"},
        {"two ends", journalWith("end 0 00000000\nend 0 00000000\n"), 4, "a record after the end"},
        {"an empty poll too costly", journalWith(costing(kMaxReplaySteps - 2) + "e 1 0\n"),
         lineCount(journalWith(costing(kMaxReplaySteps - 2) + "e 1 0\n")), "longer than any recording the game writes"},
        {"a clock reading too costly", journalWith(costing(kMaxReplaySteps - 1) + "c 0\n"),
         lineCount(journalWith(costing(kMaxReplaySteps - 1) + "c 0\n")), "longer than any recording the game writes"},
        {"a key too costly", journalWith(costing(kMaxReplaySteps - kKeySteps) + "k A 0\n"),
         lineCount(journalWith(costing(kMaxReplaySteps - kKeySteps) + "k A 0\n")),
         "longer than any recording the game writes"},
        {"a checkpoint too costly", journalWith(costing(kMaxReplaySteps - kCheckpointSteps) + "p 00000000\n"),
         lineCount(journalWith(costing(kMaxReplaySteps - kCheckpointSteps) + "p 00000000\n")),
         "longer than any recording the game writes"},
        {"a clock repeated one past the limit", journalWith("c 1 10000001\n"), 3, "not a count"},
    };
    // In the cost cases the last record takes the total one step over: for a key, 1 for the seed,
    // then kMaxReplaySteps - kKeySteps, then kKeySteps. The same text is built again for
    // lineCount, because the number of lines depends on the limits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Problem problem;
        EXPECT_FALSE(Journal::check(c.text, kVersion, problem));
        EXPECT_EQ(problem.line, c.line);
        // Looks for the words anywhere in the message, unlike the header test, which wants them at
        // its start.
        EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.message;
    }
}

TEST(JournalCheck, ProblemsReadAsOneLineNamingTheFile) {
    EXPECT_EQ(describeProblem("game.rec", Problem{7, "an empty line"}), "dravenix: game.rec:7: an empty line");
    EXPECT_EQ(describeProblem("/tmp/x", Problem{0, "the file is empty; not a recording"}),
              "dravenix: /tmp/x: the file is empty; not a recording");
}

}  // namespace
}  // namespace dravenix::journal
