#pragma once
// Expected screen rows are written with the glyphs a player sees; these turn
// them into the console's code page 437 bytes.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace dravenix {

inline std::string cp437(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, char>, 16> kGlyphs = {{
        {"►", '\x10'}, {"◄", '\x11'}, {"↑", '\x18'}, {"↓", '\x19'}, {"«", '\xAE'}, {"»", '\xAF'},
        {"─", '\xC4'}, {"█", '\xDB'}, {"▄", '\xDC'}, {"▀", '\xDF'}, {"≡", '\xF0'}, {"⌠", '\xF4'},
        {"⌡", '\xF5'}, {"≈", '\xF7'}, {"·", '\xFA'}, {"■", '\xFE'},
    }};
    std::string bytes;
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            bytes += text[at++];
            continue;
        }
        bool known = false;
        for (const auto& [glyph, byte] : kGlyphs) {
            if (text.substr(at, glyph.size()) == glyph) {
                bytes += byte;
                at += glyph.size();
                known = true;
                break;
            }
        }
        if (!known) {
            ADD_FAILURE() << "no code page 437 byte for the glyph at " << at << " of: " << text;
            return bytes;
        }
    }
    return bytes;
}

// The row as the screen holds it: the glyphs, then spaces up to `width`.
inline std::string padded(std::string_view text, std::size_t width = 80) {
    std::string row = cp437(text);
    if (row.size() < width) row.append(width - row.size(), ' ');
    return row;
}

// n copies of a glyph.
inline std::string repeated(std::string_view glyph, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += glyph;
    return text;
}

}  // namespace dravenix
