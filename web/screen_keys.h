#pragma once
// Which of the game's keys the screen shown now takes, read from its text,
// so that the page's pad and help can offer those (the game itself still
// decides what a key does; a key outside these is only ignored).

#include <cstdint>

#include "console/screen_buffer.h"

namespace dravenix {

// Flags, one per group of keys; a screen may take several groups.
enum class ScreenKeys : std::uint8_t {
    None = 0,
    AnyKey = 1 << 0,       // the title and the tips: any key goes on
    CarSelection = 1 << 1, // 1-8, A, T, 0 and Escape
    Command = 1 << 2,      // the nine moves, G, M and Escape
    Space = 1 << 3,        // a race message waits for the space bar
    Backspace = 1 << 4,    // the end of a race
    YesNo = 1 << 5,        // the paid retry's question
};

constexpr ScreenKeys operator|(ScreenKeys a, ScreenKeys b) {
    return static_cast<ScreenKeys>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

ScreenKeys keysTheScreenTakes(const ScreenBuffer& screen);

}  // namespace dravenix
