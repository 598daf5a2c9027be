/*
 * Checks a picture of the window against the screen it should show, and also reads cells back out
 * of one. A picture is stored as one 0xRRGGBB number per pixel, so colours compare as plain
 * integers with the packed palette. Both directions place cells by the same layout: an offset, a
 * whole-number scale, and rows and columns counted from 1. The comparison looks at every pixel,
 * borders included, until one differs, while reading takes one sample per font pixel and searches
 * the font for the pattern.
 */
#include "tests/window/picture_check.h"

#include <array>
#include <memory>
#include <stdexcept>

namespace dravenix::test {
namespace {

// Matches exactly, so a blended or slightly altered colour gives no index.
std::optional<int> paletteIndex(std::uint32_t colour) {
    for (std::size_t k = 0; k < kPcPalette.size(); ++k)
        if (packed(kPcPalette[k]) == colour) return static_cast<int>(k);
    return std::nullopt;
}

// 0xAA5500 reads "170,85,0". Red needs no mask because packed colours have nothing above bit 23.
std::string describe(std::uint32_t colour) {
    return std::to_string(colour >> 16) + "," + std::to_string(colour >> 8 & 0xFF) + "," + std::to_string(colour & 0xFF);
}

}  // namespace

std::uint32_t packed(Rgb colour) {
    return static_cast<std::uint32_t>(colour.red) << 16 | static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

Picture::Picture(const SDL_Surface* surface) : width_(surface->w), height_(surface->h) {
    // The smart pointer frees the converted surface on every way out, also when the resize below
    // throws.
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> copy(
        SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_RGB888, 0), SDL_FreeSurface);
    if (!copy) throw std::runtime_error(SDL_GetError());
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        // The pitch counts bytes and may include padding after a row, so the step is taken on a
        // byte pointer before the cast to pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(copy->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * copy->pitch);
        // The top byte of this format carries no colour; it is masked off so that values equal
        // those of packed().
        for (int x = 0; x < width_; ++x)
            pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
                row[x] & 0xFFFFFFU;
    }
}

// Returns the first difference, going row by row from the top left, or an empty string when there
// is none.
std::string pictureMismatch(const Picture& picture, const ScreenBuffer& screen, const CellFont& font,
                            PictureLayout layout) {
    const int cellWidth = font.cellWidth() * layout.scale;
    const int cellHeight = font.cellHeight() * layout.scale;
    const std::uint32_t black = packed(kPcPalette[0]);
    for (int y = 0; y < picture.height(); ++y) {
        const int inY = y - layout.y;
        // The test for negative values must come before the divisions: they round towards zero, so
        // -1 would otherwise land in row 1.
        const bool rowInside = inY >= 0 && inY < cellHeight * kScreenRows;
        for (int x = 0; x < picture.width(); ++x) {
            const int inX = x - layout.x;
            std::uint32_t expected = black;
            const Cell* cell = nullptr;
            if (rowInside && inX >= 0 && inX < cellWidth * kScreenColumns) {
                cell = &screen.cell(inY / cellHeight + 1, inX / cellWidth + 1);
                // With a font 8 wide at scale 2, inX = 37 lies in column 37 / 16 + 1 = 3, at font
                // pixel 37 % 16 / 2 = 2.
                const bool lit = font.lit(cell->glyph, inX % cellWidth / layout.scale, inY % cellHeight / layout.scale);
                expected = packed(kPcPalette[lit ? cell->foreground : cell->background]);
            }
            if (picture.rgb(x, y) == expected) continue;
            const std::string where = cell == nullptr ? "outside the picture"
                                                      : "in cell " + std::to_string(inY / cellHeight + 1) + "," +
                                                            std::to_string(inX / cellWidth + 1) + " (glyph " +
                                                            std::to_string(cell->glyph) + ")";
            return "pixel " + std::to_string(x) + "," + std::to_string(y) + " " + where + " is " +
                   describe(picture.rgb(x, y)) + ", not " + describe(expected);
        }
    }
    return {};
}

// Gives nothing when the cell reaches outside the picture, holds a colour not in the palette or
// more than two colours, or matches no glyph.
std::optional<Cell> readCell(const Picture& picture, const CellFont& font, PictureLayout layout, int row, int column) {
    const int left = layout.x + (column - 1) * font.cellWidth() * layout.scale;
    const int top = layout.y + (row - 1) * font.cellHeight() * layout.scale;
    if (left < 0 || top < 0 || left + font.cellWidth() * layout.scale > picture.width() ||
        top + font.cellHeight() * layout.scale > picture.height())
        return std::nullopt;
    // Each pixel of the cell as a palette colour, one sample per font pixel.
    std::vector<int> colours;
    std::array<bool, 16> seen{};
    for (int y = 0; y < font.cellHeight(); ++y) {
        for (int x = 0; x < font.cellWidth(); ++x) {
            // Samples the top left pixel of each scaled block; the block's other pixels aren't
            // looked at.
            const std::optional<int> index = paletteIndex(picture.rgb(left + x * layout.scale, top + y * layout.scale));
            if (!index) return std::nullopt;
            colours.push_back(*index);
            seen[static_cast<std::size_t>(*index)] = true;
        }
    }
    std::vector<int> present;
    for (int k = 0; k < 16; ++k)
        if (seen[static_cast<std::size_t>(k)]) present.push_back(k);
    // One colour alone can't tell a space from a solid glyph, so it is reported as a space on that
    // colour, with 7 as a fixed foreground.
    if (present.size() == 1) return Cell{' ', 7, static_cast<std::uint8_t>(present[0])};
    if (present.size() != 2) return std::nullopt;
    // The pixels don't say which colour is the background, so both ways are tried, the lower
    // palette index as background first. If a glyph and its inverse both exist, that order
    // decides.
    for (const auto& [background, foreground] : {std::pair{present[0], present[1]}, std::pair{present[1], present[0]}}) {
        std::vector<std::uint32_t> rows(static_cast<std::size_t>(font.cellHeight()), 0);
        for (int y = 0; y < font.cellHeight(); ++y)
            for (int x = 0; x < font.cellWidth(); ++x)
                if (colours[static_cast<std::size_t>(y * font.cellWidth() + x)] == foreground)
                    rows[static_cast<std::size_t>(y)] |= 1U << x;
        // Among glyphs with equal bitmaps the lowest code is returned.
        for (int glyph = 0; glyph < 256; ++glyph) {
            bool same = true;
            for (int y = 0; same && y < font.cellHeight(); ++y)
                same = font.rowBits(static_cast<unsigned char>(glyph), y) == rows[static_cast<std::size_t>(y)];
            if (same)
                return Cell{static_cast<unsigned char>(glyph), static_cast<std::uint8_t>(foreground),
                            static_cast<std::uint8_t>(background)};
        }
    }
    return std::nullopt;
}

std::string readRow(const Picture& picture, const CellFont& font, PictureLayout layout, int row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) {
        const std::optional<Cell> cell = readCell(picture, font, layout, row, column);
        // An unreadable cell still adds one character, so column c is always at index c - 1. Glyph
        // 0 looks the same as an unreadable cell here.
        text += cell ? static_cast<char>(cell->glyph) : '\0';
    }
    return text;
}

}  // namespace dravenix::test
