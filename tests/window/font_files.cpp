/*
 * Builds PSF fonts byte by byte, so that a test knows exactly which bits a loader has to give
 * back. Both font builders write a header, then the bitmaps through appendBitmap, then on request
 * a Unicode table whose entries stand in glyph order, so that an entry's place tells its glyph.
 * The table's encoding differs: 16-bit values in version 1, UTF-8 in version 2. The bytes can be
 * parsed directly or packed into a file with writeGzip, while defaultCellFont loads a font from
 * disk and keeps it for later calls.
 */
#include "tests/window/font_files.h"

#include <fstream>
#include <optional>
#include <stdexcept>

#include <zlib.h>

#include "window/psf_font.h"
#include "window/window_front_end.h"

namespace dravenix::test {
namespace {

void appendLittle32(Bytes& out, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

// Keeps the low 16 bits only, so a version 1 table takes characters up to U+FFFF.
void appendLittle16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// U+2500 becomes E2 94 80. No byte of a valid character is 0xFE or 0xFF, which leaves those two
// free as marks in a version 2 table.
void appendUtf8(Bytes& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<std::uint8_t>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | c >> 6));
        out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<std::uint8_t>(0xE0 | c >> 12));
        out.push_back(static_cast<std::uint8_t>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<std::uint8_t>(0xF0 | c >> 18));
        out.push_back(static_cast<std::uint8_t>(0x80 | (c >> 12 & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    }
}

// A null glyph, a missing row or a row too short gives clear pixels, so a TestGlyph with no rows
// is a blank of any size.
void appendBitmap(Bytes& out, int width, int height, const TestGlyph* glyph, bool paddingSet = false) {
    const int bytesPerRow = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
        for (int b = 0; b < bytesPerRow; ++b) {
            std::uint8_t byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = b * 8 + bit;
                if (glyph != nullptr && x < width && static_cast<std::size_t>(y) < glyph->rows.size() &&
                    static_cast<std::size_t>(x) < glyph->rows[static_cast<std::size_t>(y)].size() &&
                    glyph->rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                    byte |= static_cast<std::uint8_t>(0x80 >> bit);
                // At width 12 the second byte of a row leaves x from 12 to 15 unused, which sets
                // 0x0F.
                if (paddingSet && x >= width) byte |= static_cast<std::uint8_t>(0x80 >> bit);
            }
            out.push_back(byte);
        }
    }
}

}  // namespace

Bytes psf1Font(int height, const std::vector<TestGlyph>& glyphs, bool table, bool has512) {
    const std::size_t count = has512 ? 512 : 256;
    Bytes out{0x36, 0x04, static_cast<std::uint8_t>((table ? 0x02 : 0x00) | (has512 ? 0x01 : 0x00)),
              static_cast<std::uint8_t>(height)};
    // Glyphs past the count are left out: of 301 given without has512, the first 256 are written.
    for (std::size_t k = 0; k < count; ++k) appendBitmap(out, 8, height, k < glyphs.size() ? &glyphs[k] : nullptr);
    if (!table) return out;
    for (std::size_t k = 0; k < count; ++k) {
        if (k < glyphs.size()) {
            for (char32_t c : glyphs[k].characters) appendLittle16(out, c);
            if (!glyphs[k].sequence.empty()) {
                appendLittle16(out, 0xFFFE);
                for (char32_t c : glyphs[k].sequence) appendLittle16(out, c);
            }
        }
        // Blank glyphs need their end mark too, or the entries after them would shift to the wrong
        // glyph.
        appendLittle16(out, 0xFFFF);
    }
    return out;
}

Bytes psf2Font(int width, int height, const std::vector<TestGlyph>& glyphs, bool table, bool paddingSet) {
    Bytes out{0x72, 0xB5, 0x4A, 0x86};
    // Seven 32-bit fields follow the magic, at offsets 4 to 28: version, header size, flags, glyph
    // count, bytes per glyph, height, width. Tests patch them by offset, so their order must stay.
    appendLittle32(out, 0);
    appendLittle32(out, 32);
    appendLittle32(out, table ? 1 : 0);
    appendLittle32(out, static_cast<std::uint32_t>(glyphs.size()));
    appendLittle32(out, static_cast<std::uint32_t>(height * ((width + 7) / 8)));
    appendLittle32(out, static_cast<std::uint32_t>(height));
    appendLittle32(out, static_cast<std::uint32_t>(width));
    for (const TestGlyph& glyph : glyphs) appendBitmap(out, width, height, &glyph, paddingSet);
    if (!table) return out;
    for (const TestGlyph& glyph : glyphs) {
        for (char32_t c : glyph.characters) appendUtf8(out, c);
        if (!glyph.sequence.empty()) {
            out.push_back(0xFE);
            for (char32_t c : glyph.sequence) appendUtf8(out, c);
        }
        out.push_back(0xFF);
    }
    return out;
}

TestGlyph patternGlyph(int width, int height, int salt, std::vector<char32_t> characters) {
    TestGlyph glyph;
    for (int y = 0; y < height; ++y) {
        std::string row;
        // Width 8 and salt 1 give "#.#..#.#" as row 0. Salts count modulo 7, so two that are seven
        // apart draw the same glyph.
        for (int x = 0; x < width; ++x) row += (x * 3 + y * 5 + salt) % 7 < 3 ? '#' : '.';
        glyph.rows.push_back(row);
    }
    glyph.characters = std::move(characters);
    return glyph;
}

std::string writeGzip(const ScratchFolder& folder, std::string_view name, const Bytes& bytes) {
    const std::filesystem::path file = folder / name;
    gzFile out = gzopen(file.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot write " + file.string());
    gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
    // Closing writes out what zlib still holds, so it has to come before the path is handed to a
    // reader.
    gzclose(out);
    return file.string();
}

const CellFont& defaultCellFont() {
    // A throw leaves the static unset, so the next call tries to load again.
    static const CellFont font = [] {
        std::string problem;
        const std::optional<PsfFont> psf = PsfFont::load(kDefaultFontPath, problem);
        if (!psf) throw std::runtime_error(problem);
        return CellFont(*psf);
    }();
    return font;
}

}  // namespace dravenix::test
