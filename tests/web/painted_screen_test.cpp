#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "console/screen_buffer.h"
#include "web/painted_screen.h"

namespace dravenix {
namespace {

struct Painted {
    int index;
    unsigned char glyph;
    int foreground;
    int background;
    friend bool operator==(const Painted&, const Painted&) = default;
};

std::vector<Painted> unpack(const std::vector<std::uint8_t>& bytes) {
    std::vector<Painted> cells;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
        cells.push_back({bytes[i] | (bytes[i + 1] << 8), bytes[i + 2], bytes[i + 3] & 15, bytes[i + 3] >> 4});
    return cells;
}

TEST(PaintedScreen, PaintsEverythingFirstThenOnlyWhatChanged) {
    ScreenBuffer screen;
    PaintedScreen painted;
    EXPECT_EQ(painted.changes(screen).size(), 4u * kScreenRows * kScreenColumns);
    EXPECT_TRUE(painted.changes(screen).empty());

    // A prompt blinking in a new colour on the last row, and a glyph on
    // another background in the middle: those cells alone, with their
    // indices past 255 (both bytes), colours and glyphs apart.
    screen.moveCursor(25, 79);
    screen.setColour(14, 4);
    screen.write("\xdb>");
    screen.moveCursor(4, 2);
    screen.setColour(9, 1);
    screen.write("\x10");
    const std::vector<Painted> expected{
        {3 * 80 + 1, 0x10, 9, 1},
        {24 * 80 + 78, 0xdb, 14, 4},
        {24 * 80 + 79, '>', 14, 4},
    };
    EXPECT_EQ(unpack(painted.changes(screen)), expected);
    EXPECT_TRUE(painted.changes(screen).empty());

    // The same glyph in a new colour counts as a change.
    screen.moveCursor(4, 2);
    screen.setColour(11, 1);
    screen.write("\x10");
    EXPECT_EQ(unpack(painted.changes(screen)), (std::vector<Painted>{{3 * 80 + 1, 0x10, 11, 1}}));
}

}  // namespace
}  // namespace dravenix
