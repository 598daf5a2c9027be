// Without a usable terminal the game refuses at once: status 1, one line on
// standard error, and nothing written anywhere else.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal/e2e/tmux_session.h"

namespace dravenix::e2e {
namespace {

TEST(Refusals, NoUsableTerminalMeansOneLineAndStatusOne) {
    struct Row {
        const char* name;
        std::string term;
        std::string redirects;
        std::string reason;
    };
    const std::vector<Row> rows{
        {"standard output to a file", "xterm-256color", "> out 2> err", "standard output is not a terminal"},
        {"standard input from a file", "xterm-256color", "< /dev/null 2> err", "standard input is not a terminal"},
        {"TERM=dumb", "dumb", "2> err", "cannot move the cursor"},
        {"TERM unset", "", "2> err", "TERM is not set"},
        {"TERM unknown", "no-such-terminal", "2> err", "unknown terminal type"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchFolder scratch;
        GameLaunch launch;
        launch.term = row.term;
        launch.redirects = row.redirects;
        launch.waitForGo = true;
        TmuxSession pane(80, 25, launchScript(launch, scratch));
        pane.recordOutput(scratch / "terminal");
        scratch.write("go", "");
        ASSERT_TRUE(waitUntil([&] { return !scratch.read("status").empty(); }));
        EXPECT_EQ(scratch.read("status"), "1\n");
        const std::string error = scratch.read("err");
        EXPECT_EQ(error.rfind("dravenix: ", 0), 0U) << error;
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_EQ(scratch.read("out"), "");
        // Nothing at all went to the terminal: no escape codes, no text.
        EXPECT_EQ(scratch.read("terminal"), "");
        EXPECT_EQ(scratch.read("stty.after"), scratch.read("stty.before"));
    }
}

TEST(Refusals, NoTerminalAtAllAsInCi) {
    // Standard input from /dev/null, output to a file: what CI gives.
    const CommandResult result = runCommand({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "TERM=xterm-256color", DRAVENIX_BINARY});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "dravenix: standard input is not a terminal\n");
}

}  // namespace
}  // namespace dravenix::e2e
