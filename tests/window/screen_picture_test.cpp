// The screen drawn onto off-screen surfaces, compared pixel by pixel with
// the font's bitmaps in the palette's colours: a table of glyphs and colours
// at several scales and pixel formats, only changed cells drawn again, and
// the whole-number layout.

#include <gtest/gtest.h>

#include <memory>

#include "tests/window/picture_check.h"
#include "window/psf_font.h"
#include "window/screen_picture.h"
#include "window/window_front_end.h"

namespace dravenix {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface makeSurface(int width, int height, Uint32 format) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format));
    if (!surface) throw std::runtime_error(SDL_GetError());
    // Not black, so that a margin left undrawn shows.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, 0x12, 0x34, 0x56));
    return surface;
}

CellFont defaultFont() {
    std::string problem;
    const std::optional<PsfFont> font = PsfFont::load(kDefaultFontPath, problem);
    if (!font) throw std::runtime_error(problem);
    return CellFont(*font);
}

struct Placed {
    int row;
    int column;
    unsigned char glyph;
    int foreground;
    int background;
};

// Corners, line glyphs that fill the ninth column, blocks and arrows, in
// colours that differ pairwise, on the three backgrounds the game uses.
const std::vector<Placed> kCells{
    {1, 1, 'A', 15, 0},     {1, 80, 196, 14, 1},  {25, 1, 'g', 1, 4},   {25, 80, 254, 12, 4},
    {2, 2, 16, 10, 0},      {2, 3, 17, 11, 0},    {3, 5, 24, 13, 1},    {3, 6, 25, 9, 1},
    {13, 40, 219, 7, 0},    {13, 41, 220, 6, 0},  {13, 42, 223, 5, 4},  {13, 43, 221, 3, 0},
    {13, 44, 222, 2, 1},    {24, 79, 205, 8, 1},  {24, 78, 192, 4, 0},  {24, 77, 191, 14, 4},
    {12, 12, 176, 6, 0},    {12, 13, 250, 15, 4}, {12, 14, 240, 10, 1}, {20, 60, '#', 0, 4},
};

ScreenBuffer screenWith(const std::vector<Placed>& cells) {
    ScreenBuffer screen;
    for (const Placed& placed : cells) {
        screen.setColour(placed.foreground, placed.background);
        screen.moveCursor(placed.row, placed.column);
        screen.write(std::string(1, static_cast<char>(placed.glyph)));
    }
    return screen;
}

TEST(ScreenPicture, CellsMatchTheFontInThePaletteAtEveryScaleAndFormat) {
    const CellFont font = defaultFont();
    const ScreenBuffer screen = screenWith(kCells);
    struct Row {
        int width;
        int height;
        Uint32 format;
        PictureLayout layout;
    };
    const std::vector<Row> rows{
        {720, 400, SDL_PIXELFORMAT_ARGB8888, {1, 0, 0}},
        {1000, 500, SDL_PIXELFORMAT_ARGB8888, {1, 140, 50}},
        {1440, 800, SDL_PIXELFORMAT_RGB888, {2, 0, 0}},
        {2200, 1250, SDL_PIXELFORMAT_BGR24, {3, 20, 25}},
        // As wide as three pictures but only two high: the height decides.
        {2160, 801, SDL_PIXELFORMAT_ABGR8888, {2, 360, 0}},
    };
    // One picture for every target, as when a window changes its surface.
    ScreenPicture picture(font);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + " " +
                     SDL_GetPixelFormatName(row.format));
        const PictureLayout layout = layoutPicture(row.width, row.height, picture.width(), picture.height());
        EXPECT_EQ(layout.scale, row.layout.scale);
        EXPECT_EQ(layout.x, row.layout.x);
        EXPECT_EQ(layout.y, row.layout.y);
        Surface target = makeSurface(row.width, row.height, row.format);
        const std::vector<SDL_Rect> changed = picture.draw(target.get(), screen, true);
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0].w, row.width);
        EXPECT_EQ(changed[0].h, row.height);
        const test::Picture shown(target.get());
        EXPECT_EQ(test::pictureMismatch(shown, screen, font, row.layout), "");
        for (const Placed& placed : kCells) {
            // Glyphs that fill their cell read back as a blank of that colour.
            if (placed.glyph == 219) continue;
            const std::optional<Cell> read = test::readCell(shown, font, layout, placed.row, placed.column);
            ASSERT_TRUE(read) << placed.row << "," << placed.column;
            EXPECT_EQ(*read, (Cell{placed.glyph, static_cast<std::uint8_t>(placed.foreground),
                                   static_cast<std::uint8_t>(placed.background)}))
                << placed.row << "," << placed.column;
        }
    }
}

TEST(ScreenPicture, OnlyChangedCellsAreDrawnAgain) {
    const CellFont font = defaultFont();
    ScreenBuffer screen = screenWith(kCells);
    ScreenPicture picture(font);
    Surface target = makeSurface(1500, 900, SDL_PIXELFORMAT_RGB888);
    const PictureLayout layout{2, 30, 50};
    picture.draw(target.get(), screen, true);
    EXPECT_TRUE(picture.draw(target.get(), screen, false).empty());

    // Two cells of row 3 and one of row 25: one span per row.
    screen.setColour(12, 1);
    screen.moveCursor(3, 10);
    screen.write("x");
    screen.moveCursor(3, 20);
    screen.write("y");
    screen.setColour(14, 0);
    screen.moveCursor(25, 80);
    screen.write("z");
    const std::vector<SDL_Rect> changed = picture.draw(target.get(), screen, false);
    ASSERT_EQ(changed.size(), 2u);
    const int cellWidth = 9 * 2;
    const int cellHeight = 16 * 2;
    EXPECT_EQ(changed[0].x, 30 + 9 * cellWidth);
    EXPECT_EQ(changed[0].y, 50 + 2 * cellHeight);
    EXPECT_EQ(changed[0].w, 11 * cellWidth);
    EXPECT_EQ(changed[0].h, cellHeight);
    EXPECT_EQ(changed[1].x, 30 + 79 * cellWidth);
    EXPECT_EQ(changed[1].y, 50 + 24 * cellHeight);
    EXPECT_EQ(changed[1].w, cellWidth);
    EXPECT_EQ(test::pictureMismatch(test::Picture(target.get()), screen, font, layout), "");
    EXPECT_TRUE(picture.draw(target.get(), screen, false).empty());

    // Drawn whole again (a resized window), the picture moves with the layout.
    Surface larger = makeSurface(2200, 1250, SDL_PIXELFORMAT_RGB888);
    picture.draw(larger.get(), screen, true);
    EXPECT_EQ(test::pictureMismatch(test::Picture(larger.get()), screen, font, {3, 20, 25}), "");
}

TEST(ScreenPicture, LayoutUsesTheLargestWholeScaleThatFitsCentred) {
    struct Row {
        int width;
        int height;
        PictureLayout expected;
    };
    const std::vector<Row> rows{
        {720, 400, {1, 0, 0}},      {1439, 799, {1, 359, 199}}, {1440, 800, {2, 0, 0}},
        {1920, 1080, {2, 240, 140}}, {3840, 2160, {5, 120, 80}}, {4000, 1000, {2, 1280, 100}},
        // Smaller than the picture: scale 1, the middle shows.
        {640, 300, {1, -40, -50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        const PictureLayout layout = layoutPicture(row.width, row.height, 720, 400);
        EXPECT_EQ(layout.scale, row.expected.scale);
        EXPECT_EQ(layout.x, row.expected.x);
        EXPECT_EQ(layout.y, row.expected.y);
    }
}

}  // namespace
}  // namespace dravenix
