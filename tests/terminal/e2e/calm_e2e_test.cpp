// Calm blinking in the terminal, asked for by --calm or DRAVENIX_CALM: the
// title's prompt changes colour a few times a second, and otherwise at
// nearly every look.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/terminal/e2e/tmux_session.h"

namespace dravenix::e2e {
namespace {

struct Blinks {
    int looks = 0;
    int changes = 0;
    double seconds = 0;
};

// Looks at the colour of the title's prompt for two seconds, and at least
// 40 times.
Blinks watchThePrompt(const TmuxSession& pane) {
    Blinks blinks;
    std::string last;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        blinks.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (blinks.seconds >= 2.0 && blinks.looks >= 40) break;
        const auto rows = styledRows(pane.rowsWithColours());
        if (rows.size() < 25 || rows[24].size() < 30) continue;
        const StyledCell& cell = rows[24][29];  // the P of "Press any key to begin"
        const std::string colour = std::to_string(cell.foreground) + (cell.bold ? "b" : "");
        if (blinks.looks > 0 && colour != last) ++blinks.changes;
        last = colour;
        ++blinks.looks;
    }
    return blinks;
}

TEST(Calm, TheOptionOrTheVariableMakesThePromptBlinkCalmly) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        const char* variable;  // DRAVENIX_CALM, or null for none
        bool calm;
    };
    const std::vector<Row> rows{
        {"--calm", {"--calm"}, nullptr, true},
        {"DRAVENIX_CALM=1", {}, "1", true},
        {"DRAVENIX_CALM=0", {}, "0", false},
        {"DRAVENIX_CALM empty", {}, "", false},
        {"neither", {}, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchFolder scratch;
        GameLaunch launch;
        launch.arguments = row.arguments;
        launch.prelude = row.variable == nullptr ? "unset DRAVENIX_CALM" : std::string("export DRAVENIX_CALM=") + row.variable;
        TmuxSession pane(80, 25, launchScript(launch, scratch));
        ASSERT_TRUE(pane.waitForText("Press any key to begin"));
        const Blinks blinks = watchThePrompt(pane);
        SCOPED_TRACE(std::to_string(blinks.changes) + " changes in " + std::to_string(blinks.looks) + " looks over " +
                     std::to_string(blinks.seconds) + " s");
        // Calm: three a second, and one more at each end of the watch.
        // Otherwise a new colour, one of 15, at every poll (some 30 a
        // second) or at every look, whichever comes less often; twice the
        // calm rate at the least.
        const double calmMost = 3.0 * blinks.seconds + 2;
        if (row.calm)
            EXPECT_LE(blinks.changes, calmMost);
        else
            EXPECT_GE(blinks.changes, 2 * calmMost);
        pane.sendKeys({"x"});
        ASSERT_TRUE(pane.waitForText("BEGIN RACE!"));
        pane.sendKeys({"Escape"});
        ASSERT_TRUE(waitUntil([&] { return scratch.read("status") == "0\n"; }));
    }
}

}  // namespace
}  // namespace dravenix::e2e
