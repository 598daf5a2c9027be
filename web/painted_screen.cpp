/*
 * Compares the screen with a stored copy and updates that copy while packing the differences, so a
 * second call with the same screen gives an empty list.
 */
#include "web/painted_screen.h"

namespace dravenix {

const std::vector<std::uint8_t>& PaintedScreen::changes(const ScreenBuffer& screen) {
    // The caller gets a reference to this buffer, so the next call overwrites it.
    changes_.clear();
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const int index = (row - 1) * kScreenColumns + (column - 1);
            const Cell& cell = screen.cell(row, column);
            Cell& shown = shown_[static_cast<std::size_t>(index)];
            if (painted_ && cell == shown) continue;
            shown = cell;
            // Index 320 goes out as 0x40, 0x01.
            changes_.push_back(static_cast<std::uint8_t>(index & 0xFF));
            changes_.push_back(static_cast<std::uint8_t>(index >> 8));
            changes_.push_back(cell.glyph);
            changes_.push_back(static_cast<std::uint8_t>((cell.foreground & 15) | ((cell.background & 15) << 4)));
        }
    }
    painted_ = true;
    return changes_;
}

}  // namespace dravenix
