#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/key_names.h"

namespace dravenix {
namespace {

TEST(WebKeys, GiveTheTerminalsKeys) {
    struct Row {
        const char* key;
        const char* code;
        std::string expected;
    };
    const std::vector<Row> rows{
        {"7", "Digit7", "7"},
        {"g", "KeyG", "g"},
        {"G", "KeyG", "G"},
        {"q", "KeyA", "q"},  // a French layout's A key types q
        {" ", "Space", " "},
        {"Escape", "Escape", "\x1b"},
        {"Backspace", "Backspace", "\b"},
        {"Enter", "Enter", "\r"},
        {"Enter", "NumpadEnter", "\r"},
        // The keypad with Num Lock on, then off: its digits either way.
        {"9", "Numpad9", "9"},
        {"PageUp", "Numpad9", "9"},
        {"Home", "Numpad7", "7"},
        {"Insert", "Numpad0", "0"},
        {"Clear", "Numpad5", "5"},
        {"Unidentified", "Numpad1", "1"},
        // Keys the game ignores, and modifiers that give nothing.
        {"ArrowUp", "ArrowUp", "<ArrowUp>"},
        {"+", "NumpadAdd", "+"},
        {"é", "Digit2", "<é>"},
        {"", "IntlRo", "<IntlRo>"},
        {"Shift", "ShiftLeft", ""},
        {"Control", "ControlRight", ""},
        {"NumLock", "NumLock", ""},
        {"CapsLock", "CapsLock", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " / " + row.code);
        EXPECT_EQ(gameKeyFor(row.key, row.code), row.expected);
    }
}

}  // namespace
}  // namespace dravenix
