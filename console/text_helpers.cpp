/*
 * Places text by moving the console's cursor before printing, and turns uniform draws into
 * integers through one shared scaling step, which drawNoise uses for its colours and glyphs.
 */
#include "console/text_helpers.h"

#include <cmath>

namespace dravenix {

int centredColumn(int length) {
    // Twice the exact column is an integer, so the rounding stays exact.
    const int twice = (80 - length) + 2;
    if (twice % 2 == 0) return twice / 2;
    // Length 5 gives twice = 77, exactly 38.5, so column 38; length 3 gives 79, exactly 39.5, so
    // column 40.
    const int below = (twice - 1) / 2;
    return below % 2 == 0 ? below : below + 1;
}

void printCentred(Console& console, std::string_view text) {
    console.moveCursor(std::nullopt, centredColumn(static_cast<int>(text.size())));
    console.printText(text);
}

void printRightAligned(Console& console, std::string_view text) {
    // A text of 80 characters starts at column 1, a single one at column 80.
    console.moveCursor(std::nullopt, 81 - static_cast<int>(text.size()));
    console.printText(text);
}

namespace {

int scaled(double unit, int lo, int hi) {
    // Computed in double so that a wide range cannot overflow int. For 33..254 the span is 222,
    // and a unit below 1 reaches at most 221 + 33 = 254.
    const double span = static_cast<double>(hi) - static_cast<double>(lo) + 1.0;
    return static_cast<int>(std::floor(unit * span)) + lo;
}

}  // namespace

int randomInt(Console& console, int lo, int hi) { return scaled(console.randomUnit(), lo, hi); }

int decorationInt(Console& console, int lo, int hi) { return scaled(console.decorationUnit(), lo, hi); }

void drawNoise(Console& console, int column, int row, int count) {
    console.moveCursor(row, column);
    for (int i = 0; i < count; ++i) {
        console.setColour(pcColour(randomInt(console, 0, 15)), PcColour::Blue);
        const char glyph = static_cast<char>(randomInt(console, 33, 254));
        console.printText(std::string_view(&glyph, 1));
    }
}

std::string numberText(int number) { return std::to_string(number); }

}  // namespace dravenix
