// Every way out of the game hands the terminal back as it was found.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/terminal/e2e/game_steps.h"
#include "tests/terminal/e2e/tmux_session.h"

namespace dravenix::e2e {
namespace {

TEST(Exits, EveryEndRestoresTheTerminalAndReportsTheUsualStatus) {
    struct Row {
        const char* name;
        std::vector<std::string> keys;  // typed, or else
        int signal;                     // sent to the game alone
        std::string status;
        std::string firstRow;  // the closing text, or the shell's report of the signal
        bool tooSmall = false;  // ended while the size notice shows
    };
    const std::vector<Row> rows{
        {"Escape", {"Escape"}, 0, "0\n", "Look at that loser crawl to die... I'm sorry people, but that's the end of"},
        {"Ctrl-C", {"C-c"}, 0, "130\n", ""},
        {"SIGTERM", {}, SIGTERM, "143\n", "Terminated"},
        {"SIGHUP", {}, SIGHUP, "129\n", "Hangup"},
        {"SIGQUIT", {}, SIGQUIT, "131\n", "Quit"},
        {"SIGSEGV, as a crash", {}, SIGSEGV, "139\n", "Segmentation fault"},
        {"Ctrl-C while too small", {"C-c"}, 0, "130\n", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchFolder scratch;
        GameLaunch launch;
        // The script must outlive the Ctrl-C that the whole group receives.
        launch.prelude = "trap 'true' INT";
        TmuxSession pane(80, row.tooSmall ? 24 : 25, launchScript(launch, scratch));
        if (row.tooSmall)
            ASSERT_TRUE(pane.waitForText("The terminal is too small"));
        else
            reachCarSelection(pane, scratch);
        if (row.signal != 0)
            ::kill(gamePid(scratch), row.signal);
        else
            pane.sendKeys(row.keys);
        ASSERT_TRUE(waitUntil([&] { return !scratch.read("status").empty(); }));
        EXPECT_EQ(scratch.read("status"), row.status);
        EXPECT_EQ(scratch.read("stty.after"), scratch.read("stty.before"));
        EXPECT_EQ(pane.query("#{alternate_on} #{cursor_flag}"), "0 1");
        // Back on the normal screen: only the closing text, and no stray
        // escape codes shown as text.
        const std::vector<std::string> shown = pane.rows();
        if (row.firstRow.empty())
            EXPECT_EQ(shown[0], "");
        else
            EXPECT_NE(shown[0].find(row.firstRow), std::string::npos) << shown[0];
        // The shell's report of a signal names the script's path, and wraps
        // onto more rows the longer the build folder's path is.
        std::size_t after = 3;
        if (row.signal != 0)
            for (after = 0; after < shown.size() && !shown[after].empty();) ++after;
        for (std::size_t i = after; i < shown.size(); ++i) EXPECT_EQ(shown[i], "") << "row " << i + 1;
    }
}

TEST(Exits, TheShellPromptFollowsTheClosingTextWithOrWithoutAnAlternateScreen) {
    // TERM=linux has no alternate screen: the game's own screen stays, and
    // the prompt must not land on its bottom row.
    for (const char* term : {"xterm-256color", "linux"}) {
        SCOPED_TRACE(term);
        ScratchFolder scratch;
        GameLaunch launch;
        launch.term = term;
        launch.after = "printf 'PROMPT$ '";
        TmuxSession pane(80, 25, launchScript(launch, scratch));
        reachCarSelection(pane, scratch);
        pane.sendKeys({"Escape"});
        ASSERT_TRUE(waitUntil([&] { return !scratch.read("status").empty(); }));
        const std::vector<std::string> shown = pane.rows();
        ASSERT_EQ(shown.size(), 25U);
        EXPECT_EQ(shown[0], "Look at that loser crawl to die... I'm sorry people, but that's the end of");
        EXPECT_EQ(shown[2], "be proud of!");
        // The closing text ends with an empty line.
        EXPECT_EQ(shown[3], "");
        EXPECT_EQ(shown[4], "PROMPT$");
        for (std::size_t i = 5; i < shown.size(); ++i) EXPECT_EQ(shown[i], "") << "row " << i + 1;
        EXPECT_EQ(scratch.read("stty.after"), scratch.read("stty.before"));
    }
}

TEST(Exits, CtrlZSuspendsWithTheTerminalRestoredAndFgRedrawsTheScreen) {
    ScratchFolder scratch;
    // An interactive shell, for job control.
    TmuxSession pane(80, 25, "env -u PROMPT_COMMAND PS1='$ ' bash --norc --noprofile -i");
    ASSERT_TRUE(pane.waitForText("$"));
    const std::string binary = DRAVENIX_BINARY;
    pane.sendKeys({"cd '" + scratch.path().string() + "' && stty -g > stty.before && TERM=xterm-256color LC_ALL=C.UTF-8 '" +
                       binary + "'",
                   "Enter"});
    ASSERT_TRUE(pane.waitForText("Press any key to begin"));
    pane.sendKeys({"x"});
    ASSERT_TRUE(pane.waitForText(kCarSelection));
    const std::vector<std::string> before = pane.rows();

    pane.sendKeys({"C-z"});
    ASSERT_TRUE(pane.waitForText("Stopped"));
    pane.sendKeys({"stty -g > stty.suspended", "Enter"});
    ASSERT_TRUE(waitUntil([&] { return !scratch.read("stty.suspended").empty(); }));
    EXPECT_EQ(scratch.read("stty.suspended"), scratch.read("stty.before"));
    EXPECT_EQ(pane.query("#{alternate_on} #{cursor_flag}"), "0 1");

    pane.sendKeys({"fg", "Enter"});
    ASSERT_TRUE(waitUntil([&] { return pane.rows() == before; }));
    // One key after the resume is taken exactly once: T shows the tips and
    // the A after it only leaves them. Had the T come twice, it would have
    // left the tips itself and the A would switch auto advance off; the 2
    // shows that all have been taken.
    pane.sendKeys({"t", "a", "2"});
    ASSERT_TRUE(pane.waitForText("Rako     - Car Status"));
    EXPECT_TRUE(pane.screenContains("(A) - Auto Advance is ON"));
    pane.sendKeys({"Escape"});
    ASSERT_TRUE(pane.waitForText("be proud of!"));
    pane.sendKeys({"stty -g > stty.after", "Enter"});
    ASSERT_TRUE(waitUntil([&] { return !scratch.read("stty.after").empty(); }));
    EXPECT_EQ(scratch.read("stty.after"), scratch.read("stty.before"));
}

}  // namespace
}  // namespace dravenix::e2e
