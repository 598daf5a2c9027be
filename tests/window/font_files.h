#pragma once
// PSF fonts made in memory for the tests, and a way to write them packed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "window/cell_font.h"

namespace dravenix::test {

using Bytes = std::vector<std::uint8_t>;

// One glyph: its rows as strings of '#' (set) and '.' (clear), and the
// characters its table entry lists (then, after a sequence mark, one
// combining sequence when `sequence` is not empty).
struct TestGlyph {
    std::vector<std::string> rows;
    std::vector<char32_t> characters;
    std::vector<char32_t> sequence;
};

// A version 1 font: 8 pixels wide, 256 glyphs (512 when `has512`: the ones
// given, then blank ones), a Unicode table when `table`.
Bytes psf1Font(int height, const std::vector<TestGlyph>& glyphs, bool table, bool has512 = false);
// A version 2 font of any width, exactly the glyphs given; with
// `paddingSet`, the unused bits at the end of every row are set, as a font
// may leave them.
Bytes psf2Font(int width, int height, const std::vector<TestGlyph>& glyphs, bool table, bool paddingSet = false);

// A glyph of the given size whose pixel (x, y) is set when (x * 3 + y * 5 +
// salt) % 7 < 3: distinct glyphs for distinct salts, no row or column blank.
TestGlyph patternGlyph(int width, int height, int salt, std::vector<char32_t> characters);

// The window's default font (console-data's VGA font), read once; throws
// when it cannot be read.
const CellFont& defaultCellFont();

// Writes the bytes gzip-compressed into the folder; the file's full path.
std::string writeGzip(const ScratchFolder& folder, std::string_view name, const Bytes& bytes);

}  // namespace dravenix::test
