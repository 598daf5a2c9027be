// The game needs 80x25: smaller terminals get a notice and hold the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal/e2e/tmux_session.h"

namespace dravenix::e2e {
namespace {

const std::string kTitlePrompt = "Press any key to begin";
const std::string kCarSelection = "BEGIN RACE!";

TEST(Sizes, TooSmallShowsANoticeHoldsTheGameAndGoesOnWhenLargeEnough) {
    ScratchFolder scratch;
    TmuxSession pane(60, 20, launchScript({}, scratch));
    ASSERT_TRUE(pane.waitForText("The terminal is too small for Dravenix."));
    EXPECT_TRUE(pane.screenContains("Needed: 80 columns x 25 rows"));
    EXPECT_TRUE(pane.screenContains("Now:    60 columns x 20 rows"));
    EXPECT_TRUE(pane.screenContains("smaller) by 20 columns and 5 rows."));

    // A key typed meanwhile does not reach the game: the title still waits.
    // Had the x been kept, it would leave the title and the A after it would
    // switch auto advance off; the 2 shows that both have been taken.
    pane.sendKeys({"x"});
    pane.resize(80, 25);
    ASSERT_TRUE(pane.waitForText(kTitlePrompt));
    pane.sendKeys({"a", "2"});
    ASSERT_TRUE(pane.waitForText("Rako     - Car Status"));
    EXPECT_TRUE(pane.screenContains("(A) - Auto Advance is ON"));
    pane.sendKeys({"1"});
    ASSERT_TRUE(pane.waitForText("Tarsik   - Car Status"));
    const std::vector<std::string> carSelection = pane.rows();

    // One row short, as many terminals open, then back: exactly as it was.
    pane.resize(80, 24);
    ASSERT_TRUE(pane.waitForText("smaller) by 1 row."));
    EXPECT_TRUE(pane.screenContains("Now:    80 columns x 24 rows"));
    pane.resize(80, 25);
    ASSERT_TRUE(waitUntil([&] { return pane.rows() == carSelection; }));

    // A small window: the notice is wrapped, and every size still reads.
    pane.resize(20, 10);
    ASSERT_TRUE(pane.waitForText("columns and 15 rows."));
    for (const char* line : {"Needed: 80 columns x", "25 rows", "Now:    20 columns x", "10 rows", "smaller) by 60"})
        EXPECT_TRUE(pane.screenContains(line)) << line;
    pane.resize(80, 25);
    ASSERT_TRUE(waitUntil([&] { return pane.rows() == carSelection; }));

    // Larger: the game stays at the top left, the rest blank.
    pane.resize(100, 30);
    ASSERT_TRUE(waitUntil([&] { return pane.rows().size() == 30; }));
    std::vector<std::string> larger = pane.rows();
    EXPECT_EQ(std::vector<std::string>(larger.begin(), larger.begin() + 25), carSelection);
    for (std::size_t row = 25; row < larger.size(); ++row) EXPECT_EQ(larger[row], "");

    pane.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntil([&] { return scratch.read("status") == "0\n"; }));
    EXPECT_EQ(scratch.read("stty.after"), scratch.read("stty.before"));
}

TEST(Sizes, ResizeStormNeitherCrashesNorGarbles) {
    ScratchFolder scratch;
    TmuxSession pane(80, 25, launchScript({}, scratch));
    ASSERT_TRUE(pane.waitForText(kTitlePrompt));
    pane.sendKeys({"x"});
    ASSERT_TRUE(pane.waitForText(kCarSelection));
    const std::vector<std::string> carSelection = pane.rows();
    const std::vector<std::pair<int, int>> sizes{{40, 10}, {120, 40}, {79, 25}, {80, 25}, {20, 5},
                                                 {81, 26}, {80, 24}, {200, 60}, {1, 1}, {80, 25}};
    for (int round = 0; round < 3; ++round)
        for (const auto& [columns, rows] : sizes) pane.resize(columns, rows);
    ASSERT_TRUE(waitUntil([&] { return pane.rows() == carSelection; }));
    EXPECT_TRUE(scratch.read("status").empty());
}

}  // namespace
}  // namespace dravenix::e2e
