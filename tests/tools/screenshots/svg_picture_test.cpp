// The SVG of a screen: cells in their places and colours, glyphs as a UTF-8
// terminal shows them, the block glyphs filling their part of the cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/screen_buffer.h"
#include "tools/screenshots/svg_picture.h"

namespace dravenix::screenshots {
namespace {

TEST(SvgPicture, CellsGlyphsAndColours) {
    ScreenBuffer screen;
    screen.clear();
    screen.moveCursor(1, 1);
    screen.setColour(12, 0);
    screen.write("<&");
    screen.setColour(14, 0);
    screen.write("\xdc\xdd");  // lower half block, left half block
    screen.moveCursor(2, 3);
    screen.setColour(11, 4);
    screen.write("\x10");  // right-pointing triangle, on red
    screen.moveCursor(25, 80);
    screen.setColour(15, 0);
    screen.write("\xf0");  // identical-to sign in the last cell
    const std::string svg = svgPicture(screen, "A <test>");

    const std::vector<std::string> expected{
        "<title>A &lt;test&gt;</title>",
        // Two glyphs of one colour: one text, each glyph at its own column.
        "<text x=\"0 8\" y=\"12\" fill=\"#ff5555\">&lt;&amp;</text>",
        // Blocks as rectangles: the lower half, then the left half.
        "<rect x=\"16\" y=\"8\" width=\"8\" height=\"8\" fill=\"#ffff55\"/>",
        "<rect x=\"24\" y=\"0\" width=\"4\" height=\"16\" fill=\"#ffff55\"/>",
        // A red background behind the third cell of row 2, and its glyph.
        "<rect x=\"16\" y=\"16\" width=\"8\" height=\"16\" fill=\"#aa0000\"/>",
        "<text x=\"16\" y=\"28\" fill=\"#55ffff\">\xe2\x96\xba</text>",
        "<text x=\"632\" y=\"396\" fill=\"#ffffff\">\xe2\x89\xa1</text>",
    };
    for (const std::string& line : expected) EXPECT_NE(svg.find(line), std::string::npos) << line << "\nin\n" << svg;
    // Blank cells draw nothing: only the elements above, the declaration, the
    // page with its black background and the closing tag.
    EXPECT_EQ(std::count(svg.begin(), svg.end(), '\n'), 11) << svg;
}

TEST(SvgPicture, SameScreenSameBytes) {
    ScreenBuffer screen;
    screen.setColour(10, 1);
    screen.write("Dravenix");
    EXPECT_EQ(svgPicture(screen, "t"), svgPicture(screen, "t"));
}

}  // namespace
}  // namespace dravenix::screenshots
