/*
 * Checks how an 80 by 25 screen moves its cursor, wraps, colours cells and prints numbers. Rows
 * and columns count from 1, while the strings from rowText are indexed from 0. A glyph in column
 * 80 leaves the cursor waiting there: the next glyph goes to the following row, but a line break
 * or a move ends the wait without an extra row.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/memory_console.h"

namespace dravenix {
namespace {

TEST(CursorRules, EightyGlyphLineTakesOneRow) {
    MemoryConsole console;
    console.moveCursor(3, 1);
    // The 80 glyphs fill row 3 and the line break then goes to row 4; wrapping as soon as column
    // 80 was filled would have ended on row 5.
    console.printLine(std::string(80, 'x'));
    EXPECT_EQ(console.screen().cursorRow(), 4);
    EXPECT_EQ(console.screen().cursorColumn(), 1);
    console.printText("y");
    EXPECT_EQ(console.rowText(4)[0], 'y');
    EXPECT_EQ(console.screen().wrappedGlyphs(), 0);
}

TEST(CursorRules, MoveEndsTheWaitAfterColumnEighty) {
    MemoryConsole console;
    console.printText(std::string(80, ' '));
    EXPECT_TRUE(console.screen().waitingAfterLastColumn());
    // Had the wait outlived this move, the "a" would land at the start of a following row and not
    // in row 1.
    console.moveCursor(1, 1);
    EXPECT_FALSE(console.screen().waitingAfterLastColumn());
    console.printText("a");
    EXPECT_EQ(console.rowText(1)[0], 'a');
    EXPECT_EQ(console.rowText(2), std::string(80, ' '));
}

TEST(CursorRules, GlyphAfterColumnEightyGoesToNextRow) {
    MemoryConsole console;
    // From column 79, "a" and "b" take the last two cells and "c" opens row 6, leaving the cursor
    // in column 2 with one wrap counted.
    console.moveCursor(5, 79);
    console.printText("abc");
    EXPECT_EQ(console.textAt(5, 79, 80), "ab");
    EXPECT_EQ(console.rowText(6)[0], 'c');
    EXPECT_EQ(console.screen().cursorRow(), 6);
    EXPECT_EQ(console.screen().cursorColumn(), 2);
    EXPECT_EQ(console.screen().wrappedGlyphs(), 1);
}

TEST(CursorRules, LineBreakAndMoveKeepingRowOrColumn) {
    MemoryConsole console;
    console.moveCursor(7, 20);
    console.printLine("ab");
    EXPECT_EQ(console.screen().cursorRow(), 8);
    EXPECT_EQ(console.screen().cursorColumn(), 1);
    console.moveCursor(std::nullopt, 30);
    EXPECT_EQ(console.screen().cursorRow(), 8);
    EXPECT_EQ(console.screen().cursorColumn(), 30);
    console.moveCursor(12, std::nullopt);
    EXPECT_EQ(console.screen().cursorRow(), 12);
    EXPECT_EQ(console.screen().cursorColumn(), 30);
}

TEST(CursorRules, NothingIsWrittenBelowTheLastRow) {
    MemoryConsole console;
    console.moveCursor(25, 80);
    // The "b" has no row to wrap to, so it is dropped and counted. The screen does not scroll
    // either, which would have carried the "a" up a row.
    console.printText("ab");
    EXPECT_EQ(console.textAt(25, 80, 80), "a");
    EXPECT_EQ(console.screen().droppedOutput(), 1);
}

TEST(Colours, ForegroundAloneKeepsTheBackground) {
    MemoryConsole console;
    console.setColour(14, 1);
    console.setColour(12);
    console.moveCursor(2, 2);
    console.printText("x");
    const Cell& cell = console.screen().cell(2, 2);
    EXPECT_EQ(cell.foreground, 12);
    EXPECT_EQ(cell.background, 1);
}

TEST(Colours, ClearUsesTheCurrentBackgroundAndHomesTheCursor) {
    MemoryConsole console;
    console.moveCursor(10, 10);
    console.printText("q");
    console.setColour(15, 4);
    console.clearScreen();
    EXPECT_EQ(console.screen().cell(10, 10).glyph, ' ');
    // This cell was never printed to, so its background can only come from the clear.
    EXPECT_EQ(console.screen().cell(25, 80).background, 4);
    EXPECT_EQ(console.screen().cursorRow(), 1);
    EXPECT_EQ(console.screen().cursorColumn(), 1);
}

TEST(PrintNumber, SignPlaceDigitsAndTrailingSpace) {
    struct Case { int number; std::string cells; };
    // A number that is not negative gets a space where the minus sign would stand. The lowest int
    // is written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {0, " 0 "}, {7, " 7 "}, {-12, "-12 "}, {20000, " 20000 "},
        {2147483647, " 2147483647 "}, {-2147483647 - 1, "-2147483648 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        MemoryConsole console;
        console.moveCursor(1, 1);
        console.printNumber(c.number);
        EXPECT_EQ(console.textAt(1, 1, static_cast<int>(c.cells.size())), c.cells);
        EXPECT_EQ(console.screen().cursorColumn(), static_cast<int>(c.cells.size()) + 1);
    }
}

TEST(Glyphs, ControlBytesAreStoredAsGlyphsNotActedOn) {
    MemoryConsole console;
    console.moveCursor(4, 1);
    // These are bytes 16, 17, 24 and 25, shown as arrows; each takes one cell, so the cursor ends
    // in column 5.
    console.printText("\x10\x11\x18\x19");
    EXPECT_EQ(console.textAt(4, 1, 4), "\x10\x11\x18\x19");
    EXPECT_EQ(console.screen().cursorColumn(), 5);
}

}  // namespace
}  // namespace dravenix
