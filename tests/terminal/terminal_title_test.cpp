// The terminal's title: which terminals get one, and its bytes, with a file
// name that tries to drive the terminal.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "terminal/terminal_title.h"

namespace dravenix {
namespace {

TEST(TerminalTitle, XtermsAndMultiplexersTakeATitleConsolesDoNot) {
    struct Row {
        const char* term;  // null: not set
        bool takes;
    };
    const std::vector<Row> rows{
        {"xterm", true},           {"xterm-256color", true}, {"vte-256color", true}, {"konsole", true},
        {"xterm-kitty", true},     {"foot", true},           {"rxvt-unicode", true}, {"alacritty", true},
        {"tmux-256color", true},   {"screen", true},         {"screen.xterm-256color", true},
        {"linux", false},          {"vt100", false},         {"vt220", false},       {"dumb", false},
        {"ansi", false},           {"", false},              {nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.term == nullptr ? "(not set)" : row.term);
        std::map<std::string, std::string> environment;
        if (row.term != nullptr) environment["TERM"] = row.term;
        const EnvironmentLookup lookup = [&](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(terminalTakesTitles(lookup), row.takes);
    }
}

TEST(TerminalTitle, TheTitleIsAWindowTitleOfPrintableTextOnly) {
    struct Row {
        const char* name;
        std::string title;
        std::string shown;
    };
    const std::vector<Row> rows{
        {"plain", "Dravenix - replay of race 1.rec", "Dravenix - replay of race 1.rec"},
        {"printable ASCII at both ends", " ~", " ~"},
        // A CSI to an eight-bit terminal, raw and as UTF-8 would carry a C1
        // control (U+009B, U+0090 DCS, U+009D OSC).
        {"8-bit CSI", "a\x9B" "2Jb", "a?2Jb"},
        {"C1 controls in UTF-8", "a\xC2\x9B" "b\xC2\x90" "c\xC2\x9D", "a??b??c??"},
        {"C0 controls", "a\x1B]0;x\x07" "b\x1B\\c\n\r\t", "a?]0;x?b?\\c???"},
        {"delete", "a\x7F" "b", "a?b"},
        {"letters beyond ASCII", "caf\xC3\xA9", "caf??"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // OSC 2 sets the window title alone (OSC 0 would set the icon's
        // name too), ended by BEL.
        EXPECT_EQ(titleSequence(row.title), "\x1b]2;" + row.shown + "\x07");
    }
}

TEST(TerminalTitle, TheOldTitleIsPushedAtTheStartAndPoppedAtTheEnd) {
    // xterm's title stack: CSI 22 pushes, CSI 23 pops; the 0 takes the
    // window and icon titles both.
    EXPECT_EQ(titleSaveSequence(), "\x1b[22;0t");
    EXPECT_EQ(titleRestoreSequence(), "\x1b[23;0t");
}

}  // namespace
}  // namespace dravenix
