// The mirror leaves the other console showing exactly what the console holds.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/memory_console.h"
#include "journal/screen_mirror.h"

namespace dravenix::journal {
namespace {

// The cell check is an ASSERT, which on a mismatch returns from this helper alone, so a caller
// that loops has to ask HasFatalFailure itself.
void expectSameScreen(const ScreenBuffer& expected, const ScreenBuffer& actual) {
    for (int row = 1; row <= kScreenRows; ++row)
        for (int column = 1; column <= kScreenColumns; ++column)
            ASSERT_EQ(actual.cell(row, column), expected.cell(row, column)) << "row " << row << " column " << column;
    EXPECT_EQ(actual.cursorRow(), expected.cursorRow());
    EXPECT_EQ(actual.cursorColumn(), expected.cursorColumn());
    EXPECT_EQ(actual.waitingAfterLastColumn(), expected.waitingAfterLastColumn());
    EXPECT_EQ(actual.foreground(), expected.foreground());
    EXPECT_EQ(actual.background(), expected.background());
    // Compared as a count, so the mirror has to repeat each clear, even one that changes no cell.
    EXPECT_EQ(actual.clears(), expected.clears());
}

TEST(ScreenMirror, CopiesCellsCursorColoursAndClears) {
    MemoryConsole game;
    MemoryConsole shown;
    ScreenMirror mirror;
    game.setColour(14, 1);
    game.clearScreen();
    game.moveCursor(3, 78);
    game.printText("\x10\x11\xdb");  // ends in column 80, so the cursor waits
    // Nothing is printed between this and the update, so no cell carries the new foreground; the
    // mirror has to copy the current colour apart from the cells.
    game.setColour(9);
    mirror.update(game.screen(), shown);
    expectSameScreen(game.screen(), shown.screen());
    EXPECT_TRUE(shown.screen().waitingAfterLastColumn());

    // The waiting cursor sends the next glyph to the next row in both.
    game.printText("x");
    shown.printText("x");
    expectSameScreen(game.screen(), shown.screen());

    game.setColour(7, 0);
    // Two clears in a row leave the same cells as one; the clear count alone tells them apart.
    game.clearScreen();
    game.clearScreen();
    game.moveCursor(25, 1);
    game.printText("Press any key");
    mirror.update(game.screen(), shown);
    expectSameScreen(game.screen(), shown.screen());
}

TEST(ScreenMirror, KeepsUpWithRandomDrawing) {
    const unsigned seed = 20261221;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    MemoryConsole game;
    MemoryConsole shown;
    ScreenMirror mirror;
    for (int update = 0; update < 300; ++update) {
        // The count is drawn once, at the start of the loop; a draw of 0 tests an update with
        // nothing new to copy.
        for (int step = pick(0, 12); step > 0; --step) {
            switch (pick(0, 5)) {
                case 0: game.clearScreen(); break;
                case 1: game.setColour(pick(0, 15), pick(0, 15)); break;
                case 2: game.setColour(pick(0, 15)); break;
                case 3: game.moveCursor(pick(1, 25), pick(1, 80)); break;
                // Starting near the right edge makes the text likely to pass it: from column 70,
                // eleven glyphs reach column 80 and a twelfth has to wrap.
                case 4: game.moveCursor(std::nullopt, pick(70, 80)); break;
                default: {
                    std::string text(static_cast<std::size_t>(pick(1, 30)), ' ');
                    for (char& ch : text) ch = static_cast<char>(pick(1, 255));
                    game.printText(text);
                }
            }
        }
        mirror.update(game.screen(), shown);
        expectSameScreen(game.screen(), shown.screen());
        // Stops at the first differing cell, since later updates would start from screens that
        // already disagree.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace dravenix::journal
