// The PSF loader: both versions, gzip and plain files, the Unicode table,
// and broken files, which give a reason and never a crash.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "tests/window/font_files.h"
#include "window/psf_font.h"

namespace dravenix {
namespace {

using test::Bytes;
using test::patternGlyph;
using test::TestGlyph;

// Glyph 0 blank, then three distinct glyphs; glyph 2 shows two characters,
// glyph 3 has a combining sequence that must not count as its character.
std::vector<TestGlyph> sampleGlyphs(int width, int height) {
    std::vector<TestGlyph> glyphs{TestGlyph{{}, {U' '}, {}}, patternGlyph(width, height, 1, {U'A'}),
                                  patternGlyph(width, height, 2, {U'\u2500', U'\u2501'}),
                                  patternGlyph(width, height, 4, {U'\u00E9'})};
    glyphs[3].sequence = {U'e', U'\u0301'};
    return glyphs;
}

void expectSameBitmap(const PsfFont& font, int glyph, const TestGlyph& expected) {
    for (int y = 0; y < font.height(); ++y)
        for (int x = 0; x < font.width(); ++x)
            ASSERT_EQ(font.pixel(glyph, x, y), expected.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                << "glyph " << glyph << " pixel " << x << "," << y;
}

TEST(PsfFont, BothVersionsReadTheirGlyphsAndTable) {
    struct Row {
        const char* name;
        int width;
        int height;
        std::function<Bytes(const std::vector<TestGlyph>&)> make;
    };
    const std::vector<Row> rows{
        {"version 1, 8x16", 8, 16, [](const auto& g) { return test::psf1Font(16, g, true); }},
        {"version 1, 8x8", 8, 8, [](const auto& g) { return test::psf1Font(8, g, true); }},
        {"version 2, 8x16", 8, 16, [](const auto& g) { return test::psf2Font(8, 16, g, true); }},
        // Two bytes a row, the second only partly used.
        {"version 2, 12x20", 12, 20, [](const auto& g) { return test::psf2Font(12, 20, g, true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<TestGlyph> glyphs = sampleGlyphs(row.width, row.height);
        std::string problem;
        const std::optional<PsfFont> font = PsfFont::parse(row.make(glyphs), problem);
        ASSERT_TRUE(font) << problem;
        EXPECT_EQ(font->width(), row.width);
        EXPECT_EQ(font->height(), row.height);
        EXPECT_TRUE(font->hasUnicodeTable());
        EXPECT_EQ(font->glyphFor(U'A'), 1);
        EXPECT_EQ(font->glyphFor(U'\u2500'), 2);
        EXPECT_EQ(font->glyphFor(U'\u2501'), 2);
        EXPECT_EQ(font->glyphFor(U'\u00E9'), 3);
        // The sequence's characters are not glyph 3's own.
        EXPECT_EQ(font->glyphFor(U'e'), std::nullopt);
        EXPECT_EQ(font->glyphFor(U'\u0301'), std::nullopt);
        EXPECT_EQ(font->glyphFor(U'B'), std::nullopt);
        for (int glyph = 1; glyph <= 3; ++glyph) expectSameBitmap(*font, glyph, glyphs[static_cast<std::size_t>(glyph)]);
        // Outside the glyphs or the cell nothing is set.
        EXPECT_FALSE(font->pixel(1, row.width, 0));
        EXPECT_FALSE(font->pixel(font->glyphCount(), 0, 0));
    }
}

TEST(PsfFont, AFontWithoutATableLooksNothingUp) {
    std::string problem;
    const std::optional<PsfFont> font = PsfFont::parse(test::psf1Font(16, sampleGlyphs(8, 16), false), problem);
    ASSERT_TRUE(font) << problem;
    EXPECT_FALSE(font->hasUnicodeTable());
    EXPECT_EQ(font->glyphCount(), 256);
    EXPECT_EQ(font->glyphFor(U'A'), std::nullopt);
}

TEST(PsfFont, GzipAndPlainFilesReadAlike) {
    test::ScratchFolder scratch;
    const std::vector<TestGlyph> glyphs = sampleGlyphs(8, 14);
    const Bytes bytes = test::psf2Font(8, 14, glyphs, true);
    for (const std::string& path : {scratch.write("plain.psf", bytes), writeGzip(scratch, "packed.psf.gz", bytes)}) {
        SCOPED_TRACE(path);
        std::string problem;
        const std::optional<PsfFont> font = PsfFont::load(path, problem);
        ASSERT_TRUE(font) << problem;
        EXPECT_EQ(font->glyphFor(U'\u2501'), 2);
        expectSameBitmap(*font, 2, glyphs[2]);
    }
}

Bytes withByte(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

Bytes cutTo(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

Bytes withLittle32(Bytes bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t k = 0; k < 4; ++k) bytes.at(at + k) = static_cast<std::uint8_t>(value >> (8 * k));
    return bytes;
}

TEST(PsfFont, BrokenFontsGiveAReason) {
    const std::vector<TestGlyph> glyphs = sampleGlyphs(8, 16);
    const Bytes v1 = test::psf1Font(16, glyphs, true);
    const Bytes v2 = test::psf2Font(8, 16, glyphs, true);
    const std::size_t v1Glyphs = 4 + 256 * 16;
    const std::size_t v2Glyphs = 32 + 4 * 16;
    // A table entry that is one UTF-8 lead byte with nothing after it.
    Bytes badUtf8 = cutTo(v2, v2Glyphs);
    badUtf8.insert(badUtf8.end(), {0xE2, 0x94, 0xFF, 0xFF, 0xFF, 0xFF});
    struct Row {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    const std::vector<Row> rows{
        {"empty", {}, "not a PSF font"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PSF font"},
        {"v1 header cut", cutTo(v1, 3), "header is cut short"},
        {"v1 no rows", withByte(v1, 3, 0), "pixels high"},
        {"v1 glyphs cut", cutTo(v1, v1Glyphs - 1), "glyphs are cut short"},
        {"v1 table cut", cutTo(v1, v1.size() - 1), "Unicode table is cut short"},
        {"v1 table cut mid-entry", cutTo(v1, v1Glyphs + 3), "Unicode table is cut short"},
        {"v2 header cut", cutTo(v2, 31), "header is cut short"},
        {"v2 header size too small", withLittle32(v2, 8, 16), "header size"},
        {"v2 header size past the end", withLittle32(v2, 8, 1u << 30), "header size"},
        {"v2 no glyphs", withLittle32(v2, 16, 0), "number of glyphs"},
        {"v2 four billion glyphs", withLittle32(v2, 16, 0xFFFFFFFFu), "number of glyphs"},
        {"v2 zero wide", withLittle32(v2, 28, 0), "pixels"},
        {"v2 too wide", withLittle32(v2, 28, 40), "pixels"},
        {"v2 too high", withLittle32(withLittle32(v2, 24, 100), 20, 100), "pixels"},
        {"v2 glyph size wrong", withLittle32(v2, 20, 15), "glyph size"},
        {"v2 glyphs cut", cutTo(v2, v2Glyphs - 1), "glyphs are cut short"},
        {"v2 table cut", cutTo(v2, v2.size() - 1), "Unicode table is cut short"},
        {"v2 broken UTF-8", badUtf8, "broken UTF-8"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string problem;
        EXPECT_FALSE(PsfFont::parse(row.bytes, problem));
        EXPECT_NE(problem.find(row.reason), std::string::npos) << problem;
    }
}

TEST(PsfFont, BrokenFilesNameTheFileAndTheReason) {
    test::ScratchFolder scratch;
    const Bytes v2 = test::psf2Font(8, 16, sampleGlyphs(8, 16), true);
    const std::string packed = writeGzip(scratch, "whole.psf.gz", v2);
    std::ifstream in(packed, std::ios::binary);
    Bytes gzipBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Row {
        const char* name;
        std::string path;
        const char* reason;
    };
    const std::vector<Row> rows{
        {"missing", (scratch.path() / "absent.psf.gz").string(), "No such file"},
        {"a folder", scratch.path().string(), "Is a directory"},
        {"gzip cut in the middle", scratch.write("cut.psf.gz", cutTo(gzipBytes, gzipBytes.size() / 2)), "unexpected end"},
        {"gzip of a text", writeGzip(scratch, "text.psf.gz", {'h', 'i'}), "not a PSF font"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string problem;
        EXPECT_FALSE(PsfFont::load(row.path, problem));
        EXPECT_EQ(problem.rfind("cannot use the font " + row.path + ": ", 0), 0u) << problem;
        EXPECT_NE(problem.find(row.reason), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace dravenix
