#pragma once
// Reading a picture back, independently of the code that drew it: a
// whole-picture comparison with what a screen must look like in a font and
// the PC palette, and the cells a picture shows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "console/screen_buffer.h"
#include "window/cell_font.h"
#include "window/palette.h"
#include "window/screen_picture.h"

namespace dravenix::test {

// A copy of a surface's pixels as 0xRRGGBB values, whatever its format.
class Picture {
public:
    explicit Picture(const SDL_Surface* surface);
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t rgb(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

std::uint32_t packed(Rgb colour);

// "" when every pixel of the picture is what `screen` gives: each cell's
// glyph from the font in its palette colours at `layout`'s scale and place,
// black everywhere else. Otherwise where the first difference is.
std::string pictureMismatch(const Picture& picture, const ScreenBuffer& screen, const CellFont& font,
                            PictureLayout layout);

// The cell (row and column from 1) as the picture shows it, read through the
// font and palette; nothing when its pixels are not one glyph in palette
// colours. A cell of one colour reads as a space on that colour; with two,
// black (else the lower colour) is taken for the background first.
std::optional<Cell> readCell(const Picture& picture, const CellFont& font, PictureLayout layout, int row, int column);
// The glyphs of a picture's row as bytes, 0 for a cell that reads as none
// (glyph 0 is a blank, which reads as a space).
std::string readRow(const Picture& picture, const CellFont& font, PictureLayout layout, int row);

}  // namespace dravenix::test
