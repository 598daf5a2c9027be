// The notice for a font that lacks glyphs: it names as many as it may, then
// counts the rest.

#include <gtest/gtest.h>

#include "window/glyph_notice.h"

namespace dravenix {
namespace {

TEST(GlyphNotice, NamesUpToEightGlyphsThenCountsTheRest) {
    // Glyph bytes, in the order a font is found to lack them.
    const std::vector<unsigned char> lacking{16, 17, 24, 25, 174, 175, 196, 205, 219, 254};
    struct Row {
        std::size_t count;
        std::string names;
    };
    const std::vector<Row> rows{
        {1, "U+25BA"},
        {7, "U+25BA, U+25C4, U+2191, U+2193, U+00AB, U+00BB, U+2500"},
        {8, "U+25BA, U+25C4, U+2191, U+2193, U+00AB, U+00BB, U+2500, U+2550"},
        {9, "U+25BA, U+25C4, U+2191, U+2193, U+00AB, U+00BB, U+2500, U+2550 and 1 more"},
        {10, "U+25BA, U+25C4, U+2191, U+2193, U+00AB, U+00BB, U+2500, U+2550 and 2 more"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        const std::vector<unsigned char> missing(lacking.begin(), lacking.begin() + static_cast<std::ptrdiff_t>(row.count));
        EXPECT_EQ(missingGlyphsNotice("/fonts/thin.psf", missing),
                  "the font /fonts/thin.psf lacks " + std::to_string(row.count) + " of the game's glyphs (" + row.names +
                      "); they show as hollow boxes");
    }
}

}  // namespace
}  // namespace dravenix
