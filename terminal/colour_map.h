#pragma once
// How the game's 16 PC colours are asked of a terminal. The PC numbers blue
// as 1 and red as 4; terminals (ANSI order) number them the other way round.

#include <cstdint>

namespace dravenix {

// What the terminal can show: 16 or more colours, the 8 basic ones (bright
// foregrounds through bold), or none at all.
enum class ColourDepth : std::uint8_t { Sixteen, Eight, Monochrome };

struct TerminalColour {
    int foreground = 7;  // ANSI colour number (0..15, 0..7 with 8 colours)
    int background = 0;
    bool bold = false;
    // Without colours, a coloured background (the header bar, a highlight)
    // shows as reverse video so that it still stands out.
    bool reverse = false;
    friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

// The ANSI number of a PC colour 0..15, of the same brightness: 1 blue is
// ANSI 4 and 4 red is ANSI 1, 3 cyan is 6 and 6 brown is 3.
int ansiColour(int pcColour);

// The terminal colour for a PC foreground and background (0..15 each).
TerminalColour terminalColour(int foreground, int background, ColourDepth depth);

}  // namespace dravenix
