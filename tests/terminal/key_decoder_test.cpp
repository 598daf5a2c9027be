/*
 * Checks how KeyDecoder turns timed terminal bytes into keys, each a string, with "" for none
 * ready. Most tests are tables of DecodeCase: decodeAll feeds a row's chunks to a new decoder and
 * drains the keys at the row's askedAt, and the result is compared with the expected list. Times
 * are plain numbers handed to feed and next, so no test sleeps and the edges of the delay can be
 * hit exactly. The last tests call the decoder directly for its deadline and a zero delay, and
 * check how the delay is read from a setting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace dravenix {
namespace {

// 25 ms; times here are in seconds. The rows use gaps of 0.01 or 0.02 to stay within the delay and
// 0.2 to exceed it.
constexpr double kDelay = 0.025;
const std::string kEscape(1, 27);
// Both 8 and 127 decode to this one byte, so the expected lists name it for either.
const std::string kBackspace(1, 8);

// What one read delivers. The chunks of a row stand in time order, on the same clock as askedAt.
struct Chunk {
    std::string bytes;
    double at;
};

struct DecodeCase {
    const char* name;
    std::vector<Chunk> chunks;
    double askedAt;  // when the keys are taken
    // An empty list means that nothing may come out yet, not that the bytes are lost.
    std::vector<std::string> keys;
};

// All chunks are fed before the first key is taken, so a late byte has to be told apart by its
// feed time and not by when next is called: ESC at 0 and "a" at 0.2, both asked for at 0.2, must
// still give two keys.
std::vector<std::string> decodeAll(const DecodeCase& row) {
    KeyDecoder decoder(kDelay);
    for (const Chunk& chunk : row.chunks) decoder.feed(chunk.bytes, chunk.at);
    std::vector<std::string> keys;
    // An empty string ends the loop, so bytes that still wait for more are left in the decoder and
    // do not show in the result.
    for (std::string key = decoder.next(row.askedAt); !key.empty(); key = decoder.next(row.askedAt))
        keys.push_back(key);
    return keys;
}

TEST(KeyDecoder, TurnsTerminalBytesIntoKeys) {
    // Some literals are split, as in "\x1b" "a", because a hex escape takes every hex digit that
    // follows: \x1ba would be one character too large for a byte. In the row with 40 sevens the
    // key keeps 14 of them, drops the other 26, and still ends at its ~, so that the 9 is the only
    // digit that comes out alone.
    const std::vector<DecodeCase> rows{
        {"typing keys keep their case", {{"a5 T", 0}}, 0, {"a", "5", " ", "T"}},
        {"backspace as 8 or 127", {{"\x08\x7f", 0}}, 0, {kBackspace, kBackspace}},
        {"lone escape once the delay is over", {{"\x1b", 0}}, kDelay, {kEscape}},
        {"lone escape not yet", {{"\x1b", 0}}, kDelay / 2, {}},
        {"escape then a key after the delay", {{"\x1b", 0}, {"a", 0.2}}, 0.2, {kEscape, "a"}},
        {"escape pressed twice, apart", {{"\x1b", 0}, {"\x1b", 0.2}}, 0.2 + kDelay, {kEscape, kEscape}},
        {"escape, then a cursor key after the delay", {{"\x1b", 0}, {"\x1b[A", 0.2}}, 0.2, {kEscape, "\x1b[A"}},
        {"escape and a letter at once is an alt key", {{"\x1b" "a", 0}}, 0, {"\x1b" "a"}},
        {"cursor key, normal form", {{"\x1b[A", 0}}, 0, {"\x1b[A"}},
        {"cursor key, application form", {{"\x1bOB", 0}}, 0, {"\x1bOB"}},
        {"cursor key with a modifier", {{"\x1b[1;5C", 0}}, 0, {"\x1b[1;5C"}},
        {"function key with a number", {{"\x1b[11~\x1b[24~", 0}}, 0, {"\x1b[11~", "\x1b[24~"}},
        {"function key, application form", {{"\x1bOP\x1bO5Q", 0}}, 0, {"\x1bOP", "\x1bO5Q"}},
        {"linux console function key", {{"\x1b[[A", 0}}, 0, {"\x1b[[A"}},
        {"a key right after a sequence", {{"\x1b[D1", 0}}, 0, {"\x1b[D", "1"}},
        {"sequence split across reads", {{"\x1b", 0}, {"[", 0.01}, {"1", 0.02}, {"5~", 0.03}}, 0.03, {"\x1b[15~"}},
        {"sequence broken off by the delay", {{"\x1b[", 0}, {"A", 0.2}}, 0.2, {"\x1b[", "A"}},
        {"endless parameters leak no digits", {{"\x1b[" + std::string(40, '7') + "~9", 0}}, 0,
         {"\x1b[" + std::string(14, '7') + "~", "9"}},
        // Alt held with a key that is itself a sequence, or with Escape.
        {"alt+up", {{"\x1b\x1b[A", 0}}, 0, {"\x1b\x1b[A"}},
        {"alt+up, application form, then a key", {{"\x1b\x1bOA5", 0}}, 0, {"\x1b\x1bOA", "5"}},
        {"alt+function key", {{"\x1b\x1b[15~", 0}}, 0, {"\x1b\x1b[15~"}},
        {"alt+up split within the delay", {{"\x1b", 0}, {"\x1b", 0.01}, {"[A", 0.02}}, 0.02, {"\x1b\x1b[A"}},
        {"alt+escape", {{"\x1b\x1b", 0}}, kDelay, {"\x1b\x1b"}},
        {"alt+escape split within the delay", {{"\x1b", 0}, {"\x1b", 0.01}}, 0.01 + kDelay, {"\x1b\x1b"}},
        {"alt+escape, then escape", {{"\x1b\x1b\x1b", 0}}, kDelay, {"\x1b\x1b", kEscape}},
        {"alt+up broken off by the delay", {{"\x1b\x1b[", 0}, {"A", 0.2}}, 0.2, {"\x1b\x1b[", "A"}},
        // The numeric keypad in application mode.
        {"keypad digits", {{"\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy", 0}}, 0,
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"keypad enter is enter as typed", {{"\x1bOM\r", 0}}, 0, {"\r", "\r"}},
        {"keypad digit split within the delay", {{"\x1b", 0}, {"O", 0.01}, {"w", 0.02}}, 0.02, {"7"}},
        {"keypad digit broken off by the delay", {{"\x1bO", 0}, {"x", 0.2}}, 0.2, {"\x1bO", "x"}},
        {"keypad's other keys", {{"\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX", 0}}, 0,
         {"\x1bOj", "\x1bOk", "\x1bOl", "\x1bOm", "\x1bOn", "\x1bOo", "\x1bOX"}},
        {"keypad digit with a modifier", {{"\x1bO5u", 0}}, 0, {"\x1bO5u"}},
        {"alt+keypad digit", {{"\x1b\x1bOu", 0}}, 0, {"\x1b\x1bOu"}},
        {"utf-8 character is one key", {{"\xc3\xa9x", 0}}, 0, {"\xc3\xa9", "x"}},
        {"utf-8 character split across reads", {{"\xe2\x96", 0}, {"\xba", 0.001}}, 0.001, {"\xe2\x96\xba"}},
    };
    // EXPECT lets the remaining rows run after a failure, and the trace names the row that failed.
    for (const DecodeCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(decodeAll(row), row.keys);
    }
}

// A failure is reported at the line in this helper whatever the table, so the row's name in the
// trace is what leads back to it.
void expectDecoded(const std::vector<DecodeCase>& rows) {
    for (const DecodeCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(decodeAll(row), row.keys);
    }
}

// What has been read of a character that breaks off comes out as one key, and the byte that broke
// it is read afresh: E2 96 7 gives "\xe2\x96" and "7". Were the 7 swallowed, a keypress would be
// lost.
TEST(KeyDecoder, Utf8CharactersAreOneKeyAndBrokenOnesSwallowNoKey) {
    // The overlong rows matter because they carry plain characters in disguise: C0 B1 and E0 80 B1
    // both work out to 0x31, the digit 1. The limits are tested from both sides, F4 8F BF BF being
    // U+10FFFF and F4 90 80 80 one past it. An unfinished character waits for the delay just as a
    // lone Escape does.
    expectDecoded({
        {"two, three and four bytes", {{"\xc3\xa9\xe2\x96\xba\xf0\x9f\x98\x80", 0}}, 0,
         {"\xc3\xa9", "\xe2\x96\xba", "\xf0\x9f\x98\x80"}},
        {"the last character, U+10FFFF", {{"\xf4\x8f\xbf\xbf", 0}}, 0, {"\xf4\x8f\xbf\xbf"}},
        {"the first three-byte character, U+0800", {{"\xe0\xa0\x80", 0}}, 0, {"\xe0\xa0\x80"}},
        {"the last before the surrogates, U+D7FF", {{"\xed\x9f\xbf", 0}}, 0, {"\xed\x9f\xbf"}},
        // Overlong forms, surrogates and code points past U+10FFFF are no
        // character: each byte stands alone, and none is a digit.
        {"overlong two-byte '1'", {{"\xc0\xb1", 0}}, 0, {"\xc0", "\xb1"}},
        {"overlong C1 lead", {{"\xc1\xbf", 0}}, 0, {"\xc1", "\xbf"}},
        {"overlong three-byte form", {{"\xe0\x80\xb1", 0}}, 0, {"\xe0", "\x80", "\xb1"}},
        {"overlong four-byte form", {{"\xf0\x8f\xbf\xbf", 0}}, 0, {"\xf0", "\x8f", "\xbf", "\xbf"}},
        {"a surrogate", {{"\xed\xa0\x80", 0}}, 0, {"\xed", "\xa0", "\x80"}},
        {"past U+10FFFF", {{"\xf4\x90\x80\x80", 0}}, 0, {"\xf4", "\x90", "\x80", "\x80"}},
        {"leads that begin nothing", {{"\xf5\xf8\xfe\xff", 0}}, 0, {"\xf5", "\xf8", "\xfe", "\xff"}},
        {"F5 with continuations", {{"\xf5\x80\x80\x80", 0}}, 0, {"\xf5", "\x80", "\x80", "\x80"}},
        {"F7 with continuations", {{"\xf7\xbf\xbf\xbf", 0}}, 0, {"\xf7", "\xbf", "\xbf", "\xbf"}},
        {"a stray continuation", {{"\x80" "5", 0}}, 0, {"\x80", "5"}},
        {"a lead broken by a digit", {{"\xe2\x96" "7", 0}}, 0, {"\xe2\x96", "7"}},
        {"a lead broken by escape", {{"\xc3\x1b", 0}}, kDelay, {"\xc3", kEscape}},
        {"a lead broken by backspace", {{"\xc3\x7f", 0}}, 0, {"\xc3", kBackspace}},
        {"a lead alone, given up", {{"\xc3", 0}}, kDelay, {"\xc3"}},
        {"a lead alone, not yet", {{"\xc3", 0}}, kDelay / 2, {}},
        // Each byte within the delay of the one before keeps the character
        // whole, however long it takes in all.
        {"split, each byte in time", {{"\xe2", 0}, {"\x96", 0.02}, {"\xba", 0.04}}, 0.04, {"\xe2\x96\xba"}},
        {"split across the delay", {{"\xc3", 0}, {"\xa9", 0.2}}, 0.2, {"\xc3", "\xa9"}},
        {"split across the delay, then a key", {{"\xe2\x96", 0}, {"\xba" "9", 0.2}}, 0.2, {"\xe2\x96", "\xba", "9"}},
        {"alt with a character", {{"\x1b\xc3\xa9" "2", 0}}, 0, {"\x1b\xc3\xa9", "2"}},
        {"alt with a broken character", {{"\x1b\xc3" "2", 0}}, 0, {"\x1b\xc3", "2"}},
    });
}

// After ESC [ come parameters (0 to ?), then intermediates, then one final byte (@ to ~). A byte
// out of that order closes the key before it and starts the next: ESC [ 2 ESC [ B is read as
// "\x1b[2" and "\x1b[B", so the cursor key survives.
TEST(KeyDecoder, SequencesEndAtTheirFinalOrAtTheByteThatBreaksThem) {
    // ESC [ [ takes just one more byte, and only a letter: with A it is F1, while a 5 is left as a
    // key of its own. In ESC [ 7 $ 5 the 5 can be no parameter any more, as the intermediate $ has
    // gone before it.
    expectDecoded({
        // Intermediate bytes (space to /) come after the parameters.
        {"intermediates before the final", {{"\x1b[2 q\x1b[1;2$~", 0}}, 0, {"\x1b[2 q", "\x1b[1;2$~"}},
        {"an intermediate alone", {{"\x1b[ @", 0}}, 0, {"\x1b[ @"}},
        {"a parameter after an intermediate breaks it", {{"\x1b[7$5", 0}}, kDelay, {"\x1b[7$", "5"}},
        {"rxvt's shifted key, then a digit", {{"\x1b[3$", 0}, {"4", 0.2}}, 0.2, {"\x1b[3$", "4"}},
        // The Linux console's F1..F5.
        {"linux console F1 to F5", {{"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", 0}}, 0,
         {"\x1b[[A", "\x1b[[B", "\x1b[[C", "\x1b[[D", "\x1b[[E"}},
        {"linux console F1, then a digit", {{"\x1b[[A3", 0}}, 0, {"\x1b[[A", "3"}},
        {"a digit after ESC [ [ is a key", {{"\x1b[[5", 0}}, 0, {"\x1b[[", "5"}},
        {"ESC [ [ alone, given up", {{"\x1b[[", 0}}, kDelay, {"\x1b[["}},
        {"ESC [ [ split within the delay", {{"\x1b[", 0}, {"[", 0.02}, {"C", 0.04}}, 0.04, {"\x1b[[C"}},
        // A byte that no sequence holds ends it, and is read as itself.
        {"broken by a carriage return", {{"\x1b[1\r", 0}}, 0, {"\x1b[1", "\r"}},
        {"broken by backspace", {{"\x1b[1;\x7f", 0}}, 0, {"\x1b[1;", kBackspace}},
        {"broken by escape", {{"\x1b[2\x1b[B", 0}}, 0, {"\x1b[2", "\x1b[B"}},
        {"broken by a character", {{"\x1bO\xc3\xa9", 0}}, 0, {"\x1bO", "\xc3\xa9"}},
        {"alt+up broken by a tab", {{"\x1b\x1b[\t", 0}}, 0, {"\x1b\x1b[", "\t"}},
        {"parameters then a parameter byte that waits", {{"\x1b[1;5", 0}}, kDelay / 2, {}},
    });
}

// After ESC [ M without parameters the next three bytes belong to the report whatever they are,
// even ESC [ A. Column 17 is sent as 32 + 17 = 49, which is the character 1; read alone, it would
// pass for a typed digit.
TEST(KeyDecoder, AMouseReportIsOneKeyThatNeverSteers) {
    // FF is the furthest an X10 byte reaches, column 255 - 32 = 223, and is no valid UTF-8, so the
    // report has to be taken as raw bytes. The SGR form needs no such count: its < is a parameter
    // byte, and the M or m is an ordinary final. The 12 parameter bytes of <65;1234;567 stay below
    // the 14 that a key keeps.
    expectDecoded({
        // X10: button, column and row as raw bytes (32 + each); a click in
        // column 17, row 1 sends " 1!".
        {"x10 click", {{"\x1b[M 1!", 0}}, 0, {"\x1b[M 1!"}},
        {"x10 release, then a key", {{"\x1b[M#1!5", 0}}, 0, {"\x1b[M#1!", "5"}},
        {"x10 bytes that look like a sequence", {{"\x1b[M\x1b[A", 0}}, 0, {"\x1b[M\x1b[A"}},
        {"x10 far corner", {{"\x1b[M`\xff\xff" "8", 0}}, 0, {"\x1b[M`\xff\xff", "8"}},
        {"x10 split within the delay", {{"\x1b[M", 0}, {" ", 0.02}, {"1!", 0.04}}, 0.04, {"\x1b[M 1!"}},
        {"x10 two reports", {{"\x1b[M 1!\x1b[M#1!", 0}}, 0, {"\x1b[M 1!", "\x1b[M#1!"}},
        // A terminal whose F1 is ESC [ M: one key once the delay is over.
        {"ESC [ M alone", {{"\x1b[M", 0}}, kDelay, {"\x1b[M"}},
        {"ESC [ M and a key after the delay", {{"\x1b[M", 0}, {"y", 0.2}}, 0.2, {"\x1b[M", "y"}},
        {"ESC [ M cut short by the delay", {{"\x1b[M 1", 0}, {"!", 0.2}}, 0.2, {"\x1b[M 1", "!"}},
        // Parameters before the M make it an ordinary sequence.
        {"ESC [ 1 ; 2 M", {{"\x1b[1;2M" "0", 0}}, 0, {"\x1b[1;2M", "0"}},
        // SGR: ESC [ < button ; column ; row, then M (press) or m (release).
        {"sgr press and release", {{"\x1b[<0;17;1M\x1b[<0;17;1m", 0}}, 0, {"\x1b[<0;17;1M", "\x1b[<0;17;1m"}},
        {"sgr wheel far out, then a key", {{"\x1b[<65;1234;567M" "4", 0}}, 0, {"\x1b[<65;1234;567M", "4"}},
        {"sgr split within the delay", {{"\x1b[<0;1", 0}, {"7;1M", 0.02}}, 0.02, {"\x1b[<0;17;1M"}},
    });
}

// Keypad digits such as ESC O u are not in the list, since they do decode to a single digit.
TEST(KeyDecoder, NoKeyOfASequenceIsAGameKey) {
    // Whatever the sequence, the game must never see Escape, a digit or a
    // letter from it: it would quit or act.
    const std::vector<std::string> sequences{"\x1b[A", "\x1bOA", "\x1b[11~", "\x1bOP", "\x1b[1;5A",
                                             "\x1b[[E", "\x1b[200~", "\x1bx", "\x1b\x7f", "\x1b[", "\x1bO",
                                             "\x1b\x1b", "\x1b\x1b[A", "\x1b\x1bO", "\x1bOj", "\x1bOX",
                                             "\x1b[M 1!", "\x1b[M", "\x1b[<0;17;1M", "\x1b[2 q", "\x1b\xc3\xa9"};
    for (const std::string& sequence : sequences) {
        // The leading ESC is left out of the trace, so that a failure does not print the start of
        // a live sequence to the terminal.
        SCOPED_TRACE(sequence.substr(1));
        KeyDecoder decoder(kDelay);
        decoder.feed(sequence, 0);
        // 1.0 is long past the delay, so the unfinished ones, such as ESC [ and ESC O, are given
        // up and come out too.
        const std::string key = decoder.next(1.0);
        // Escape, a digit or a letter is a key of one byte, so a key of two or more can equal none
        // of them.
        EXPECT_GE(key.size(), 2U);
        // Nothing may be left behind either: a tail would be the stray key that this test rules
        // out.
        EXPECT_EQ(decoder.next(1.0), "");
    }
}

// The deadline is a point in time on the clock given to feed, not a length: ESC fed at 1.0 is due
// at 1.025. It is there only while bytes are waiting, before as well as after.
TEST(KeyDecoder, DeadlineTellsWhenAPendingEscapeIsDue) {
    KeyDecoder decoder(kDelay);
    EXPECT_FALSE(decoder.deadline().has_value());
    decoder.feed("x\x1b", 1.0);
    // The x is complete, so a key is ready even though the Escape behind it is still undecided.
    EXPECT_TRUE(decoder.hasKey());
    ASSERT_TRUE(decoder.deadline().has_value());
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 1.0 + kDelay);
    // The key typed before the Escape comes first, and at once.
    EXPECT_EQ(decoder.next(1.0), "x");
    EXPECT_EQ(decoder.next(1.0), "");
    // Asking exactly at the deadline is enough; a caller that sleeps until then need not wait any
    // longer.
    EXPECT_EQ(decoder.next(1.0 + kDelay), kEscape);
    EXPECT_FALSE(decoder.deadline().has_value());
}

// The setting is text in milliseconds, the result is in seconds: "10" gives 0.010. A null pointer
// stands for a setting that is not there.
TEST(KeyDecoder, EscapeDelayFollowsTheSetting) {
    struct Row {
        const char* setting;
        double seconds;
    };
    // 0 and 10000 are the ends of the accepted range. Outside it the default comes back and not
    // the nearest end, so "10001" does not give 10 s. The number of twenty nines is too large for
    // 64 bits and must end at the default as well.
    const std::vector<Row> rows{{nullptr, kDefaultEscapeDelay}, {"", kDefaultEscapeDelay}, {"10", 0.010},
                                {"0", 0.0},  {"250", 0.250},      {"25ms", kDefaultEscapeDelay},
                                {"-5", kDefaultEscapeDelay}, {"10000", 10.0}, {"10001", kDefaultEscapeDelay},
                                // Anything after the number makes it no number.
                                {"25 ", kDefaultEscapeDelay}, {"25.5", kDefaultEscapeDelay},
                                {"2 5", kDefaultEscapeDelay}, {"40x", kDefaultEscapeDelay},
                                {"99999999999999999999", kDefaultEscapeDelay}, {"ms", kDefaultEscapeDelay}};
    for (const Row& row : rows) {
        // A null pointer is no text to print, so that row is traced as "unset".
        SCOPED_TRACE(row.setting == nullptr ? "unset" : row.setting);
        // Compared with a tolerance of a few units in the last place, as the step from
        // milliseconds to seconds may round.
        EXPECT_DOUBLE_EQ(escapeDelayFromSetting(row.setting), row.seconds);
    }
}

// With no delay a waiting byte is due the moment it is fed, but bytes of one feed have no gap
// between them, so ESC [ B stays whole. The lone Escape then comes out at 6.0 itself, without a
// wait.
TEST(KeyDecoder, ZeroDelayStillKeepsASequenceReadAtOnce) {
    KeyDecoder decoder(0.0);
    decoder.feed("\x1b[B", 5.0);
    EXPECT_EQ(decoder.next(5.0), "\x1b[B");
    decoder.feed("\x1b", 6.0);
    EXPECT_EQ(decoder.next(6.0), kEscape);
}

}  // namespace
}  // namespace dravenix
