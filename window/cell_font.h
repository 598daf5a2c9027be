#pragma once
// The 256 code page 437 glyphs as the PC's text mode drew them, cut from a
// PSF font: cells one pixel wider than an 8-pixel font (the 9-dot text
// mode), where the line glyphs 192..223 repeat their eighth column in the
// ninth so that lines join across cells, and every other glyph leaves it
// blank. Wider fonts get cells of their own width.

#include <cstdint>
#include <vector>

#include "window/psf_font.h"

namespace dravenix {

// The glyphs the game can put on the screen: the arrows 16, 17, 24 and 25,
// and everything from 32 to 254 (the noise shows any of 33..254).
bool gameShowsGlyph(unsigned char glyph);

class CellFont {
public:
    // Each glyph through the font's Unicode table (a font without one is
    // taken to be in code page 437 order). A glyph the font lacks becomes a
    // hollow box, so that it shows as missing instead of as a blank; but a
    // missing space is blank, as a space is, and not reported missing.
    explicit CellFont(const PsfFont& font);

    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }
    // Row y of a glyph's cell: bit x set where column x is foreground.
    std::uint32_t rowBits(unsigned char glyph, int y) const {
        return rows_[static_cast<std::size_t>(glyph) * static_cast<std::size_t>(cellHeight_) +
                     static_cast<std::size_t>(y)];
    }
    bool lit(unsigned char glyph, int x, int y) const { return ((rowBits(glyph, y) >> x) & 1U) != 0; }
    // The glyphs the game shows that the font lacks, in ascending order.
    const std::vector<unsigned char>& missing() const { return missing_; }

private:
    int cellWidth_;
    int cellHeight_;
    std::vector<std::uint32_t> rows_;
    std::vector<unsigned char> missing_;
};

}  // namespace dravenix
