// The screen drawn onto off-screen surfaces, compared pixel by pixel with
// the font's bitmaps in the palette's colours: a table of glyphs and colours
// at several scales and pixel formats, only changed cells drawn again, and
// the whole-number layout.

#include <gtest/gtest.h>

#include <memory>

#include "tests/window/font_files.h"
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
    const CellFont font = test::defaultCellFont();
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
    const CellFont font = test::defaultCellFont();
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

TEST(ScreenPicture, LayoutFitsTheShapeCentred) {
    struct Row {
        int width;
        int height;
        PictureShape shape;
        PictureLayout expected;  // scale, x, y, width, height
    };
    const PictureShape whole{false, false};
    const PictureShape fill{true, false};
    const PictureShape vga{false, true};
    const PictureShape vgaFill{true, true};
    const std::vector<Row> rows{
        {720, 400, whole, {1, 0, 0, 720, 400}},
        {1439, 799, whole, {1, 359, 199, 720, 400}},
        {1440, 800, whole, {2, 0, 0, 1440, 800}},
        {1920, 1080, whole, {2, 240, 140, 1440, 800}},
        {3840, 2160, whole, {5, 120, 80, 3600, 2000}},
        {4000, 1000, whole, {2, 1280, 100, 1440, 800}},
        // Smaller than the picture: the largest that fits, not cut.
        {640, 300, whole, {0, 50, 0, 540, 300}},
        // The laptop screens: as wide as the screen, the cells' shape kept.
        {1366, 768, fill, {0, 0, 5, 1366, 758}},
        {1280, 1024, fill, {0, 0, 156, 1280, 711}},
        {1366, 768, whole, {1, 323, 184, 720, 400}},
        // Filling that happens to land on a whole scale says so.
        {1440, 900, fill, {2, 0, 50, 1440, 800}},
        {1000, 3000, fill, {0, 0, 1222, 1000, 555}},
        // The 4:3 shape: 720x540 per step in a window, as high as the screen
        // when filling.
        {1920, 1080, vga, {0, 240, 0, 1440, 1080}},
        {1366, 768, vga, {0, 323, 114, 720, 540}},
        {1366, 768, vgaFill, {0, 171, 0, 1024, 768}},
        {1280, 1024, vgaFill, {0, 0, 32, 1280, 960}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + (row.shape.fill ? " fill" : "") +
                     (row.shape.vgaShape ? " 4:3" : ""));
        const PictureLayout layout = layoutPicture(row.width, row.height, 720, 400, row.shape);
        EXPECT_EQ(layout.scale, row.expected.scale);
        EXPECT_EQ(layout.x, row.expected.x);
        EXPECT_EQ(layout.y, row.expected.y);
        EXPECT_EQ(layout.width, row.expected.width);
        EXPECT_EQ(layout.height, row.expected.height);
    }
    // An 8x8 font's 640x200 picture takes the 4:3 shape too.
    EXPECT_EQ(layoutPicture(1280, 960, 640, 200, vga).height, 960);
}

// Filling a laptop's screen: the picture covers exactly its layout, black
// around, and changed cells drawn on their own give the very pixels a whole
// drawing gives.
TEST(ScreenPicture, AFilledPictureDrawsItsChangesAsTheWholeWould) {
    const CellFont font = test::defaultCellFont();
    ScreenBuffer screen = screenWith(kCells);
    for (const PictureShape shape : {PictureShape{true, false}, PictureShape{true, true}, PictureShape{false, true}}) {
        SCOPED_TRACE(std::string(shape.fill ? "fill" : "whole") + (shape.vgaShape ? " 4:3" : ""));
        ScreenPicture picture(font);
        picture.setShape(shape);
        Surface target = makeSurface(1366, 768, SDL_PIXELFORMAT_RGB888);
        picture.draw(target.get(), screen, true);
        screen.setColour(12, 4);
        screen.moveCursor(7, 33);
        screen.write("changed");
        screen.moveCursor(25, 80);
        screen.write("!");
        const std::vector<SDL_Rect> changed = picture.draw(target.get(), screen, false);
        ASSERT_EQ(changed.size(), 2u);

        ScreenPicture fresh(font);
        fresh.setShape(shape);
        Surface reference = makeSurface(1366, 768, SDL_PIXELFORMAT_RGB888);
        fresh.draw(reference.get(), screen, true);
        const test::Picture drawn(target.get());
        const test::Picture expected(reference.get());
        const PictureLayout layout = layoutPicture(1366, 768, 720, 400, shape);
        int differing = 0;
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1366; ++x) {
                differing += drawn.rgb(x, y) != expected.rgb(x, y) ? 1 : 0;
                const bool inside = x >= layout.x && x < layout.x + layout.width && y >= layout.y && y < layout.y + layout.height;
                if (!inside) {
                    ASSERT_EQ(drawn.rgb(x, y), 0u) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(differing, 0);
        // Cell (25, 80) is the bottom right corner of the picture, in its background.
        EXPECT_EQ(drawn.rgb(layout.x + layout.width - 1, layout.y + layout.height - 1), test::packed(kPcPalette[4]));
        // Each changed place covers its row's cells on the output.
        const SDL_Rect& row7 = changed[0];
        EXPECT_LE(row7.y, layout.y + 6 * layout.height / 25);
        EXPECT_GE(row7.y + row7.h, layout.y + 7 * layout.height / 25);
        EXPECT_LE(row7.x, layout.x + 32 * layout.width / 80);
        EXPECT_GE(row7.x + row7.w, layout.x + 39 * layout.width / 80);
        screen = screenWith(kCells);
    }
}

// What a window shows is what it showed, with only the places the drawing
// sends copied anew: at every scale, uneven or whole, those places carry
// every pixel that changed, out to the picture's corners.
TEST(ScreenPicture, ThePlacesSentCarryEveryChangedPixel) {
    const CellFont font = test::defaultCellFont();
    struct Row {
        int width;
        int height;
        PictureShape shape;
    };
    const PictureShape whole{false, false};
    const PictureShape fill{true, false};
    const std::vector<Row> rows{
        {1366, 768, fill},  {1280, 1024, fill},          {1023, 577, fill},          {1000, 3000, fill},
        {1366, 768, {false, true}}, {1920, 1080, {true, true}}, {1500, 900, whole}, {641, 301, whole},
    };
    // Cells whose every pixel changes, at the corners and edges and in
    // runs that end at cell boundaries falling anywhere within a pixel.
    std::vector<Placed> changes{{1, 1, 219, 12, 4}, {1, 80, ' ', 0, 1}, {25, 1, 'W', 14, 4}, {25, 80, 219, 10, 1}};
    for (int column = 3; column <= 77; column += 7) changes.push_back({13, column, 219, 11, 4});
    for (int row = 2; row <= 24; row += 3) changes.push_back({row, 41 + row % 5, ' ', 0, 4});
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + (row.shape.fill ? " fill" : "") +
                     (row.shape.vgaShape ? " 4:3" : ""));
        ScreenPicture picture(font);
        picture.setShape(row.shape);
        ScreenBuffer screen = screenWith(kCells);
        Surface target = makeSurface(row.width, row.height, SDL_PIXELFORMAT_RGB888);
        picture.draw(target.get(), screen, true);
        Surface shown = makeSurface(row.width, row.height, SDL_PIXELFORMAT_RGB888);
        SDL_BlitSurface(target.get(), nullptr, shown.get(), nullptr);

        for (const Placed& placed : changes) {
            screen.setColour(placed.foreground, placed.background);
            screen.moveCursor(placed.row, placed.column);
            screen.write(std::string(1, static_cast<char>(placed.glyph)));
        }
        for (SDL_Rect place : picture.draw(target.get(), screen, false)) {
            SDL_Rect to = place;
            SDL_BlitSurface(target.get(), &place, shown.get(), &to);
        }

        ScreenPicture fresh(font);
        fresh.setShape(row.shape);
        Surface reference = makeSurface(row.width, row.height, SDL_PIXELFORMAT_RGB888);
        fresh.draw(reference.get(), screen, true);
        const test::Picture seen(shown.get());
        const test::Picture expected(reference.get());
        int missed = 0;
        std::string first;
        for (int y = 0; y < row.height; ++y)
            for (int x = 0; x < row.width; ++x)
                if (seen.rgb(x, y) != expected.rgb(x, y) && missed++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(missed, 0) << "pixels never sent, the first at " << first;
    }
}

}  // namespace
}  // namespace dravenix
