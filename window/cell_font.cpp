/*
 * Builds all 256 cells once, in the constructor, as one 32-bit number per pixel row, so that later
 * lookups are plain array reads.
 */
#include "window/cell_font.h"

#include <optional>

#include "console/glyph_map.h"

namespace dravenix {
namespace {

constexpr int kPcFontWidth = 8;
constexpr unsigned char kFirstLineGlyph = 192;
constexpr unsigned char kLastLineGlyph = 223;
constexpr unsigned char kSpaceGlyph = 32;

std::uint32_t hollowBoxRow(int width, int height, int y) {
    // Shifting a 32-bit value by 32 is undefined, hence the separate case for full width.
    const std::uint32_t full = width >= 32 ? 0xFFFFFFFFU : (1U << width) - 1U;
    // In an 8x16 font rows 1 and 14 are 0xFF, rows 2 to 13 are 0x81, and rows 0 and 15 stay blank,
    // which keeps stacked boxes apart.
    if (y == 1 || y == height - 2) return full;
    if (y > 1 && y < height - 2) return 1U | 1U << (width - 1);
    return 0;
}

}  // namespace

bool gameShowsGlyph(unsigned char glyph) {
    return glyph == 16 || glyph == 17 || glyph == 24 || glyph == 25 || (glyph >= 32 && glyph <= 254);
}

CellFont::CellFont(const PsfFont& font)
    : cellWidth_(font.width() == kPcFontWidth ? kPcFontWidth + 1 : font.width()),
      cellHeight_(font.height()),
      rows_(256 * static_cast<std::size_t>(font.height()), 0) {
    for (int code = 0; code < 256; ++code) {
        const auto glyph = static_cast<unsigned char>(code);
        std::optional<int> index;
        if (font.hasUnicodeTable())
            index = font.glyphFor(unicodeForGlyph(glyph));
        else if (code < font.glyphCount())
            index = code;
        const bool lineGlyph = glyph >= kFirstLineGlyph && glyph <= kLastLineGlyph;
        for (int y = 0; y < cellHeight_; ++y) {
            std::uint32_t bits = 0;
            if (index) {
                for (int x = 0; x < font.width(); ++x)
                    if (font.pixel(*index, x, y)) bits |= 1U << x;
                // For an 8-pixel font this copies column 7 into bit 8; wider fonts have no extra
                // column and never get here.
                if (cellWidth_ > font.width() && lineGlyph && font.pixel(*index, font.width() - 1, y))
                    bits |= 1U << font.width();
            } else if (glyph != kSpaceGlyph) {
                // Drawn at the font's width, so a ninth column stays blank.
                bits = hollowBoxRow(font.width(), cellHeight_, y);
            }
            rows_[static_cast<std::size_t>(code) * static_cast<std::size_t>(cellHeight_) + static_cast<std::size_t>(y)] =
                bits;
        }
        // A font without a space still draws blank cells right: blank.
        if (!index && gameShowsGlyph(glyph) && glyph != kSpaceGlyph) missing_.push_back(glyph);
    }
}

}  // namespace dravenix
