#pragma once
// Keeps another console's screen equal to a console's own.
//
// Every console draws into the buffer its Console base owns, and the drawing
// operations are not virtual, so a console that wraps another (to record or
// replay it) cannot pass the game's drawing through as it happens. Instead
// the wrapper draws, at each point where a console shows its screen (pollKey
// and idle), the cells that differ onto the wrapped console with that
// console's own operations. Only changed cells are drawn, so a terminal
// behind it still sends only what changed.

#include <array>

#include "console/console.h"

namespace dravenix::journal {

class ScreenMirror {
public:
    // Makes `to` show what `from` holds: the same cells, cursor (the waiting
    // state after column 80 included) and colours; and clears `to` as often as
    // `from` was cleared since the last update, so its count of clears agrees.
    // `to` must start blank, as a new console does, and nothing but this
    // mirror may draw on it: the cells sent last are what it compares with.
    void update(const ScreenBuffer& from, Console& to);

private:
    // A new buffer starts cleared, and counts that as its first clear.
    long clearsMirrored_ = ScreenBuffer().clears();
    std::array<Cell, kScreenRows * kScreenColumns> sent_{};
};

}  // namespace dravenix::journal
