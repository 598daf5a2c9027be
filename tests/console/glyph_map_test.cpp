#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/glyph_map.h"

namespace dravenix {
namespace {

// Rejects the control ranges below 0x20 and from 0x80 to 0x9F, and 0x7F between them; 0xA0, the
// no-break space, passes.
bool isPrintable(char32_t character) {
    return character >= 0x20 && character != 0x7F && (character < 0x80 || character >= 0xA0);
}

TEST(GlyphMap, EveryGlyphShowsAsItsOwnPrintableCharacter) {
    std::set<char32_t> seen;
    for (int glyph = 1; glyph <= 254; ++glyph) {
        SCOPED_TRACE(glyph);
        const char32_t character = unicodeForGlyph(static_cast<unsigned char>(glyph));
        EXPECT_TRUE(isPrintable(character));
        // Two bytes sharing a character would mean a slipped table row.
        EXPECT_TRUE(seen.insert(character).second);
    }
    // ASCII bytes must map to themselves; 127 is left out because it shows as U'⌂', as the exact
    // rows below state.
    for (int glyph = 32; glyph <= 126; ++glyph)
        EXPECT_EQ(unicodeForGlyph(static_cast<unsigned char>(glyph)), static_cast<char32_t>(glyph));
}

TEST(GlyphMap, TheGamesOwnGlyphsAreExact) {
    struct Row {
        int glyph;
        char32_t character;
    };
    const std::vector<Row> rows{
        {16, U'►'}, {17, U'◄'}, {24, U'↑'}, {25, U'↓'}, {174, U'«'}, {175, U'»'}, {196, U'─'},
        {205, U'═'}, {219, U'█'}, {220, U'▄'}, {221, U'▌'}, {222, U'▐'}, {223, U'▀'}, {240, U'≡'},
        {244, U'⌠'}, {245, U'⌡'}, {247, U'≈'}, {250, U'·'}, {254, U'■'},
        // spot checks at the start, middle and end of the other rows
        {1, U'☺'}, {15, U'☼'}, {127, U'⌂'}, {128, U'Ç'}, {159, U'ƒ'}, {176, U'░'}, {224, U'α'}, {253, U'²'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.glyph);
        EXPECT_EQ(unicodeForGlyph(static_cast<unsigned char>(row.glyph)), row.character);
    }
}

TEST(GlyphMap, NarrowFallbackIsPrintableAscii) {
    for (int glyph = 0; glyph <= 255; ++glyph) {
        SCOPED_TRACE(glyph);
        const char ascii = narrowGlyph(static_cast<unsigned char>(glyph)).ascii;
        EXPECT_GE(ascii, 32);
        EXPECT_LE(ascii, 126);
        if (glyph >= 32 && glyph <= 126) {
            EXPECT_EQ(ascii, glyph);
        }
    }
}

TEST(GlyphMap, NarrowFallbackLooksLikeTheGlyph) {
    struct Row {
        int glyph;
        LineSymbol symbol;
        char ascii;
    };
    const std::vector<Row> rows{
        {196, LineSymbol::HorizontalLine, '-'}, {205, LineSymbol::HorizontalLine, '='},
        {219, LineSymbol::Block, '#'},          {16, LineSymbol::RightArrow, '>'},
        {17, LineSymbol::LeftArrow, '<'},       {24, LineSymbol::UpArrow, '^'},
        {25, LineSymbol::DownArrow, 'v'},       {201, LineSymbol::UpperLeftCorner, '+'},
        {250, LineSymbol::None, '.'},           {240, LineSymbol::None, '='},
        {130, LineSymbol::None, 'e'},           {65, LineSymbol::None, 'A'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.glyph);
        const NarrowGlyph narrow = narrowGlyph(static_cast<unsigned char>(row.glyph));
        EXPECT_EQ(narrow.symbol, row.symbol);
        EXPECT_EQ(narrow.ascii, row.ascii);
    }
}

TEST(GlyphMap, Utf8EncodesEachLength) {
    struct Row {
        char32_t character;
        std::string bytes;
    };
    // One row for each encoded length, from one byte to four. U+00AB splits into its top bits
    // 00010 and low six bits 101011, giving 0xC2 and 0xAB.
    const std::vector<Row> rows{{U'A', "A"}, {U'«', "\xc2\xab"}, {U'█', "\xe2\x96\x88"}, {U'\U0001F600', "\xf0\x9f\x98\x80"}};
    for (const Row& row : rows) {
        // The leading "x" shows that the bytes are appended and what was there is kept.
        std::string out = "x";
        appendUtf8(out, row.character);
        EXPECT_EQ(out, "x" + row.bytes);
    }
}

}  // namespace
}  // namespace dravenix
