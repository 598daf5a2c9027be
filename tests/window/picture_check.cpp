#include "tests/window/picture_check.h"

#include <array>
#include <vector>

namespace dravenix::test {
namespace {

std::optional<int> paletteIndex(Rgb colour) {
    for (std::size_t k = 0; k < kPcPalette.size(); ++k)
        if (kPcPalette[k] == colour) return static_cast<int>(k);
    return std::nullopt;
}

std::string describe(Rgb colour) {
    return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," + std::to_string(colour.blue);
}

}  // namespace

Rgb pixelAt(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    const int bytes = surface->format->BytesPerPixel;
    const Uint8* at = row + static_cast<std::ptrdiff_t>(x) * bytes;
    Uint32 value = 0;
    switch (bytes) {
        case 4:
            value = *reinterpret_cast<const Uint32*>(at);
            break;
        case 3:
            value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (at[0] | at[1] << 8 | at[2] << 16) : (at[2] | at[1] << 8 | at[0] << 16);
            break;
        case 2:
            value = *reinterpret_cast<const Uint16*>(at);
            break;
        default:
            value = *at;
            break;
    }
    Rgb colour{};
    SDL_GetRGB(value, surface->format, &colour.red, &colour.green, &colour.blue);
    return colour;
}

std::string pictureMismatch(const SDL_Surface* surface, const ScreenBuffer& screen, const CellFont& font,
                            PictureLayout layout) {
    const int cellWidth = font.cellWidth() * layout.scale;
    const int cellHeight = font.cellHeight() * layout.scale;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const int inX = x - layout.x;
            const int inY = y - layout.y;
            Rgb expected = kPcPalette[0];
            std::string where = "outside the picture";
            if (inX >= 0 && inY >= 0 && inX < cellWidth * kScreenColumns && inY < cellHeight * kScreenRows) {
                const int row = inY / cellHeight + 1;
                const int column = inX / cellWidth + 1;
                const Cell& cell = screen.cell(row, column);
                const bool lit = font.lit(cell.glyph, inX % cellWidth / layout.scale, inY % cellHeight / layout.scale);
                expected = kPcPalette[lit ? cell.foreground : cell.background];
                where = "in cell " + std::to_string(row) + "," + std::to_string(column) + " (glyph " +
                        std::to_string(cell.glyph) + ")";
            }
            const Rgb actual = pixelAt(surface, x, y);
            if (!(actual == expected))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " " + where + " is " + describe(actual) +
                       ", not " + describe(expected);
        }
    }
    return {};
}

std::optional<Cell> readCell(const SDL_Surface* surface, const CellFont& font, PictureLayout layout, int row,
                             int column) {
    const int left = layout.x + (column - 1) * font.cellWidth() * layout.scale;
    const int top = layout.y + (row - 1) * font.cellHeight() * layout.scale;
    std::vector<int> colours;
    colours.reserve(static_cast<std::size_t>(font.cellWidth() * font.cellHeight()));
    std::array<bool, 16> seen{};
    for (int y = 0; y < font.cellHeight(); ++y) {
        for (int x = 0; x < font.cellWidth(); ++x) {
            const std::optional<int> index =
                paletteIndex(pixelAt(surface, left + x * layout.scale, top + y * layout.scale));
            if (!index) return std::nullopt;
            colours.push_back(*index);
            seen[static_cast<std::size_t>(*index)] = true;
        }
    }
    std::vector<int> present;
    for (int k = 0; k < 16; ++k)
        if (seen[static_cast<std::size_t>(k)]) present.push_back(k);
    if (present.size() == 1) return Cell{' ', 7, static_cast<std::uint8_t>(present[0])};
    if (present.size() != 2) return std::nullopt;
    // Black first as the background, then the other way round.
    for (const auto& [background, foreground] : {std::pair{present[0], present[1]}, std::pair{present[1], present[0]}}) {
        for (int glyph = 0; glyph < 256; ++glyph) {
            bool same = true;
            for (int y = 0; same && y < font.cellHeight(); ++y)
                for (int x = 0; same && x < font.cellWidth(); ++x)
                    same = font.lit(static_cast<unsigned char>(glyph), x, y) ==
                           (colours[static_cast<std::size_t>(y * font.cellWidth() + x)] == foreground);
            if (same)
                return Cell{static_cast<unsigned char>(glyph), static_cast<std::uint8_t>(foreground),
                            static_cast<std::uint8_t>(background)};
        }
    }
    return std::nullopt;
}

std::string readRow(const SDL_Surface* surface, const CellFont& font, PictureLayout layout, int row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) {
        const std::optional<Cell> cell = readCell(surface, font, layout, row, column);
        text += cell ? static_cast<char>(cell->glyph) : '?';
    }
    return text;
}

}  // namespace dravenix::test
