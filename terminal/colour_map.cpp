#include "terminal/colour_map.h"

#include <array>

namespace dravenix {
namespace {

// PC colour -> ANSI colour, for the dark eight; the bright eight are these + 8.
//                                     black blue green cyan red magenta brown grey
constexpr std::array<int, 8> kAnsiOf{0,    4,   2,    6,   1,  5,      3,    7};

}  // namespace

int ansiColour(int pcColour) {
    const int colour = pcColour & 15;
    return kAnsiOf[static_cast<unsigned>(colour & 7)] + (colour & 8);
}

TerminalColour terminalColour(int foreground, int background, ColourDepth depth) {
    TerminalColour colour;
    switch (depth) {
        case ColourDepth::Sixteen:
            colour.foreground = ansiColour(foreground);
            colour.background = ansiColour(background);
            break;
        case ColourDepth::Eight:
            colour.foreground = ansiColour(foreground) & 7;
            colour.background = ansiColour(background) & 7;
            colour.bold = (foreground & 8) != 0;
            break;
        case ColourDepth::Monochrome:
            // Every text shows, whatever its colours; only a background stands out.
            colour.bold = foreground >= 9;
            colour.reverse = (background & 15) != 0;
            break;
    }
    return colour;
}

}  // namespace dravenix
