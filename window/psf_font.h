#pragma once
// Bitmap fonts in the Linux console's PSF format (versions 1 and 2, plain or
// gzip-compressed), as Debian's console-data and console-setup ship them.
// Nothing here knows about SDL or the game's screen.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace dravenix {

class PsfFont {
public:
    // The font in `bytes` (already uncompressed), or nothing with a one-line
    // reason in `problem` when the data is truncated, malformed or holds
    // glyphs too large for a text cell.
    static std::optional<PsfFont> parse(std::span<const std::uint8_t> bytes, std::string& problem);
    // The same for a file, gzip-compressed or not.
    static std::optional<PsfFont> load(const std::string& path, std::string& problem);

    int width() const { return width_; }
    int height() const { return height_; }
    int glyphCount() const { return glyphCount_; }
    bool hasUnicodeTable() const { return !byCharacter_.empty(); }

    // The glyph that shows `character` according to the font's Unicode
    // table; nothing when the font has no table or the table lacks it.
    std::optional<int> glyphFor(char32_t character) const;
    // Whether pixel (x, y) of a glyph is set; (0, 0) is the top left.
    bool pixel(int glyph, int x, int y) const;

    // Glyphs this large would make an unusable screen.
    static constexpr int kMostWidth = 32;
    static constexpr int kMostHeight = 64;

private:
    int width_ = 0;
    int height_ = 0;
    int glyphCount_ = 0;
    int bytesPerRow_ = 0;
    std::vector<std::uint8_t> bitmaps_;
    std::unordered_map<char32_t, int> byCharacter_;
};

}  // namespace dravenix
