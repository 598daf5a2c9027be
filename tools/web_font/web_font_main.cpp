// Converts a PSF font into the page's glyph file with the window's own font
// code, so the page shows the very cells the window draws.
//
//   web_font FONT.psf[.gz] OUTPUT
//
// The output: "DRVF", the cell width and height (one byte each), then for
// each of the 256 glyphs, for each pixel row, the row's bits as a 32-bit
// little-endian number (bit x set where column x is foreground).

#include <cstdio>
#include <fstream>
#include <string>

#include "window/cell_font.h"
#include "window/psf_font.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: web_font FONT OUTPUT\n", stderr);
        return 2;
    }
    std::string problem;
    const auto font = dravenix::PsfFont::load(argv[1], problem);
    if (!font) {
        std::fprintf(stderr, "web_font: %s: %s\n", argv[1], problem.c_str());
        return 1;
    }
    const dravenix::CellFont cells(*font);
    if (!cells.missing().empty()) {
        std::fprintf(stderr, "web_font: %s lacks %zu of the game's glyphs\n", argv[1], cells.missing().size());
        return 1;
    }
    std::string bytes = "DRVF";
    bytes += static_cast<char>(cells.cellWidth());
    bytes += static_cast<char>(cells.cellHeight());
    for (int glyph = 0; glyph < 256; ++glyph) {
        for (int y = 0; y < cells.cellHeight(); ++y) {
            const std::uint32_t row = cells.rowBits(static_cast<unsigned char>(glyph), y);
            for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((row >> shift) & 0xFF);
        }
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "web_font: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
