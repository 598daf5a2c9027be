/*
 * Checks three pieces that stand between the game's PC screen and a real terminal: the colour
 * mapping at 16, 8 and no colours, the notice shown when the window is too small, and the plain
 * text made from a screen's contents. The colour and notice tests are tables: a loop feeds each
 * row to the function and names the row in the trace, so a failure tells which case broke. The
 * notice is checked twice over, by exact lines where the layout matters and as run-together text
 * where wrapping may fall anywhere. The screen text tests instead print into a console held in
 * memory and compare the whole string. No state passes from one test to another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/colour_map.h"
#include "console/memory_console.h"
#include "console/screen_text.h"
#include "terminal/size_notice.h"

namespace dravenix {
namespace {

// PC numbers carry blue in bit 0 and red in bit 2, ANSI numbers the other way round, so the
// mapping swaps those two bits and leaves green and the bright bit alone. Yellow shows it: 14 is
// 1110, which becomes 1011, or 11. Numbers that have both bits or neither, such as 5 and 10, map
// to themselves.
TEST(ColourMap, PcColoursBecomeTheirAnsiNumbers) {
    // PC:                         0  1  2  3  4  5  6  7  8   9   10  11  12 13  14  15
    const std::vector<int> ansi{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        SCOPED_TRACE(pc);
        EXPECT_EQ(ansiColour(pc), ansi[static_cast<std::size_t>(pc)]);
        // Black is 0 in both orders, so the background stays 0 here. Neither flag may be set,
        // because 16 colours can show the bright half without the help of bold.
        const TerminalColour sixteen = terminalColour(pc, 0, ColourDepth::Sixteen);
        EXPECT_EQ(sixteen, (TerminalColour{ansi[static_cast<std::size_t>(pc)], 0, false, false}));
    }
}

// Follows the colour pairs through each depth. Yellow on blue, 14 on 1, is 11 on 4 with 16
// colours; with 8 the foreground loses its bright bit, 11 - 8 = 3, and bold makes up for it;
// without colours only bold and reverse video are left to tell a bar from plain text.
TEST(ColourMap, EachDepthKeepsTheGamesColoursApart) {
    struct Row {
        const char* name;
        int foreground;
        int background;
        ColourDepth depth;
        // Foreground, background, bold and reverse video, in that order.
        TerminalColour expected;
    };
    const std::vector<Row> rows{
        {"header bar, yellow on blue", 14, 1, ColourDepth::Sixteen, {11, 4, false, false}},
        {"highlight, yellow on red", 14, 4, ColourDepth::Sixteen, {11, 1, false, false}},
        {"8 colours: bright through bold", 14, 1, ColourDepth::Eight, {3, 4, true, false}},
        {"8 colours: red background", 15, 4, ColourDepth::Eight, {7, 1, true, false}},
        {"8 colours: dark grey is bold black", 8, 0, ColourDepth::Eight, {0, 0, true, false}},
        {"8 colours: dark colour stays plain", 2, 0, ColourDepth::Eight, {2, 0, false, false}},
        {"no colours: plain text shows", 7, 0, ColourDepth::Monochrome, {7, 0, false, false}},
        {"no colours: black text still shows", 0, 0, ColourDepth::Monochrome, {7, 0, false, false}},
        {"no colours: a bar is reverse video", 14, 1, ColourDepth::Monochrome, {7, 0, true, true}},
        {"no colours: a highlight too", 14, 4, ColourDepth::Monochrome, {7, 0, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(terminalColour(row.foreground, row.background, row.depth), row.expected);
    }
}

// Takes each of the 16 colours once as foreground and once as background at each depth, against a
// fixed partner rather than in all 256 pairs. The partner is chosen so that a flag in the result
// can have only one cause.
TEST(ColourMap, EveryColourAsForegroundAndBackgroundAtEveryDepth) {
    struct Row {
        int pc;
        int ansi;       // with 16 colours
        int eight;      // with 8: the dark colour of the same hue
        bool bright;    // with 8: bold stands in for the bright half
        bool monoBold;  // without colours: the bright ones stand out, dark grey does not
    };
    const std::vector<Row> rows{
        {0, 0, 0, false, false},  {1, 4, 4, false, false},  {2, 2, 2, false, false},   {3, 6, 6, false, false},
        {4, 1, 1, false, false},  {5, 5, 5, false, false},  {6, 3, 3, false, false},   {7, 7, 7, false, false},
        {8, 8, 0, true, false},   {9, 12, 4, true, true},   {10, 10, 2, true, true},   {11, 14, 6, true, true},
        {12, 9, 1, true, true},   {13, 13, 5, true, true},  {14, 11, 3, true, true},   {15, 15, 7, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pc);
        // As the foreground, on red (ANSI 1), which no foreground here is.
        EXPECT_EQ(terminalColour(row.pc, 4, ColourDepth::Sixteen), (TerminalColour{row.ansi, 1, false, false}));
        EXPECT_EQ(terminalColour(row.pc, 4, ColourDepth::Eight), (TerminalColour{row.eight, 1, row.bright, false}));
        // The background has to be black here: any other would switch on reverse video, which the
        // check on the background further down covers.
        EXPECT_EQ(terminalColour(row.pc, 0, ColourDepth::Monochrome), (TerminalColour{7, 0, row.monoBold, false}));
        // As the background, under light green: a bright background is never
        // asked of 8 colours, and only the foreground makes text bold.
        EXPECT_EQ(terminalColour(10, row.pc, ColourDepth::Sixteen), (TerminalColour{10, row.ansi, false, false}));
        // Light green, 10, becomes 2 with bold, so the bold flag is true in each row whatever the
        // background. A bright background just drops to its dark half: 14 is ANSI 11, shown as 3.
        EXPECT_EQ(terminalColour(10, row.pc, ColourDepth::Eight), (TerminalColour{2, row.eight, true, false}));
        // The same backgrounds under dark green. Bold must stay off even for backgrounds 8 to 15,
        // or a bright bar would change the weight of the text on it.
        EXPECT_EQ(terminalColour(2, row.pc, ColourDepth::Eight), (TerminalColour{2, row.eight, false, false}));
        // Reverse video depends on the PC number not being 0, not on the reduced colour. Dark
        // grey, 8, comes down to 0 with 8 colours, yet it still counts as a bar here.
        EXPECT_EQ(terminalColour(2, row.pc, ColourDepth::Monochrome), (TerminalColour{7, 0, false, row.pc != 0}));
    }
}

// The smallest window that fits is exactly 80x25. The advice names only the side that falls short,
// and uses the singular for one: 80x24 lacks "1 row", 60x20 lacks 80 - 60 = 20 columns and 25 - 20
// = 5 rows, and 79x40 says nothing of rows.
TEST(SizeNotice, SaysWhatIsNeededWhatThereIsAndWhatToDo) {
    struct Row {
        int columns;
        int rows;
        bool fits;
        std::string now;
        std::string toDo;
    };
    const std::vector<Row> rows{
        {80, 25, true, "", ""},
        {200, 60, true, "", ""},
        {80, 24, false, "Now:    80 columns x 24 rows", "smaller) by 1 row."},
        {60, 20, false, "Now:    60 columns x 20 rows", "smaller) by 20 columns and 5 rows."},
        {79, 40, false, "Now:    79 columns x 40 rows", "smaller) by 1 column."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.now);
        EXPECT_EQ(terminalFits(row.columns, row.rows), row.fits);
        // Rows that fit have no expected lines; going on would search the notice for empty
        // strings.
        if (row.fits) continue;
        const std::vector<std::string> lines = sizeNotice(row.columns, row.rows);
        // std::find compares whole lines, so each of these texts must stand on a line of its own,
        // with nothing before or after it.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Needed: 80 columns x 25 rows"), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.now), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.toDo), lines.end());
        // Windows of 60 to 80 columns still get lines of at most 40 characters: the notice does
        // not spread out to the full width.
        for (const std::string& line : lines) EXPECT_LE(line.size(), 40U) << line;
    }
}

// Lines as they read: joined by single spaces, or, in a window too narrow
// for whole words, with no spaces at all.
std::string readAs(const std::vector<std::string>& lines, bool words) {
    std::string text;
    for (const std::string& line : lines) {
        for (const char c : line) {
            if (c != ' ') {
                // Runs of spaces shrink to one, so the padded "Now:    79 columns" reads as "Now:
                // 79 columns". Spaces at the very start add nothing.
                text += c;
            } else if (words && !text.empty() && text.back() != ' ') {
                text += ' ';
            }
        }
        // The end of a line counts as a space, which lets a size broken over two lines still be
        // found as one phrase. Blank lines add no second space, and the text may end in one.
        if (words && !text.empty() && text.back() != ' ') text += ' ';
    }
    return text;
}

// Checks what a player can read rather than where the lines break. At 13x7 the notice is too long,
// but both the needed and the present size must come within the first seven rows; at 1x1 no text
// is asked for, only that the lines outnumber the one row.
TEST(SizeNotice, WrapsToTheWindowSoEverySizeStaysReadable) {
    struct Row {
        int columns;
        int rows;
        std::vector<std::string> sizes;  // as they read on the rows shown
        bool roomForAll;  // no more lines than rows
    };
    const std::vector<Row> rows{
        {79, 24, {"Needed: 80 columns x 25 rows", "Now: 79 columns x 24 rows", "by 1 column and 1 row."}, true},
        {40, 12, {"Now: 40 columns x 12 rows", "by 40 columns and 13 rows."}, true},
        {20, 10, {"Needed: 80 columns x 25 rows", "Now: 20 columns x 10 rows", "by 60 columns and 15 rows."}, true},
        {16, 14, {"Now: 16 columns x 14 rows", "by 64 columns and 11 rows."}, true},
        {8, 20, {"Needed: 80 columns x 25 rows", "Now: 8 columns x 20 rows", "by 72 columns and 5 rows."}, true},
        {13, 7, {"Needed: 80 columns x 25 rows", "Now: 13 columns x 7 rows"}, false},
        {5, 40, {"Needed:80columnsx25rows", "Now:5columnsx40rows", "by75columns."}, true},
        {1, 1, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.columns) + "x" + std::to_string(row.rows));
        const std::vector<std::string> lines = sizeNotice(row.columns, row.rows);
        for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(row.columns)) << line;
        // Compared as equals, so the test also fails if a notice expected to overflow suddenly
        // fits.
        EXPECT_EQ(lines.size() <= static_cast<std::size_t>(row.rows), row.roomForAll) << lines.size();
        // Cuts the notice at the bottom of the window, as only these rows would be seen. The
        // minimum keeps the range inside the vector when the notice is shorter than the window.
        const std::vector<std::string> shown(lines.begin(), lines.begin() + std::min<std::ptrdiff_t>(row.rows, std::ssize(lines)));
        // "columns", the longest word of the sizes, has 7 letters.
        const std::string text = readAs(shown, row.columns >= 7);
        for (const std::string& size : row.sizes) EXPECT_NE(text.find(size), std::string::npos) << size << " in " << text;
    }
}

// Pins the exact lines. At 40 columns the full notice has ten; at nine rows both blank lines go
// together, leaving eight, although there would be room for one. Seven rows cost the heading. Six
// cost the two pause lines, which leaves five lines and room for one blank. Four rows cost the
// Ctrl-C line.
TEST(SizeNotice, LeavesOutBlankLinesThenTheLeastNeededOnesRowByRow) {
    const std::string heading = "The terminal is too small for Dravenix.";
    const std::string needed = "Needed: 80 columns x 25 rows";
    // The bracket opened here closes on the next line, "smaller) by ...", which changes with the
    // size and so is written out in each row.
    const std::string make = "Make the window bigger (or the font";
    const std::string paused = "The game is paused; it goes on by itself";
    const std::string fits = "as soon as the window fits.";
    const std::string quits = "Ctrl-C quits.";
    struct Row {
        int columns;
        int rows;
        std::vector<std::string> lines;
    };
    const std::vector<Row> rows{
        // One column or one row short: the whole notice, its blank lines kept.
        {79, 25, {heading, "", needed, "Now:    79 columns x 25 rows", "", make, "smaller) by 1 column.", paused, fits, quits}},
        {80, 24, {heading, "", needed, "Now:    80 columns x 24 rows", "", make, "smaller) by 1 row.", paused, fits, quits}},
        // Only the width short, however tall.
        {79, 100, {heading, "", needed, "Now:    79 columns x 100 rows", "", make, "smaller) by 1 column.", paused, fits, quits}},
        // A line of exactly 40 fits 40 columns, not 39.
        {39, 25, {heading, "", needed, "Now:    39 columns x 25 rows", "", make, "smaller) by 41 columns.",
                  "The game is paused; it goes on by", "itself as soon as the window fits.", quits}},
        // Exactly the rows of the spaced notice, then one short: closed up.
        {40, 10, {heading, "", needed, "Now:    40 columns x 10 rows", "", make, "smaller) by 40 columns and 15 rows.", paused, fits, quits}},
        {40, 9, {heading, needed, "Now:    40 columns x 9 rows", make, "smaller) by 40 columns and 16 rows.", paused, fits, quits}},
        {40, 8, {heading, needed, "Now:    40 columns x 8 rows", make, "smaller) by 40 columns and 17 rows.", paused, fits, quits}},
        // Then the heading goes, then the pause, then Ctrl-C; a shorter
        // notice may have room for its blank line again.
        {40, 7, {needed, "Now:    40 columns x 7 rows", make, "smaller) by 40 columns and 18 rows.", paused, fits, quits}},
        {40, 6, {needed, "Now:    40 columns x 6 rows", "", make, "smaller) by 40 columns and 19 rows.", quits}},
        {40, 5, {needed, "Now:    40 columns x 5 rows", make, "smaller) by 40 columns and 20 rows.", quits}},
        {40, 4, {needed, "Now:    40 columns x 4 rows", make, "smaller) by 40 columns and 21 rows."}},
        // Too few rows even for the sizes: they stay, all of them.
        {40, 3, {needed, "Now:    40 columns x 3 rows", make, "smaller) by 40 columns and 22 rows."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.columns) + "x" + std::to_string(row.rows));
        EXPECT_EQ(sizeNotice(row.columns, row.rows), row.lines);
    }
}

// One column holds one character a line, so the notice always overflows here and has shrunk to the
// two sizes and the advice. A width of 0 is laid out as if it were 1, while its text still tells
// the true figures, "0 columns x 0 rows".
TEST(SizeNotice, TheSmallestTerminalsStillGetEverySizeOneCharacterARow) {
    struct Row {
        int columns;
        int rows;
        std::string text;  // the lines run together
    };
    const std::vector<Row> rows{
        {1, 1, "Needed:80columnsx25rowsNow:1columnx1rowMakethewindowbigger(orthefontsmaller)by79columnsand24rows."},
        {1, 24, "Needed:80columnsx25rowsNow:1columnx24rowsMakethewindowbigger(orthefontsmaller)by79columnsand1row."},
        {0, 0, "Needed:80columnsx25rowsNow:0columnsx0rowsMakethewindowbigger(orthefontsmaller)by80columnsand25rows."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.columns) + "x" + std::to_string(row.rows));
        const std::vector<std::string> lines = sizeNotice(row.columns, row.rows);
        // No blank line wastes a row, and no line is wider than one column.
        for (const std::string& line : lines) EXPECT_EQ(line.size(), 1U) << "[" << line << "]";
        EXPECT_EQ(readAs(lines, false), row.text);
    }
}

TEST(ScreenText, ClosingTextPrintsAsItsLinesWithTheLastLineBreak) {
    MemoryConsole console;
    console.printLine("Look at that loser");
    console.printText(std::string(80, 'x'));
    console.printLine();
    console.printText("\xdb\xcd \x10");
    console.printText("   ");
    console.printLine();
    console.printLine();
    EXPECT_EQ(screenAsText(console.screen(), true),
              "Look at that loser\n" + std::string(80, 'x') + "\n█═ ►\n\n");
    EXPECT_EQ(screenAsText(console.screen(), false), "Look at that loser\n" + std::string(80, 'x') + "\n#= >\n\n");
}

// With nothing printed and the cursor in the first row there is no line to end, so not even a
// single line break may come out.
TEST(ScreenText, EmptyScreenWithTheCursorHomeIsNothing) {
    MemoryConsole console;
    console.clearScreen();
    EXPECT_EQ(screenAsText(console.screen(), true), "");
}

}  // namespace
}  // namespace dravenix
