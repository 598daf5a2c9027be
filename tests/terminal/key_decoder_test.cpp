#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace dravenix {
namespace {

constexpr double kDelay = 0.025;
const std::string kEscape(1, 27);
const std::string kBackspace(1, 8);

struct Chunk {
    std::string bytes;
    double at;
};

struct DecodeCase {
    const char* name;
    std::vector<Chunk> chunks;
    double askedAt;  // when the keys are taken
    std::vector<std::string> keys;
};

std::vector<std::string> decodeAll(const DecodeCase& row) {
    KeyDecoder decoder(kDelay);
    for (const Chunk& chunk : row.chunks) decoder.feed(chunk.bytes, chunk.at);
    std::vector<std::string> keys;
    for (std::string key = decoder.next(row.askedAt); !key.empty(); key = decoder.next(row.askedAt))
        keys.push_back(key);
    return keys;
}

TEST(KeyDecoder, TurnsTerminalBytesIntoKeys) {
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
    for (const DecodeCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(decodeAll(row), row.keys);
    }
}

TEST(KeyDecoder, NoKeyOfASequenceIsAGameKey) {
    // Whatever the sequence, the game must never see Escape, a digit or a
    // letter from it: it would quit or act.
    const std::vector<std::string> sequences{"\x1b[A", "\x1bOA", "\x1b[11~", "\x1bOP", "\x1b[1;5A",
                                             "\x1b[[E", "\x1b[200~", "\x1bx", "\x1b\x7f", "\x1b[", "\x1bO",
                                             "\x1b\x1b", "\x1b\x1b[A", "\x1b\x1bO", "\x1bOj", "\x1bOX"};
    for (const std::string& sequence : sequences) {
        SCOPED_TRACE(sequence.substr(1));
        KeyDecoder decoder(kDelay);
        decoder.feed(sequence, 0);
        const std::string key = decoder.next(1.0);
        EXPECT_GE(key.size(), 2U);
        EXPECT_EQ(decoder.next(1.0), "");
    }
}

TEST(KeyDecoder, DeadlineTellsWhenAPendingEscapeIsDue) {
    KeyDecoder decoder(kDelay);
    EXPECT_FALSE(decoder.deadline().has_value());
    decoder.feed("x\x1b", 1.0);
    EXPECT_TRUE(decoder.hasKey());
    ASSERT_TRUE(decoder.deadline().has_value());
    EXPECT_DOUBLE_EQ(*decoder.deadline(), 1.0 + kDelay);
    // The key typed before the Escape comes first, and at once.
    EXPECT_EQ(decoder.next(1.0), "x");
    EXPECT_EQ(decoder.next(1.0), "");
    EXPECT_EQ(decoder.next(1.0 + kDelay), kEscape);
    EXPECT_FALSE(decoder.deadline().has_value());
}

TEST(KeyDecoder, EscapeDelayFollowsTheSetting) {
    struct Row {
        const char* setting;
        double seconds;
    };
    const std::vector<Row> rows{{nullptr, kDefaultEscapeDelay}, {"", kDefaultEscapeDelay}, {"10", 0.010},
                                {"0", 0.0},  {"250", 0.250},      {"25ms", kDefaultEscapeDelay},
                                {"-5", kDefaultEscapeDelay}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setting == nullptr ? "unset" : row.setting);
        EXPECT_DOUBLE_EQ(escapeDelayFromSetting(row.setting), row.seconds);
    }
}

TEST(KeyDecoder, ZeroDelayStillKeepsASequenceReadAtOnce) {
    KeyDecoder decoder(0.0);
    decoder.feed("\x1b[B", 5.0);
    EXPECT_EQ(decoder.next(5.0), "\x1b[B");
    decoder.feed("\x1b", 6.0);
    EXPECT_EQ(decoder.next(6.0), kEscape);
}

}  // namespace
}  // namespace dravenix
