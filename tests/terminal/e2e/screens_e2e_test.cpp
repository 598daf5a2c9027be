// The real binary in an 80x25 pseudo-terminal: what a player sees.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal/e2e/tmux_session.h"

namespace dravenix::e2e {
namespace {

const std::string kCarSelection = "BEGIN RACE!";
const std::string kCommandPrompt = "ENTER COMMAND >";

StyledCell cellAt(const std::vector<std::vector<StyledCell>>& rows, int row, int column) {
    const auto r = static_cast<std::size_t>(row - 1);
    const auto c = static_cast<std::size_t>(column - 1);
    if (r >= rows.size() || c >= rows[r].size()) return {};
    return rows[r][c];
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(Screens, TitleCarSelectionRaceAndClosingTextReadRight) {
    ScratchFolder scratch;
    TmuxSession pane(80, 25, launchScript({}, scratch));

    ASSERT_TRUE(pane.waitForText("Press any key to begin"));
    std::vector<std::string> rows = pane.rows();
    ASSERT_EQ(rows.size(), 25U);
    EXPECT_EQ(rows[0], std::string(15, ' ') + "Orvandelquist Presents - A Text Mode Remake of...");
    EXPECT_TRUE(startsWith(rows[2], "═══════════ █")) << rows[2];
    EXPECT_EQ(rows[2].substr(rows[2].size() - 34), " ═══════════") << rows[2];
    EXPECT_EQ(rows[22], "a programming challenge.");
    EXPECT_EQ(rows[24], std::string(29, ' ') + "Press any key to begin");
    EXPECT_EQ(cellAt(styledRows(pane.rowsWithColours()), 1, 16).foreground, 10);  // light green

    pane.sendKeys({"x"});
    ASSERT_TRUE(pane.waitForText(kCarSelection));
    rows = pane.rows();
    EXPECT_TRUE(startsWith(rows[0], " Enforcer's Score = 0 ")) << rows[0];
    EXPECT_EQ(rows[3], std::string(14, ' ') + "It's time to choose your Dravenix machine, Enforcer!");
    EXPECT_TRUE(startsWith(rows[9], "          (4) ???")) << rows[9];

    pane.sendKeys({"0"});
    ASSERT_TRUE(pane.waitForText(kCommandPrompt));
    rows = pane.rows();
    EXPECT_TRUE(startsWith(rows[17], "ARMOUR [■■■■■■■■■■]")) << rows[17];
    EXPECT_NE(rows[20].find("LEFT [►►►►]"), std::string::npos) << rows[20];
    EXPECT_TRUE(startsWith(rows[24], kCommandPrompt)) << rows[24];

    // A cursor key in both forms is no command, and not Escape either.
    pane.sendKeys({"Up"});
    pane.sendBytes("\x1bOA\x1b[1;5A");
    pane.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntil([&] { return scratch.read("status") == "0\n"; }));
    rows = pane.rows();
    EXPECT_EQ(rows[0], "Look at that loser crawl to die... I'm sorry people, but that's the end of");
    EXPECT_EQ(rows[1], "the show. Tune in next time to Dravenix when we'll have a REAL Enforcer we can");
    EXPECT_EQ(rows[2], "be proud of!");
    EXPECT_EQ(scratch.read("stty.after"), scratch.read("stty.before"));
    EXPECT_EQ(pane.query("#{alternate_on} #{cursor_flag}"), "0 1");
}

TEST(Screens, ColoursKeepRedAndBlueApartAtEveryDepth) {
    struct Row {
        const char* term;
        int foreground;  // of the header bar's text, then the highlighted car
        int background;
        bool bold;
        bool reverse;
        int highlightBackground;
    };
    const std::vector<Row> rows{
        {"xterm-256color", 11, 4, false, false, 1},
        {"xterm", 3, 4, true, false, 1},
        {"xterm-mono", -1, -1, true, true, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.term);
        ScratchFolder scratch;
        GameLaunch launch;
        launch.term = row.term;
        TmuxSession pane(80, 25, launchScript(launch, scratch));
        ASSERT_TRUE(pane.waitForText("Press any key to begin"));
        pane.sendKeys({"x"});
        ASSERT_TRUE(pane.waitForText(kCarSelection));
        const auto cells = styledRows(pane.rowsWithColours());
        const StyledCell header = cellAt(cells, 1, 2);  // "E" of Enforcer
        EXPECT_EQ(header.glyph, "E");
        EXPECT_EQ(header.foreground, row.foreground);
        EXPECT_EQ(header.background, row.background);
        EXPECT_EQ(header.bold, row.bold);
        EXPECT_EQ(header.reverse, row.reverse);
        const StyledCell highlight = cellAt(cells, 7, 11);  // "(" of the selected car
        EXPECT_EQ(highlight.glyph, "(");
        EXPECT_EQ(highlight.background, row.highlightBackground);
        EXPECT_EQ(highlight.reverse, row.reverse);
        // Without colours, the car list still reads.
        EXPECT_NE(pane.rows()[6].find("(1) Tarsik"), std::string::npos);
    }
}

TEST(Screens, NoRawGlyphBytesReachTheTerminal) {
    struct Row {
        const char* lang;
        bool asciiOnly;
    };
    // UTF-8: glyphs 16, 17, 24 and 25 must not go out as the control bytes
    // they are (24 would cancel an escape sequence). Otherwise: no byte above
    // 127 at all.
    for (const Row& row : std::vector<Row>{{"C.UTF-8", false}, {"C", true}}) {
        SCOPED_TRACE(row.lang);
        ScratchFolder scratch;
        GameLaunch launch;
        launch.lang = row.lang;
        launch.waitForGo = true;
        TmuxSession pane(80, 25, launchScript(launch, scratch));
        pane.recordOutput(scratch / "output");
        scratch.write("go", "");
        ASSERT_TRUE(pane.waitForText("Press any key to begin"));
        pane.sendKeys({"x"});
        ASSERT_TRUE(pane.waitForText(kCarSelection));
        pane.sendKeys({"0"});
        ASSERT_TRUE(pane.waitForText(kCommandPrompt));
        EXPECT_TRUE(pane.screenContains(row.asciiOnly ? "LEFT [>>>>]" : "LEFT [►►►►]"));
        pane.sendKeys({"Escape"});
        ASSERT_TRUE(waitUntil([&] { return !scratch.read("status").empty(); }));

        const std::string output = scratch.read("output");
        ASSERT_FALSE(output.empty());
        for (const unsigned char byte : std::string("\x10\x11\x18\x19", 4))
            EXPECT_EQ(output.find(static_cast<char>(byte)), std::string::npos) << int{byte};
        if (row.asciiOnly) {
            for (const char byte : output) ASSERT_LT(static_cast<unsigned char>(byte), 128U);
        }
    }
}

TEST(Screens, OnlyChangedCellsGoToTheTerminal) {
    // How many bytes a second the blinking prompts send is for
    // scripts/measure_terminal.py to report; here, what one change sends.
    ScratchFolder scratch;
    TmuxSession pane(80, 25, launchScript({}, scratch));
    ASSERT_TRUE(pane.waitForText("Press any key to begin"));
    pane.sendKeys({"x"});
    ASSERT_TRUE(pane.waitForText(kCarSelection));

    // A car that is not selectable yet redraws the whole screen unchanged:
    // nothing needs sending. Selecting another car sends its changes only,
    // far less than a screen. The tips after them show that all three have
    // been taken; their first line is what no screen before has.
    pane.recordOutput(scratch / "output");
    pane.sendKeys({"5", "5", "5", "5", "5", "2", "t"});
    ASSERT_TRUE(pane.waitForText("Tips for New Enforcers!"));
    const std::string firstTip = "Your natural top speed";
    ASSERT_TRUE(waitUntil([&] { return scratch.read("output").find(firstTip) != std::string::npos; }));
    // All before the tips' title was for the 5s and the 2 (some 200 bytes;
    // the car selection redrawn whole is some 1,500).
    EXPECT_LT(scratch.read("output").find("Tips for New Enforcers!"), 1000U);
}

}  // namespace
}  // namespace dravenix::e2e
