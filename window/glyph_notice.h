#pragma once
// The one-line notice for a font that lacks some of the game's glyphs.

#include <string>
#include <vector>

namespace dravenix {

// Names the font and the missing glyphs by their Unicode code points, at most
// eight of them and then how many more there are.
std::string missingGlyphsNotice(const std::string& path, const std::vector<unsigned char>& missing);

}  // namespace dravenix
