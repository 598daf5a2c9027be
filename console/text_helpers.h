#pragma once
// Small text and random helpers every screen uses on top of the Console.

#include <string>
#include <string_view>

#include "console/console.h"

namespace dravenix {

// The column at which printCentred starts a text of `length` characters:
// (80 - length) / 2 + 1, a half going to the even neighbour.
int centredColumn(int length);
// Prints the text centred on the current row; no line break.
void printCentred(Console& console, std::string_view text);
// Prints the text (1..80 characters) so that it ends in column 80; the cursor
// is left waiting after the last column.
void printRightAligned(Console& console, std::string_view text);
// A random integer from lo to hi inclusive (lo <= hi), each equally likely.
int randomInt(Console& console, int lo, int hi);
// The same from the decoration's stream: for what is drawn anew at every
// poll (a blinking prompt's colour), so that how long a prompt waited never
// shifts the draws of the rules.
int decorationInt(Console& console, int lo, int hi);
// From (row, column), `count` random glyphs (33..254) in random foregrounds
// on blue, the colour drawn before each glyph. Drawn once a race pass, it
// draws from the rules' stream, so that a seed and the commands typed give
// the very same race screens. A count of 0 or less draws nothing.
void drawNoise(Console& console, int column, int row, int count);
// The number's decimal digits, with "-" for negative numbers only.
std::string numberText(int number);

}  // namespace dravenix
