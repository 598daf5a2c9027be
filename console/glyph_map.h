#pragma once
// How a code page 437 glyph byte is shown on a terminal: as its Unicode
// character where the locale speaks UTF-8, else as a line-drawing symbol or a
// printable ASCII stand-in. Nothing here knows about curses.

#include <cstdint>
#include <string>

namespace dravenix {

// The Unicode character of a glyph byte. Bytes 1..31 and 127 are the PC's
// pictures (16 is U+25BA, 24 is U+2191), never control codes; 0 and 255 (a
// blank on the PC) are a space.
char32_t unicodeForGlyph(unsigned char glyph);

// The line-drawing symbols a terminal without Unicode usually has (curses'
// alternate character set); None where no such symbol fits.
enum class LineSymbol : std::uint8_t {
    None,
    HorizontalLine,
    VerticalLine,
    UpperLeftCorner,
    UpperRightCorner,
    LowerLeftCorner,
    LowerRightCorner,
    LeftTee,
    RightTee,
    TopTee,
    BottomTee,
    Cross,
    Block,
    Board,
    Checkerboard,
    Bullet,
    Diamond,
    Degree,
    PlusMinus,
    LessEqual,
    GreaterEqual,
    Pi,
    Sterling,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    ScanLineTop,
    ScanLineBottom,
};

// A glyph for a terminal without Unicode: the line symbol to prefer (None when
// there is none) and a printable ASCII stand-in (32..126) for terminals that
// lack that symbol too.
struct NarrowGlyph {
    LineSymbol symbol = LineSymbol::None;
    char ascii = ' ';
};

NarrowGlyph narrowGlyph(unsigned char glyph);

// Appends the UTF-8 bytes of a character (1 to 4 bytes).
void appendUtf8(std::string& out, char32_t character);

}  // namespace dravenix
