#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/colour_map.h"
#include "console/memory_console.h"
#include "console/screen_text.h"
#include "terminal/size_notice.h"

namespace dravenix {
namespace {

TEST(ColourMap, PcColoursBecomeTheirAnsiNumbers) {
    // PC:                         0  1  2  3  4  5  6  7  8   9   10  11  12 13  14  15
    const std::vector<int> ansi{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        SCOPED_TRACE(pc);
        EXPECT_EQ(ansiColour(pc), ansi[static_cast<std::size_t>(pc)]);
        const TerminalColour sixteen = terminalColour(pc, 0, ColourDepth::Sixteen);
        EXPECT_EQ(sixteen, (TerminalColour{ansi[static_cast<std::size_t>(pc)], 0, false, false}));
    }
}

TEST(ColourMap, EachDepthKeepsTheGamesColoursApart) {
    struct Row {
        const char* name;
        int foreground;
        int background;
        ColourDepth depth;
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
        if (row.fits) continue;
        const std::vector<std::string> lines = sizeNotice(row.columns, row.rows);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Needed: 80 columns x 25 rows"), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.now), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.toDo), lines.end());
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
                text += c;
            } else if (words && !text.empty() && text.back() != ' ') {
                text += ' ';
            }
        }
        if (words && !text.empty() && text.back() != ' ') text += ' ';
    }
    return text;
}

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
        EXPECT_EQ(lines.size() <= static_cast<std::size_t>(row.rows), row.roomForAll) << lines.size();
        const std::vector<std::string> shown(lines.begin(), lines.begin() + std::min<std::ptrdiff_t>(row.rows, std::ssize(lines)));
        // "columns", the longest word of the sizes, has 7 letters.
        const std::string text = readAs(shown, row.columns >= 7);
        for (const std::string& size : row.sizes) EXPECT_NE(text.find(size), std::string::npos) << size << " in " << text;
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

TEST(ScreenText, EmptyScreenWithTheCursorHomeIsNothing) {
    MemoryConsole console;
    console.clearScreen();
    EXPECT_EQ(screenAsText(console.screen(), true), "");
}

}  // namespace
}  // namespace dravenix
