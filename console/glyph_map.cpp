/*
 * Turns a glyph byte into something a terminal can show, by direct lookup in tables that cover all
 * 256 byte values, so a lookup cannot miss. One path yields a Unicode character, which appendUtf8
 * can encode; the other pairs an optional line symbol with an ASCII fallback. The tables are
 * compile-time constants, and static assertions stop the build when an ASCII row has the wrong
 * length, holds an unprintable character or disagrees with plain ASCII. Nothing here keeps state,
 * so calls may come in any order.
 */
#include "console/glyph_map.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace dravenix {
namespace {

// The PC's character set, sixteen bytes a row: 0x00, 0x10, ... 0xF0.
constexpr std::array<char32_t, 256> kUnicode{
    // 0x00: pictures, not control codes
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20..0x7E: ASCII
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80: letters and signs
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0: shades, lines and blocks
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0: Greek and mathematics
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U' ',
};

// The ASCII stand-ins, in the same layout (the backslash is escaped): the
// nearest letter for accented and Greek ones, a line or corner shape for the
// box pieces, '#' for solid blocks.
constexpr std::array<std::string_view, 16> kAsciiRows{
    " oO****o#o#mfdd*",
    "><|!PS-|^v><L-^v",
    " !\"#$%&'()*+,-./",
    "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO",
    "PQRSTUVWXYZ[\\]^_",
    "`abcdefghijklmno",
    "pqrstuvwxyz{|}~^",
    "CueaaaaceeeiiiAA",
    "EaAooouuyOUcLYPf",
    "aiounNao?--%%!<>",
    ":%#|++++++|+++++",
    "++++-++++++++=++",
    "+++++++++++#_##^",
    "aBGpSsutFOOd8oen",
    "=+><()/~o..vn2# ",
};
// One entry of the sparse list that symbolTable spreads out. The unsigned char keeps the code
// within 0..255, so it is always a valid index there.
struct SymbolRow {
    unsigned char glyph;
    LineSymbol symbol;
};

// Glyphs with a line-drawing symbol; every other glyph uses its stand-in only.
constexpr auto kSymbols = std::to_array<SymbolRow>({
    {4, LineSymbol::Diamond},          {7, LineSymbol::Bullet},
    {16, LineSymbol::RightArrow},      {17, LineSymbol::LeftArrow},
    {24, LineSymbol::UpArrow},         {25, LineSymbol::DownArrow},
    {26, LineSymbol::RightArrow},      {27, LineSymbol::LeftArrow},
    {28, LineSymbol::LowerLeftCorner}, {30, LineSymbol::UpArrow},
    {31, LineSymbol::DownArrow},       {156, LineSymbol::Sterling},
    {174, LineSymbol::LeftArrow},      {175, LineSymbol::RightArrow},
    {176, LineSymbol::Board},          {177, LineSymbol::Checkerboard},
    {178, LineSymbol::Checkerboard},   {179, LineSymbol::VerticalLine},
    {180, LineSymbol::RightTee},       {181, LineSymbol::RightTee},
    {182, LineSymbol::RightTee},       {183, LineSymbol::UpperRightCorner},
    {184, LineSymbol::UpperRightCorner}, {185, LineSymbol::RightTee},
    {186, LineSymbol::VerticalLine},   {187, LineSymbol::UpperRightCorner},
    {188, LineSymbol::LowerRightCorner}, {189, LineSymbol::LowerRightCorner},
    {190, LineSymbol::LowerRightCorner}, {191, LineSymbol::UpperRightCorner},
    {192, LineSymbol::LowerLeftCorner}, {193, LineSymbol::BottomTee},
    {194, LineSymbol::TopTee},         {195, LineSymbol::LeftTee},
    {196, LineSymbol::HorizontalLine}, {197, LineSymbol::Cross},
    {198, LineSymbol::LeftTee},        {199, LineSymbol::LeftTee},
    {200, LineSymbol::LowerLeftCorner}, {201, LineSymbol::UpperLeftCorner},
    {202, LineSymbol::BottomTee},      {203, LineSymbol::TopTee},
    {204, LineSymbol::LeftTee},        {205, LineSymbol::HorizontalLine},
    {206, LineSymbol::Cross},          {207, LineSymbol::BottomTee},
    {208, LineSymbol::BottomTee},      {209, LineSymbol::TopTee},
    {210, LineSymbol::TopTee},         {211, LineSymbol::LowerLeftCorner},
    {212, LineSymbol::LowerLeftCorner}, {213, LineSymbol::UpperLeftCorner},
    {214, LineSymbol::UpperLeftCorner}, {215, LineSymbol::Cross},
    {216, LineSymbol::Cross},          {217, LineSymbol::LowerRightCorner},
    {218, LineSymbol::UpperLeftCorner}, {219, LineSymbol::Block},
    {220, LineSymbol::ScanLineBottom}, {221, LineSymbol::Block},
    {222, LineSymbol::Block},          {223, LineSymbol::ScanLineTop},
    {227, LineSymbol::Pi},             {241, LineSymbol::PlusMinus},
    {242, LineSymbol::GreaterEqual},   {243, LineSymbol::LessEqual},
    {248, LineSymbol::Degree},         {249, LineSymbol::Bullet},
});

// The high four bits pick the row and the low four the column: glyph 196 is row 12, column 4,
// which holds '-'.
constexpr char asciiStandIn(unsigned char glyph) { return kAsciiRows[glyph / 16][glyph % 16]; }

// Expands the sparse list so that a lookup is one index instead of a search. The table starts
// zeroed, which makes every unlisted glyph None; this relies on None staying the first enumerator.
// Were a glyph listed twice, the later row would win.
constexpr std::array<LineSymbol, 256> symbolTable() {
    std::array<LineSymbol, 256> table{};
    for (const SymbolRow& row : kSymbols) table[row.glyph] = row.symbol;
    return table;
}
constexpr std::array<LineSymbol, 256> kSymbolOf = symbolTable();

// The lengths are checked before any character is read, because asciiStandIn indexes a row without
// a bounds check.
constexpr bool asciiRowsAreWhole() {
    for (std::string_view row : kAsciiRows)
        if (row.size() != 16) return false;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int glyph = 0; glyph < 256; ++glyph) {
        const char ascii = asciiStandIn(static_cast<unsigned char>(glyph));
        // Where char is signed, bytes above 127 are negative and fail the first test, so a
        // non-ASCII character is caught either way.
        if (ascii < 32 || ascii > 126) return false;
    }
    return true;
}
static_assert(asciiRowsAreWhole());

// Codes 32 to 126 must map to themselves in both tables, so a character dropped or shifted in
// those rows fails the build. Code 127 is left out because both tables give it a picture's shape
// instead.
constexpr bool asciiMatchesUnicode() {
    for (char32_t glyph = 32; glyph < 127; ++glyph)
        if (kUnicode[glyph] != glyph || static_cast<char32_t>(asciiStandIn(static_cast<unsigned char>(glyph))) != glyph)
            return false;
    return true;
}
static_assert(asciiMatchesUnicode());

}  // namespace

char32_t unicodeForGlyph(unsigned char glyph) { return kUnicode[glyph]; }

// Both fields are filled, so the caller can fall back without a second lookup: 196 gives
// HorizontalLine with '-', while 65 gives None with 'A'.
NarrowGlyph narrowGlyph(unsigned char glyph) {
    return NarrowGlyph{kSymbolOf[glyph], asciiStandIn(glyph)};
}

// The lead byte's top bits announce the length and each following byte carries six bits under the
// mark 0x80. U+2500, for instance, takes the three-byte branch and becomes E2 94 80.
void appendUtf8(std::string& out, char32_t character) {
    const auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (character < 0x80) {
        put(character);
    } else if (character < 0x800) {
        // Two bytes hold eleven bits: U+00E9 splits into 3 and 0x29, giving C3 A9.
        put(0xC0 | (character >> 6));
        put(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        put(0xE0 | (character >> 12));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    } else {
        // No entry of kUnicode reaches this branch; it serves other characters a caller passes in.
        put(0xF0 | (character >> 18));
        put(0x80 | ((character >> 12) & 0x3F));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    }
}

}  // namespace dravenix
