/*
 * Checks the helpers that centre or right-align text, draw a random integer, fill a run with noise
 * and write a number as digits. They work through a console, apart from numberText, so the tests
 * read results back from the screen and the draw counters. Where an exact outcome matters,
 * scripted units replace the generator, and unitFor supplies the unit that makes randomInt return
 * a wanted value.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/memory_console.h"
#include "console/text_helpers.h"

namespace dravenix {
namespace {

TEST(PrintCentred, StartColumnRoundsHalfToEven) {
    struct Case { int length; int column; };
    // The column is 41 minus half the length, with halves going to the even number: length 1 gives
    // 40.5 and length 3 gives 39.5, and both start in column 40.
    const Case cases[] = {
        {0, 41}, {1, 40}, {3, 40}, {5, 38}, {22, 30}, {23, 30}, {25, 28},
        {27, 28}, {49, 16}, {52, 15}, {79, 2}, {80, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        MemoryConsole console;
        console.moveCursor(9, 5);
        const std::string text(static_cast<std::size_t>(c.length), '#');
        printCentred(console, text);
        EXPECT_EQ(console.screen().cursorRow(), 9);
        const std::string row = console.rowText(9);
        if (c.length == 0) {
            // Empty text prints nothing, yet the cursor still moves to the centre.
            EXPECT_EQ(console.screen().cursorColumn(), 41);
            EXPECT_EQ(row, std::string(80, ' '));
        } else {
            EXPECT_EQ(static_cast<int>(row.find('#')) + 1, c.column);
            EXPECT_EQ(row.rfind('#') - row.find('#') + 1, text.size());
        }
    }
}

TEST(PrintRightAligned, EndsInColumnEightyAndWaits) {
    MemoryConsole console;
    console.moveCursor(1, 3);
    printRightAligned(console, "Harbor Raceline ");
    // The text has 16 characters, its trailing space included, so it starts in column 80 - 16 + 1
    // = 65.
    EXPECT_EQ(console.textAt(1, 65, 80), "Harbor Raceline ");
    EXPECT_TRUE(console.screen().waitingAfterLastColumn());
    EXPECT_EQ(console.screen().cursorRow(), 1);
}

TEST(RandomInt, StaysInBoundsAndReachesEveryValue) {
    MemoryConsole console(12345);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = randomInt(console, 0, 4);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 4);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 5u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(randomInt(console, 1, 1), 1);
}

TEST(RandomInt, ExtremeUnitsMapToTheEnds) {
    MemoryConsole console;
    // There are 222 values from 33 to 254, and 0.99999994 times 222 stays just under 222, so the
    // top draw gives 254 and not 255.
    console.scriptRandom({0.0, 0.99999994, MemoryConsole::unitFor(37, 1, 100)});
    EXPECT_EQ(randomInt(console, 33, 254), 33);
    EXPECT_EQ(randomInt(console, 33, 254), 254);
    EXPECT_EQ(randomInt(console, 1, 100), 37);
}

TEST(DrawNoise, FillsTheRunOnBlueWithPrintableGlyphs) {
    MemoryConsole console(7);
    console.moveCursor(1, 1);
    // The column comes before the row here, the reverse of moveCursor. Twenty cells from column 9
    // end at 28, and two draws a cell make the 40 counted below.
    drawNoise(console, 9, 18, 20);
    for (int column = 9; column <= 28; ++column) {
        SCOPED_TRACE(column);
        const Cell& cell = console.screen().cell(18, column);
        EXPECT_GE(cell.glyph, 33);
        EXPECT_LE(cell.glyph, 254);
        EXPECT_EQ(cell.background, 1);
    }
    EXPECT_EQ(console.screen().cell(18, 29).glyph, ' ');
    EXPECT_EQ(console.screen().cell(18, 8).glyph, ' ');
    EXPECT_EQ(console.randomDraws(), 40);
    EXPECT_EQ(console.decorationDraws(), 0) << "noise is drawn once a pass, from the rules' stream";
}

TEST(DrawNoise, DrawsColourBeforeGlyph) {
    MemoryConsole console;
    // The order of the two units matters: were the glyph drawn first, it would take the unit meant
    // for colour 13. Changing the order would also change every seeded game that draws noise.
    console.scriptRandom({MemoryConsole::unitFor(13, 0, 15), MemoryConsole::unitFor(65, 33, 254)});
    drawNoise(console, 3, 2, 1);
    const Cell& cell = console.screen().cell(2, 3);
    EXPECT_EQ(cell.foreground, 13);
    EXPECT_EQ(cell.glyph, 'A');
}

TEST(DrawNoise, NonPositiveCountDrawsNothing) {
    // A count of zero or less must use up no random draws either, or the draws after it would
    // shift.
    MemoryConsole console;
    drawNoise(console, 9, 18, 0);
    drawNoise(console, 9, 18, -3);
    EXPECT_EQ(console.randomDraws(), 0);
    EXPECT_EQ(console.rowText(18), std::string(80, ' '));
}

TEST(NumberText, DigitsWithoutSpaces) {
    // Unlike printNumber, this leaves no place for a sign and adds no trailing space.
    EXPECT_EQ(numberText(0), "0");
    EXPECT_EQ(numberText(2500), "2500");
    EXPECT_EQ(numberText(-100), "-100");
    EXPECT_EQ(numberText(-5), "-5");
    EXPECT_EQ(numberText(7), "7");
}

}  // namespace
}  // namespace dravenix
