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
    // Glyph 0 has no rows at all: the builders write it as a blank, but expectSameBitmap indexes
    // the rows and so must not be given it. The salts 1, 2 and 4 keep the other three bitmaps
    // apart.
    std::vector<TestGlyph> glyphs{TestGlyph{{}, {U' '}, {}}, patternGlyph(width, height, 1, {U'A'}),
                                  patternGlyph(width, height, 2, {U'\u2500', U'\u2501'}),
                                  patternGlyph(width, height, 4, {U'\u00E9'})};
    glyphs[3].sequence = {U'e', U'\u0301'};
    return glyphs;
}

// Needs a glyph with at least as many rows and columns as the font's cell. ASSERT_EQ leaves only
// this helper, so a wrong bitmap is reported once, at its first bad pixel, and the calling test
// goes on.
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
    // Each row holds a function rather than finished bytes, because the glyphs must first be drawn
    // in that row's size.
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
        // Both characters of one table entry have to lead to the same glyph.
        EXPECT_EQ(font->glyphFor(U'\u2500'), 2);
        EXPECT_EQ(font->glyphFor(U'\u2501'), 2);
        EXPECT_EQ(font->glyphFor(U'\u00E9'), 3);
        // The sequence's characters are not glyph 3's own.
        EXPECT_EQ(font->glyphFor(U'e'), std::nullopt);
        EXPECT_EQ(font->glyphFor(U'\u0301'), std::nullopt);
        EXPECT_EQ(font->glyphFor(U'B'), std::nullopt);
        // Starts at 1 because glyph 0 has no rows to compare with.
        for (int glyph = 1; glyph <= 3; ++glyph) expectSameBitmap(*font, glyph, glyphs[static_cast<std::size_t>(glyph)]);
        // Outside the glyphs or the cell nothing is set.
        EXPECT_FALSE(font->pixel(1, row.width, 0));
        // The count itself is the first number past the end: 256 for the version 1 rows, which are
        // filled up with blanks, and 4 for the version 2 rows.
        EXPECT_FALSE(font->pixel(font->glyphCount(), 0, 0));
    }
}

// 'A' belongs to glyph 1 in the sample, but that link is written only into the table, so without
// one the lookup has nothing to go by. The four glyphs given still make a font of 256.
TEST(PsfFont, AFontWithoutATableLooksNothingUp) {
    std::string problem;
    const std::optional<PsfFont> font = PsfFont::parse(test::psf1Font(16, sampleGlyphs(8, 16), false), problem);
    ASSERT_TRUE(font) << problem;
    EXPECT_FALSE(font->hasUnicodeTable());
    EXPECT_EQ(font->glyphCount(), 256);
    EXPECT_EQ(font->glyphFor(U'A'), std::nullopt);
}

// The same bytes go to disk twice, once as they are and once packed, so any difference in the
// result comes from the reading. writeGzip needs no test:: here, as the compiler finds it through
// the type of its folder argument.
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

// Works on a copy, so one good font can serve many broken rows. at() throws when the offset lies
// outside the font, so a wrong offset fails the test instead of writing past the end.
Bytes withByte(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// Meant for sizes up to the present one; a larger size would add zero bytes instead of cutting.
Bytes cutTo(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// Patches one header field in the byte order psf2Font writes. The offsets used below are 8 for the
// header size, 12 for the flags, 16 for the glyph count, 20 for the bytes per glyph, 24 for the
// height and 28 for the width.
Bytes withLittle32(Bytes bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t k = 0; k < 4; ++k) bytes.at(at + k) = static_cast<std::uint8_t>(value >> (8 * k));
    return bytes;
}

TEST(PsfFont, BrokenFontsGiveAReason) {
    const std::vector<TestGlyph> glyphs = sampleGlyphs(8, 16);
    const Bytes v1 = test::psf1Font(16, glyphs, true);
    const Bytes v2 = test::psf2Font(8, 16, glyphs, true);
    // The offsets at which the tables begin: 4 + 256 * 16 = 4100 for version 1 and 32 + 4 * 16 =
    // 96 for version 2. Cutting one byte before them damages the last glyph; cutting a few bytes
    // after them damages the table.
    const std::size_t v1Glyphs = 4 + 256 * 16;
    const std::size_t v2Glyphs = 32 + 4 * 16;
    // A table entry that is one UTF-8 lead byte with nothing after it.
    Bytes badUtf8 = cutTo(v2, v2Glyphs);
    // 0xE2 opens a character of three bytes and 0x94 fits as its second, but 0xFF stands where the
    // third belongs. The four 0xFF bytes close one entry for each of the four glyphs, so the table
    // is whole apart from that character.
    badUtf8.insert(badUtf8.end(), {0xE2, 0x94, 0xFF, 0xFF, 0xFF, 0xFF});
    struct Row {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Two kinds of table damage are told apart: a file that ends inside a character or before an
    // end mark is cut short, while a wrong byte inside a character is broken UTF-8. The "too high"
    // row changes the glyph size to 100 along with the height, so that the two fields agree and
    // only the height is at fault.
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
        {"v2 UTF-8 broken by a separator", withByte(badUtf8, v2Glyphs + 1, 0xFF), "broken UTF-8"},
        // Glyph 2's entry begins 4 bytes into the table, with a three-byte character.
        {"v2 table cut after a lead byte", cutTo(v2, v2Glyphs + 5), "Unicode table is cut short"},
        {"v2 table cut inside a character", cutTo(v2, v2Glyphs + 6), "Unicode table is cut short"},
        {"v1 table cut inside a value", cutTo(v1, v1Glyphs + 1), "Unicode table is cut short"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string problem;
        EXPECT_FALSE(PsfFont::parse(row.bytes, problem));
        // The reason is looked for anywhere in the message, so its wording around that part may
        // change freely.
        EXPECT_NE(problem.find(row.reason), std::string::npos) << problem;
    }
}

// Width, height and the glyph size that goes with them.
Bytes withSize(Bytes bytes, std::uint32_t width, std::uint32_t height) {
    // Keeps the three fields in step, so that a refusal can only be about the size itself and not
    // about a glyph size that disagrees. For 33x16 a row takes 5 bytes and a glyph 80. The bitmaps
    // stay as they were.
    bytes = withLittle32(bytes, 28, width);
    bytes = withLittle32(bytes, 24, height);
    return withLittle32(bytes, 20, height * ((width + 7) / 8));
}

// Glyphs without rows, which the builders write as zero bytes; at 8x1 each takes a single byte, so
// 65536 of them stay small.
std::vector<TestGlyph> blankGlyphs(std::size_t count) { return std::vector<TestGlyph>(count); }

TEST(PsfFont, EveryHeaderLimitHoldsExactlyAtItsBound) {
    const std::vector<TestGlyph> glyphs = sampleGlyphs(8, 16);
    const Bytes v1 = test::psf1Font(16, glyphs, false);
    const Bytes v2 = test::psf2Font(8, 16, glyphs, false);
    // A header four bytes longer than the 32 it needs, the glyphs after it.
    Bytes padded = withLittle32(v2, 8, 36);
    // 0xAA has its top bit set. If the parser took the glyphs to begin at 32 whatever the header
    // size says, glyph 0 would show pixel (0, 0) set, which the end of this test rules out.
    padded.insert(padded.begin() + 32, {0xAA, 0xAA, 0xAA, 0xAA});
    struct Row {
        const char* name;
        Bytes bytes;
        const char* reason;  // nullptr: the font is read
        int width;
        int height;
        int count;
    };
    // Limits come in pairs, the last value allowed and the first refused. The rows just over a
    // limit also hold too few glyph bytes for their patched header, so the limit has to be found
    // before the shortage. A header size equal to the 96 bytes of the file passes as a header but
    // leaves no room for glyphs; 97 is refused as a header size.
    const std::vector<Row> rows{
        {"v1 header alone", cutTo(v1, 4), "glyphs are cut short", 0, 0, 0},
        {"v1 one row high", test::psf1Font(1, {}, false), nullptr, 8, 1, 256},
        {"v1 64 rows high", test::psf1Font(64, {}, false), nullptr, 8, 64, 256},
        {"v1 65 rows high", withByte(test::psf1Font(64, {}, false), 3, 65), "65 pixels high", 0, 0, 0},
        {"v1 glyphs exactly there", cutTo(v1, 4 + 256 * 16), nullptr, 8, 16, 256},
        {"v2 header exactly 32", cutTo(v2, 32 + 4 * 16), nullptr, 8, 16, 4},
        {"v2 header size 31", withLittle32(v2, 8, 31), "header size", 0, 0, 0},
        {"v2 header size 36, glyphs after it", padded, nullptr, 8, 16, 4},
        {"v2 header size the whole file", withLittle32(v2, 8, static_cast<std::uint32_t>(v2.size())), "glyphs are cut short", 0, 0, 0},
        {"v2 header size past the file", withLittle32(v2, 8, static_cast<std::uint32_t>(v2.size() + 1)), "header size", 0, 0, 0},
        {"v2 one glyph", test::psf2Font(8, 16, {glyphs[1]}, false), nullptr, 8, 16, 1},
        {"v2 65536 glyphs", test::psf2Font(8, 1, blankGlyphs(65536), false), nullptr, 8, 1, 65536},
        {"v2 65537 glyphs", withLittle32(test::psf2Font(8, 1, blankGlyphs(65536), false), 16, 65537), "number of glyphs", 0, 0, 0},
        {"v2 1x1 pixel", test::psf2Font(1, 1, glyphs, false), nullptr, 1, 1, 4},
        {"v2 32 wide", test::psf2Font(32, 16, glyphs, false), nullptr, 32, 16, 4},
        {"v2 33 wide", withSize(test::psf2Font(32, 16, glyphs, false), 33, 16), "33x16 pixels", 0, 0, 0},
        {"v2 64 high", test::psf2Font(8, 64, glyphs, false), nullptr, 8, 64, 4},
        {"v2 65 high", withSize(test::psf2Font(8, 64, glyphs, false), 8, 65), "8x65 pixels", 0, 0, 0},
        {"v2 zero high", withSize(v2, 8, 0), "8x0 pixels", 0, 0, 0},
        {"v2 glyph size one more", withLittle32(v2, 20, 17), "glyph size", 0, 0, 0},
        {"v2 glyph size one less", withLittle32(v2, 20, 15), "glyph size", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string problem;
        const std::optional<PsfFont> font = PsfFont::parse(row.bytes, problem);
        if (row.reason != nullptr) {
            EXPECT_FALSE(font);
            EXPECT_NE(problem.find(row.reason), std::string::npos) << problem;
            // A refused font has no sizes to compare.
            continue;
        }
        ASSERT_TRUE(font) << problem;
        EXPECT_EQ(font->width(), row.width);
        EXPECT_EQ(font->height(), row.height);
        EXPECT_EQ(font->glyphCount(), row.count);
    }
    // The padding is skipped, not read as the first glyph.
    std::string problem;
    // Parsed once more, as the rows compare only sizes and counts, which would come out right even
    // with the glyphs read from the wrong place.
    const std::optional<PsfFont> font = PsfFont::parse(padded, problem);
    ASSERT_TRUE(font) << problem;
    expectSameBitmap(*font, 1, glyphs[1]);
    EXPECT_FALSE(font->pixel(0, 0, 0));
}

// Widths on both sides of each byte boundary and the widest allowed, with
// the rows' unused bits set and nothing after the last glyph: every pixel of
// every glyph reads as drawn, and nothing past a glyph's width, height or
// the glyph table does (the sanitizer build sees a read past its end).
TEST(PsfFont, BoundaryWidthsReadEveryPixelAndNothingPastThem) {
    // Width 8 fills its byte and width 9 starts a second one with seven unused bits; 32 fills four
    // bytes.
    for (const int width : {1, 7, 8, 9, 14, 15, 16, 17, 31, 32}) {
        SCOPED_TRACE("width " + std::to_string(width));
        constexpr int kHeight = 5;
        // Each glyph's top left pixel set, so that a read one row too far lands on one.
        const std::vector<TestGlyph> glyphs{patternGlyph(width, kHeight, 0, {}), patternGlyph(width, kHeight, 1, {}),
                                            patternGlyph(width, kHeight, 2, {})};
        // No table, so the last row of glyph 2 ends the buffer, and with the unused bits set a
        // pixel read from them would show.
        const Bytes bytes = test::psf2Font(width, kHeight, glyphs, false, true);
        const int bytesPerRow = (width + 7) / 8;
        // Makes sure the builder added nothing behind the last glyph. Width 9 takes 2 bytes a row
        // and 10 a glyph, so 32 + 30 = 62 bytes.
        ASSERT_EQ(bytes.size(), 32u + 3u * kHeight * static_cast<std::size_t>(bytesPerRow));
        std::string problem;
        const std::optional<PsfFont> font = PsfFont::parse(bytes, problem);
        ASSERT_TRUE(font) << problem;
        for (int glyph = 0; glyph < 3; ++glyph) {
            expectSameBitmap(*font, glyph, glyphs[static_cast<std::size_t>(glyph)]);
            // At width 9, x runs from 9 to 16: 9 to 15 are the unused bits, all set in the file,
            // and 16 would be the first bit of the next row, or past the buffer after the last
            // one.
            for (int y = 0; y < kHeight; ++y)
                for (int x = width; x <= bytesPerRow * 8; ++x)
                    EXPECT_FALSE(font->pixel(glyph, x, y)) << "glyph " << glyph << " pixel " << x << "," << y;
            // Without a check on y, this row would be read from the top of the next glyph, or past
            // the end for the last one.
            for (int x = 0; x < width; ++x) EXPECT_FALSE(font->pixel(glyph, x, kHeight)) << "glyph " << glyph << " x " << x;
            EXPECT_FALSE(font->pixel(glyph, -1, 0));
            EXPECT_FALSE(font->pixel(glyph, 0, -1));
        }
        // The glyph numbers just outside on both sides, since the font holds 0 to 2.
        EXPECT_FALSE(font->pixel(3, 0, 0));
        EXPECT_FALSE(font->pixel(-1, 0, 0));
    }
}

TEST(PsfFont, Version1ModeGivesTheGlyphCountAndWhetherATableFollows) {
    // Glyph 300 exists only in a font of 512.
    std::vector<TestGlyph> glyphs = sampleGlyphs(8, 16);
    // Adds empty glyphs from 4 on, so only glyph 300 carries the character 'Z'. Its number does
    // not fit a font of 256, and there the builder leaves it out.
    glyphs.resize(301);
    glyphs[300] = test::patternGlyph(8, 16, 5, {U'Z'});
    const Bytes with512 = test::psf1Font(16, glyphs, true, true);
    struct Row {
        const char* name;
        Bytes bytes;
        int count;
        bool table;
    };
    // The mode byte sits at offset 2. 0x05 is the 512 bit with the sequences bit and without the
    // table bit, 0x07 is all three, and the bytes after the header stay the same in both.
    const std::vector<Row> rows{
        {"256, no table", test::psf1Font(16, glyphs, false), 256, false},
        {"512, no table", test::psf1Font(16, glyphs, false, true), 512, false},
        {"256 with a table", test::psf1Font(16, glyphs, true), 256, true},
        {"512 with a table", with512, 512, true},
        // The sequences bit says a table follows, with or without the table bit.
        {"512 with sequences only", withByte(with512, 2, 0x05), 512, true},
        {"512 with table and sequences", withByte(with512, 2, 0x07), 512, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string problem;
        const std::optional<PsfFont> font = PsfFont::parse(row.bytes, problem);
        ASSERT_TRUE(font) << problem;
        EXPECT_EQ(font->glyphCount(), row.count);
        EXPECT_EQ(font->hasUnicodeTable(), row.table);
        // 'Z' needs both a table and 512 glyphs, while 'A' at glyph 1 needs only the table.
        EXPECT_EQ(font->glyphFor(U'Z'), row.table && row.count == 512 ? std::optional<int>(300) : std::nullopt);
        EXPECT_EQ(font->glyphFor(U'A'), row.table ? std::optional<int>(1) : std::nullopt);
        if (row.count == 512) expectSameBitmap(*font, 300, glyphs[300]);
    }
    // A table of 256 entries is short of the 512 the mode promises.
    std::string problem;
    // Mode 0x03 asks for 512 glyphs, or 8192 bytes, where 4096 bytes of glyphs and a short table
    // follow. Only the refusal is checked, not its reason.
    EXPECT_FALSE(PsfFont::parse(withByte(test::psf1Font(16, glyphs, true), 2, 0x03), problem));
}

TEST(PsfFont, Version2ReadsATableOnlyWhenItsFlagSaysSo) {
    const std::vector<TestGlyph> glyphs = sampleGlyphs(8, 16);
    const Bytes withTable = test::psf2Font(8, 16, glyphs, true);
    struct Row {
        std::uint32_t flags;
        bool table;
    };
    // The table's bytes follow the glyphs in every row; only bit 0 says to
    // read them.
    const std::vector<Row> rows{{0x0, false}, {0x1, true}, {0x2, false}, {0x3, true}, {0xFFFFFFFE, false}, {0xFFFFFFFF, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        std::string problem;
        // Only the flags at offset 12 change from row to row, so the table's presence in the
        // result can depend on nothing else.
        const std::optional<PsfFont> font = PsfFont::parse(withLittle32(withTable, 12, row.flags), problem);
        ASSERT_TRUE(font) << problem;
        EXPECT_EQ(font->hasUnicodeTable(), row.table);
        EXPECT_EQ(font->glyphFor(U'\u2501'), row.table ? std::optional<int>(2) : std::nullopt);
    }
}

TEST(PsfFont, BrokenFilesNameTheFileAndTheReason) {
    test::ScratchFolder scratch;
    const Bytes v2 = test::psf2Font(8, 16, sampleGlyphs(8, 16), true);
    const std::string packed = writeGzip(scratch, "whole.psf.gz", v2);
    std::ifstream in(packed, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a vector.
    Bytes gzipBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Row {
        const char* name;
        std::string path;
        const char* reason;
    };
    // Each row fails at a different stage: opening, reading a folder, unpacking, and parsing. The
    // packed text unpacks without error, so its refusal comes from the font check, and load must
    // still put the path in front of that reason.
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
        // rfind with position 0 can match only at the start, so the message has to begin with this
        // text and name the path as it was given.
        EXPECT_EQ(problem.rfind("cannot use the font " + row.path + ": ", 0), 0u) << problem;
        EXPECT_NE(problem.find(row.reason), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace dravenix
