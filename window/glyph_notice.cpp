/*
 * Builds the notice in two steps, first the list of code points and then the sentence around it,
 * whose total counts every missing glyph, named or not.
 */
#include "window/glyph_notice.h"

#include <array>
#include <cstdio>

#include "console/glyph_map.h"

namespace dravenix {
namespace {

// Missing glyphs named in the notice before it says how many more there are.
constexpr std::size_t kMostNamedGlyphs = 8;

}  // namespace

std::string missingGlyphsNotice(const std::string& path, const std::vector<unsigned char>& missing) {
    std::string names;
    for (std::size_t k = 0; k < missing.size() && k < kMostNamedGlyphs; ++k) {
        std::array<char, 16> name{};
        // Even eight hex digits after "U+" fit the 16 bytes with the final null.
        std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(unicodeForGlyph(missing[k])));
        if (!names.empty()) names += ", ";
        names += name.data();
    }
    // With 11 missing, eight are named and " and 3 more" follows.
    if (missing.size() > kMostNamedGlyphs) names += " and " + std::to_string(missing.size() - kMostNamedGlyphs) + " more";
    return "the font " + path + " lacks " + std::to_string(missing.size()) + " of the game's glyphs (" + names +
           "); they show as hollow boxes";
}

}  // namespace dravenix
