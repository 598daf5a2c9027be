// A race on the first track in a real pseudo-terminal: the screen as a
// player sees it, a turn with auto advance on and off, and Escape.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/terminal/e2e/tmux_session.h"

namespace dravenix::e2e {
namespace {

std::string repeated(const std::string& glyph, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += glyph;
    return text;
}

std::string row(const TmuxSession& pane, int number) {
    const std::vector<std::string> rows = pane.rows();
    return static_cast<std::size_t>(number) <= rows.size() ? rows[static_cast<std::size_t>(number - 1)] : "";
}

// Columns first..last (from 1) of a UTF-8 row, counted in glyphs; the
// blanks the capture dropped at the end of the row count as spaces.
std::string columns(const std::string& text, int first, int last) {
    std::string out;
    int column = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        ++column;
        if (column >= first && column <= last) out += text.substr(i, length);
        i += length;
    }
    for (++column; column <= last; ++column)
        if (column >= first) out += ' ';
    return out;
}

bool rowStartsWith(const TmuxSession& pane, int number, const std::string& start) {
    return waitUntil([&] { return row(pane, number).rfind(start, 0) == 0; });
}

void expectFreshTrackOneScreen(const TmuxSession& pane) {
    const std::string separator =
        "  ---   ---   ---   ---   ---   ---   ---   ---   ---   ---   ---   ---   ---";
    const std::string border = repeated("=", 15) + "O" + repeated("=", 59) + "O" + repeated("=", 4);
    const std::string block = "\u25A0";
    EXPECT_EQ(row(pane, 2), border);
    EXPECT_EQ(row(pane, 17), border);
    for (int r : {5, 8, 11, 14}) EXPECT_EQ(row(pane, r), separator) << "row " << r;
    // The start line stands in the fourth window column of every lane but the
    // player's, where the car covers it. (The first three columns show the
    // end of the loop, where symbols may lie.)
    for (int r : {3, 4, 6, 7, 12, 13, 15, 16})
        EXPECT_EQ(columns(row(pane, r), 19, 25), "  \u2584\u2580\u2584  ") << "row " << r;
    EXPECT_EQ(columns(row(pane, 9), 19, 25), " -\\\u2261B\\ ");
    EXPECT_EQ(columns(row(pane, 10), 19, 25), " -/\u2261B/ ");

    EXPECT_EQ(row(pane, 18), "ARMOUR [" + repeated(block, 10) + "]" + std::string(34, ' ') + "ENEMY IN FRONT [" +
                                 repeated(block, 10) + "]");
    EXPECT_EQ(row(pane, 19), "SPEED  [" + repeated(block, 2) + std::string(14, ' ') + repeated("\u00B7", 8) + "]" +
                                 std::string(20, ' ') + "GUNS [  (  )  (\u2191\u2191)  (  )  ]");
    EXPECT_EQ(row(pane, 20), "ENERGY [" + repeated(block, 30) + "]          MISSILES [  ----  ----  ----  ]");
    EXPECT_EQ(row(pane, 21), "LAP    [ -1-         ]   LEFT [\u25BA\u25BA\u25BA\u25BA]              SHIELDS [" +
                                 std::string(20, ' ') + "]");
    EXPECT_EQ(row(pane, 22), "   Lane Up \u2500\u2500\\ [ ] \u2191 [8] \u2191 [9] /\u2500\u2500 Lane Up" +
                                 std::string(20, ' ') + "Fire Guns = [G]");
    EXPECT_EQ(row(pane, 23).rfind("Decelerate \u2500\u2500\u2500 [ ] < [5] > [6] \u2500\u2500\u2500 Accelerate" +
                                      std::string(12, ' ') + "Gun Hit Chance = ",
                                  0),
              0u)
        << row(pane, 23);
    EXPECT_EQ(row(pane, 24), " Lane Down \u2500\u2500/ [ ] \u2193 [2] \u2193 [3] \\\u2500\u2500 Lane Down");
    EXPECT_EQ(row(pane, 25), "ENTER COMMAND >");
}

// From the title to the first command prompt of track 1, with auto advance
// switched off first when asked.
void startRace(const TmuxSession& pane, bool autoAdvanceOff) {
    ASSERT_TRUE(pane.waitForText("Press any key to begin"));
    pane.sendKeys({"x"});
    ASSERT_TRUE(pane.waitForText("(A) - Auto Advance is ON"));
    if (autoAdvanceOff) {
        pane.sendKeys({"a"});
        ASSERT_TRUE(pane.waitForText("(A) - Auto Advance is OFF"));
    }
    pane.sendKeys({"0"});
    ASSERT_TRUE(rowStartsWith(pane, 25, "ENTER COMMAND >"));
}

const std::string kMoving = "Moving cars... Press Spacebar to Advance...";
const std::string kComplete = "Movement Complete! Press Spacebar to Advance...";

TEST(Race, TrackOneReadsRightAndATurnAdvancesByItself) {
    ScratchFolder scratch;
    TmuxSession pane(80, 25, launchScript({}, scratch));
    ASSERT_NO_FATAL_FAILURE(startRace(pane, false));
    expectFreshTrackOneScreen(pane);

    // The first step's "Moving cars..." goes by itself; the turn's end waits.
    pane.sendKeys({"6"});
    ASSERT_TRUE(rowStartsWith(pane, 22, kComplete)) << row(pane, 22);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(row(pane, 22), kComplete);
    pane.sendKeys({"Space"});
    ASSERT_TRUE(rowStartsWith(pane, 25, "ENTER COMMAND >"));
    EXPECT_NE(row(pane, 19).find("SPEED  [" + repeated("\u25A0", 4) + " "), std::string::npos) << row(pane, 19);

    pane.sendKeys({"Escape"});
    ASSERT_TRUE(pane.waitForText("be proud of!"));
    EXPECT_EQ(row(pane, 1), "Look at that loser crawl to die... I'm sorry people, but that's the end of");
    ASSERT_TRUE(waitUntil([&] { return scratch.read("status") == "0\n"; })) << scratch.read("status");
}

TEST(Race, TheKeypadInApplicationModeSteersAndAltKeysDoNotQuit) {
    ScratchFolder scratch;
    TmuxSession pane(80, 25, launchScript({}, scratch));
    ASSERT_NO_FATAL_FAILURE(startRace(pane, false));

    // Alt+Up as several terminals send it, and Alt+Escape: no command, and
    // not Escape either, or the keypad 6 after them (ESC O v, which
    // accelerates as 6 does) would find the game gone or in mid-turn.
    pane.sendBytes("\x1b\x1b[A");
    pane.sendBytes("\x1b\x1b");
    pane.sendBytes("\x1bOv");
    ASSERT_TRUE(rowStartsWith(pane, 22, kComplete)) << row(pane, 22);
    EXPECT_EQ(scratch.read("status"), "");
    pane.sendKeys({"Space"});
    ASSERT_TRUE(rowStartsWith(pane, 25, "ENTER COMMAND >"));
    EXPECT_NE(row(pane, 19).find("SPEED  [" + repeated("\u25A0", 4) + " "), std::string::npos) << row(pane, 19);

    pane.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntil([&] { return scratch.read("status") == "0\n"; })) << scratch.read("status");
}

TEST(Race, WithAutoAdvanceOffEveryStepWaitsForTheSpaceBar) {
    ScratchFolder scratch;
    TmuxSession pane(80, 25, launchScript({}, scratch));
    ASSERT_NO_FATAL_FAILURE(startRace(pane, true));

    pane.sendKeys({"6"});
    ASSERT_TRUE(rowStartsWith(pane, 22, kMoving)) << row(pane, 22);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(row(pane, 22), kMoving);
    // Any other key is thrown away: had one of them advanced, the space
    // bar after them would end the turn instead of showing its end.
    pane.sendKeys({"x", "5", "Space"});
    ASSERT_TRUE(rowStartsWith(pane, 22, kComplete)) << row(pane, 22);
    EXPECT_NE(row(pane, 25), "ENTER COMMAND >");
    pane.sendKeys({"Space"});
    ASSERT_TRUE(rowStartsWith(pane, 25, "ENTER COMMAND >"));

    pane.sendKeys({"Escape"});
    ASSERT_TRUE(pane.waitForText("be proud of!"));
}

}  // namespace
}  // namespace dravenix::e2e
