#pragma once
// Reading a picture back, independently of the code that drew it: pixel
// colours, a whole-picture comparison with what a screen must look like in a
// font and the PC palette, and the cells a picture shows.

#include <optional>
#include <string>

#include <SDL.h>

#include "console/screen_buffer.h"
#include "window/cell_font.h"
#include "window/palette.h"
#include "window/screen_picture.h"

namespace dravenix::test {

Rgb pixelAt(const SDL_Surface* surface, int x, int y);

// "" when every pixel of `surface` is what `screen` gives: each cell's glyph
// from the font in its palette colours at `layout`'s scale and place, black
// everywhere else. Otherwise where the first difference is.
std::string pictureMismatch(const SDL_Surface* surface, const ScreenBuffer& screen, const CellFont& font,
                            PictureLayout layout);

// The cell (row and column from 1) as the picture shows it, read through the
// font and palette; nothing when its pixels are not one glyph in palette
// colours. A cell of one colour reads as a space on that colour; with two,
// black is taken for the background first.
std::optional<Cell> readCell(const SDL_Surface* surface, const CellFont& font, PictureLayout layout, int row,
                             int column);
// The glyphs of a picture's row as bytes, '?' for a cell that reads as none.
std::string readRow(const SDL_Surface* surface, const CellFont& font, PictureLayout layout, int row);

}  // namespace dravenix::test
