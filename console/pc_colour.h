#pragma once
// The 16 colours of the PC text mode by their names, each standing for the
// colour number (0..15) a screen cell keeps: the eight dark ones, then their
// bright halves. Brown (6) is the PC's dimmed yellow.

namespace dravenix {

enum class PcColour : int {
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    LightGrey,
    DarkGrey,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    White,
};

// The colour of a number drawn at random or read from a table (0..15; the
// bits above are dropped, as the screen drops them).
constexpr PcColour pcColour(int number) { return static_cast<PcColour>(number & 15); }
constexpr int colourNumber(PcColour colour) { return static_cast<int>(colour); }

static_assert(colourNumber(PcColour::White) == 15 && pcColour(16 + 6) == PcColour::Brown);

}  // namespace dravenix
