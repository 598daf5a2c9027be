/*
 * Checks how a terminal smaller than 80x25 is asked to grow and how its old size is put back. The
 * first tests take the decisions one by one: which terminals are asked, for what size, with which
 * bytes, and when a restore is due. The PseudoTerminal tests then run askForRoom and putBackSize
 * on the slave side of a real pseudo-terminal, while sent() reads from the master side what a
 * terminal would have received. Variables are handed in through environmentOf, so the caller's own
 * TERM or TMUX plays no part.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>

#include "terminal/size_request.h"

namespace dravenix {
namespace {

// The lookup holds its own copy of the map, so it may outlive the argument; the pointers it
// returns last as long as that copy. As with getenv, a missing variable gives null and an empty
// one gives "".
EnvironmentLookup environmentOf(const std::map<std::string, std::string>& variables) {
    return [variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

// A multiplexer variable outweighs TERM: xterm-256color is asked, but not with TMUX, STY or
// TERM_PROGRAM=tmux beside it. A TERM outside the known families is refused.
TEST(SizeRequest, OnlyTerminalsThatTakeTheRequestAreAsked) {
    struct Row {
        std::map<std::string, std::string> environment;
        bool asked;
    };
    const Row rows[] = {
        {{{"TERM", "xterm"}}, true},
        {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}}, true},
        {{{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "230804"}}, true},
        {{{"TERM", "xterm-kitty"}, {"KITTY_WINDOW_ID", "1"}}, true},
        {{{"TERM", "foot"}}, true},
        {{{"TERM", "foot-extra"}}, true},
        {{{"TERM", "vte-256color"}}, true},
        {{{"TERM", "konsole-direct"}}, true},
        // Multiplexers, whatever TERM says.
        {{{"TERM", "xterm-256color"}, {"TMUX", "/tmp/tmux-0/default,42,0"}}, false},
        {{{"TERM", "xterm-256color"}, {"STY", "1234.pts-0.host"}}, false},
        {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "tmux"}}, false},
        {{{"TERM", "screen-256color"}}, false},
        {{{"TERM", "screen.xterm-256color"}}, false},
        {{{"TERM", "tmux-256color"}}, false},
        // Consoles and terminals without window operations.
        {{{"TERM", "linux"}}, false},
        {{{"TERM", "vt100"}}, false},
        {{{"TERM", "vt220"}}, false},
        {{{"TERM", "dumb"}}, false},
        {{{"TERM", ""}}, false},
        {{}, false},
        // An empty multiplexer variable is not a multiplexer.
        {{{"TERM", "xterm"}, {"TMUX", ""}}, true},
        // Unknown to us: better the notice than bytes it may print.
        {{{"TERM", "ansi"}}, false},
        {{{"TERM", "rxvt-unicode-256color"}}, false},
    };
    for (const Row& row : rows) {
        std::string name;
        // The trace lists the row's variables; it is empty for the row that has none.
        for (const auto& [variable, value] : row.environment) name += variable + "=" + value + " ";
        SCOPED_TRACE(name);
        EXPECT_EQ(terminalTakesSizeRequest(environmentOf(row.environment)), row.asked);
    }
}

// Each side is raised to its minimum by itself and otherwise kept: 132x20 asks for 132x25 and
// 60x43 for 80x43. When both suffice there is no request at all.
TEST(SizeRequest, AsksForTheMissingRoomOnlyAndNeverShrinks) {
    struct Row {
        TerminalSize now;
        std::optional<TerminalSize> asked;
    };
    const Row rows[] = {
        {{80, 24}, TerminalSize{80, 25}},   {{79, 25}, TerminalSize{80, 25}}, {{132, 20}, TerminalSize{132, 25}},
        {{60, 43}, TerminalSize{80, 43}},   {{1, 1}, TerminalSize{80, 25}},   {{80, 25}, std::nullopt},
        {{200, 60}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.now.columns) + "x" + std::to_string(row.now.rows));
        EXPECT_EQ(sizeToAskFor(row.now), row.asked);
    }
}

// TerminalSize has the columns first but the sequence the rows, so {80, 25} must become 8;25;80.
// Swapped, it would ask for 25 columns and 80 rows.
TEST(SizeRequest, SequencesAreXtermsWindowOperationEightRowsFirst) {
    EXPECT_EQ(sizeRequestSequence({80, 25}), "\x1b[8;25;80t");
    EXPECT_EQ(sizeRequestSequence({132, 43}), "\x1b[8;43;132t");
}

// Three things must hold before anything is sent: a request was made, it was answered, and the
// size now is still the one asked for. Each line below breaks one of them.
TEST(SizeRequest, TheOldSizeComesBackOnlyWhenTheTerminalTookTheOneAsked) {
    const SizeRequest answered{{80, 24}, {80, 25}, true};
    const SizeRequest ignored{{80, 24}, {80, 25}, false};
    EXPECT_EQ(sizeRestoreSequence(answered, TerminalSize{80, 25}), "\x1b[8;24;80t");
    // Resized by the player since: left as it is.
    EXPECT_EQ(sizeRestoreSequence(answered, TerminalSize{100, 40}), "");
    // No current size to compare with, so nothing shows that the asked one still holds.
    EXPECT_EQ(sizeRestoreSequence(answered, std::nullopt), "");
    // Resized late, or by the player, to the very size asked: not ours to undo.
    EXPECT_EQ(sizeRestoreSequence(ignored, TerminalSize{80, 25}), "");
    EXPECT_EQ(sizeRestoreSequence(std::nullopt, TerminalSize{80, 25}), "");
}

// A pseudo-terminal whose far end reads what was sent; nothing answers, so
// the size is set by hand where a test wants a terminal that obeyed.
class PseudoTerminal : public ::testing::Test {
protected:
    // 80x24 is one row short, so a request has something to ask for. If openpty fails, the ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 24;
        ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
        ::fcntl(master_, F_SETFL, O_NONBLOCK);
    }
    void TearDown() override {
        ::close(master_);
        ::close(slave_);
    }
    // Drains the master side, so each call returns only what was sent since the last one. The
    // descriptor is non-blocking: with nothing left, read fails and ends the loop instead of
    // hanging the test.
    std::string sent() {
        std::string bytes;
        char buffer[256];
        for (ssize_t count; (count = ::read(master_, buffer, sizeof buffer)) > 0;) bytes.append(buffer, count);
        return bytes;
    }
    // Both ends share one window size, so setting it on the master is what the code under test
    // reads from the slave.
    void resize(int columns, int rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(master_, TIOCSWINSZ, &size);
    }
    int master_ = -1;
    int slave_ = -1;
};

TEST_F(PseudoTerminal, AnUnansweredRequestIsSentOnceAndNothingIsPutBack) {
    // Nobody changes the size here, so the wait of 0.05 s runs out and the request comes back as
    // unanswered.
    const auto request = askForRoom(slave_, environmentOf({{"TERM", "xterm-256color"}}), 0.05);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->before, (TerminalSize{80, 24}));
    EXPECT_FALSE(request->answered);
    EXPECT_EQ(sent(), "\x1b[8;25;80t");
    putBackSize(slave_, request);
    // The first sent() has emptied the terminal, so "" shows that putBackSize wrote nothing.
    EXPECT_EQ(sent(), "");
}

TEST_F(PseudoTerminal, ATakenSizeIsPutBackWhileItHolds) {
    // Built by hand, since no terminal is there to obey a real request.
    const SizeRequest taken{{80, 24}, {80, 25}, true};
    // 100x30 is not the 80x25 asked for, so it counts as someone else's choice and stays. Back at
    // 80x25, the same request does send the old 24 rows and 80 columns.
    resize(100, 30);
    putBackSize(slave_, taken);
    EXPECT_EQ(sent(), "");
    resize(80, 25);
    putBackSize(slave_, taken);
    EXPECT_EQ(sent(), "\x1b[8;24;80t");
}

TEST_F(PseudoTerminal, NothingIsSentWhereItMustNotBeOrNeedNotBe) {
    EXPECT_FALSE(askForRoom(slave_, environmentOf({{"TERM", "linux"}}), 0.05).has_value());
    EXPECT_FALSE(askForRoom(slave_, environmentOf({{"TERM", "xterm"}, {"TMUX", "x"}}), 0.05).has_value());
    // Needed before the last call: at 80x24 a plain xterm would be asked, and only the size that
    // now suffices prevents it.
    resize(80, 25);
    EXPECT_FALSE(askForRoom(slave_, environmentOf({{"TERM", "xterm"}}), 0.05).has_value());
    // One check covers all three calls, as anything they had sent would still be waiting to be
    // read.
    EXPECT_EQ(sent(), "");
}

}  // namespace
}  // namespace dravenix
