#pragma once
// What the page's canvas shows, cell by cell, so that only the cells that
// changed are painted again (a blinking prompt repaints its own cells, not
// the screen).

#include <array>
#include <cstdint>
#include <vector>

#include "console/screen_buffer.h"

namespace dravenix {

class PaintedScreen {
public:
    // The cells of `screen` that differ from those painted last (every cell
    // the first time), packed for the page four bytes a cell: the cell's
    // index (row * 80 + column, from 0) low byte then high byte, the glyph,
    // and the foreground in the low four bits with the background above.
    // They count as painted from now on.
    const std::vector<std::uint8_t>& changes(const ScreenBuffer& screen);

private:
    std::array<Cell, kScreenRows * kScreenColumns> shown_{};
    bool painted_ = false;
    std::vector<std::uint8_t> changes_;
};

}  // namespace dravenix
