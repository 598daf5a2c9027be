// Code page 437 cells cut from a PSF font: lookup through the Unicode
// table, the ninth column, stand-ins for missing glyphs, and the default
// font's coverage of every glyph the game shows.

#include <gtest/gtest.h>

#include <map>

#include "console/glyph_map.h"
#include "tests/window/font_files.h"
#include "window/cell_font.h"
#include "window/window_front_end.h"

namespace dravenix {
namespace {

using test::patternGlyph;
using test::TestGlyph;

// A font that has, in scrambled order, the glyphs of the bytes listed; each
// glyph is a pattern with every column lit somewhere, so a ninth column that
// should repeat the eighth is never blank by chance.
PsfFont scrambledFont(const std::vector<unsigned char>& bytes) {
    std::vector<TestGlyph> glyphs(256);
    for (std::size_t k = 0; k < bytes.size(); ++k)
        glyphs[(k * 37 + 11) % 256] = patternGlyph(8, 16, static_cast<int>(k), {unicodeForGlyph(bytes[k])});
    std::string problem;
    std::optional<PsfFont> font = PsfFont::parse(test::psf1Font(16, glyphs, true), problem);
    if (!font) throw std::runtime_error(problem);
    return *font;
}

TEST(CellFont, GlyphsComeThroughTheTableAndLineGlyphsFillTheNinthColumn) {
    const std::vector<unsigned char> bytes{'A', ' ', 191, 192, 196, 205, 219, 223, 224, 254};
    const PsfFont psf = scrambledFont(bytes);
    const CellFont cells(psf);
    EXPECT_EQ(cells.cellWidth(), 9);
    EXPECT_EQ(cells.cellHeight(), 16);
    for (unsigned char glyph : bytes) {
        SCOPED_TRACE(static_cast<int>(glyph));
        const int index = *psf.glyphFor(unicodeForGlyph(glyph));
        const bool lineGlyph = glyph >= 192 && glyph <= 223;
        bool ninthLit = false;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) ASSERT_EQ(cells.lit(glyph, x, y), psf.pixel(index, x, y)) << x << "," << y;
            ASSERT_EQ(cells.lit(glyph, 8, y), lineGlyph && psf.pixel(index, 7, y)) << "row " << y;
            ninthLit = ninthLit || cells.lit(glyph, 8, y);
        }
        EXPECT_EQ(ninthLit, lineGlyph);
    }
}

TEST(CellFont, MissingGlyphsAreHollowBoxesAndOnlyTheGamesOwnAreReported) {
    // The font has 'A' only: glyph 1 (a face the game never shows) and the
    // game's arrows and letters are missing; the space is missing too but
    // draws blank, as a space does, so it is not reported.
    const CellFont cells(scrambledFont({'A'}));
    std::vector<unsigned char> expected{16, 17, 24, 25};
    for (int glyph = 33; glyph <= 254; ++glyph)
        if (glyph != 'A') expected.push_back(static_cast<unsigned char>(glyph));
    EXPECT_EQ(cells.missing(), expected);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(cells.rowBits(' ', y), 0u) << y;
    for (unsigned char glyph : {static_cast<unsigned char>(1), static_cast<unsigned char>(16)}) {
        SCOPED_TRACE(static_cast<int>(glyph));
        EXPECT_EQ(cells.rowBits(glyph, 0), 0u);
        EXPECT_EQ(cells.rowBits(glyph, 1), 0xFFu);
        for (int y = 2; y <= 13; ++y) EXPECT_EQ(cells.rowBits(glyph, y), 0x81u) << y;
        EXPECT_EQ(cells.rowBits(glyph, 14), 0xFFu);
        EXPECT_EQ(cells.rowBits(glyph, 15), 0u);
    }
}

TEST(CellFont, AFontWithoutATableIsInPcOrder) {
    std::vector<TestGlyph> glyphs;
    for (int k = 0; k < 256; ++k) glyphs.push_back(patternGlyph(8, 8, k, {}));
    std::string problem;
    const std::optional<PsfFont> psf = PsfFont::parse(test::psf1Font(8, glyphs, false), problem);
    ASSERT_TRUE(psf) << problem;
    const CellFont cells(*psf);
    EXPECT_TRUE(cells.missing().empty());
    for (int glyph : {16, 65, 196, 254})
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(cells.lit(static_cast<unsigned char>(glyph), x, y), psf->pixel(glyph, x, y));
}

TEST(CellFont, WideFontsKeepTheirOwnWidth) {
    std::string problem;
    const std::optional<PsfFont> psf =
        PsfFont::parse(test::psf2Font(12, 24, {patternGlyph(12, 24, 3, {U'\u2500'})}, true), problem);
    ASSERT_TRUE(psf) << problem;
    const CellFont cells(*psf);
    EXPECT_EQ(cells.cellWidth(), 12);
    EXPECT_EQ(cells.cellHeight(), 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(cells.lit(196, x, y), psf->pixel(0, x, y));
}

// From one pixel to the widest font: a glyph's row is its own pixels and
// never the row's unused bits, and a missing glyph's box spans the whole
// width (a 32-bit row must not come from shifting by 32).
TEST(CellFont, BoundaryWidthsGiveWholeRowsAndWholeBoxes) {
    for (const int width : {1, 7, 8, 14, 31, 32}) {
        SCOPED_TRACE("width " + std::to_string(width));
        constexpr int kHeight = 6;
        std::string problem;
        const std::optional<PsfFont> psf = PsfFont::parse(
            test::psf2Font(width, kHeight, {patternGlyph(width, kHeight, 2, {U'A'})}, true, true), problem);
        ASSERT_TRUE(psf) << problem;
        const CellFont cells(*psf);
        EXPECT_EQ(cells.cellWidth(), width == 8 ? 9 : width);
        const TestGlyph drawn = patternGlyph(width, kHeight, 2, {});
        for (int y = 0; y < kHeight; ++y) {
            std::uint32_t bits = 0;
            for (int x = 0; x < width; ++x)
                if (drawn.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') bits |= 1U << x;
            EXPECT_EQ(cells.rowBits('A', y), bits) << "row " << y;
        }
        const std::uint32_t full = width == 32 ? 0xFFFFFFFFU : (1U << width) - 1U;
        const std::uint32_t sides = 1U | 1U << (width - 1);
        const std::vector<std::uint32_t> box{0, full, sides, sides, full, 0};
        for (int y = 0; y < kHeight; ++y) EXPECT_EQ(cells.rowBits('B', y), box[static_cast<std::size_t>(y)]) << "row " << y;
    }
}

// The default font comes from the Debian package console-data, which CI
// installs: this test runs there and never skips.
TEST(CellFont, TheDefaultFontHasEveryGlyphTheGameShows) {
    std::string problem;
    const std::optional<PsfFont> psf = PsfFont::load(kDefaultFontPath, problem);
    ASSERT_TRUE(psf) << problem << " (Debian package console-data)";
    EXPECT_EQ(psf->width(), 8);
    EXPECT_EQ(psf->height(), 16);
    const CellFont cells(*psf);
    EXPECT_TRUE(cells.missing().empty()) << cells.missing().size() << " missing, the first " << int(cells.missing()[0]);
    // No two of them look alike (a font may draw one character with
    // another's glyph, as some draw double lines with single ones).
    std::map<std::vector<std::uint32_t>, int> seen;
    for (int glyph = 0; glyph < 256; ++glyph) {
        if (!gameShowsGlyph(static_cast<unsigned char>(glyph))) continue;
        std::vector<std::uint32_t> rows;
        for (int y = 0; y < 16; ++y) rows.push_back(cells.rowBits(static_cast<unsigned char>(glyph), y));
        const auto [first, fresh] = seen.emplace(rows, glyph);
        EXPECT_TRUE(fresh) << "glyph " << glyph << " looks like glyph " << first->second;
    }
    // The full block fills its cell, ninth column too; a letter leaves the
    // ninth blank; the space is blank.
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(cells.rowBits(219, y), 0x1FFu) << y;
        EXPECT_FALSE(cells.lit('H', 8, y)) << y;
        EXPECT_EQ(cells.rowBits(' ', y), 0u) << y;
    }
}

}  // namespace
}  // namespace dravenix
