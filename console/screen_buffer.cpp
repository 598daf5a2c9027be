/*
 * Keeps a grid of cells and a cursor that wraps late: a glyph in column 80 leaves the cursor there
 * and sets waiting_, and only the next glyph moves it down. Every cursor operation settles that
 * flag, so a full row followed by a line break advances one row, not two. Row 26 stands for being
 * past the bottom, where glyphs are counted and dropped until clear, or moveCursor with a row,
 * brings the cursor back.
 */
#include "console/screen_buffer.h"

#include <algorithm>

namespace dravenix {

namespace {
std::uint8_t colourByte(int colour) { return static_cast<std::uint8_t>(colour & 15); }
}  // namespace

// Goes through clear, so clears() is already 1 on a new buffer.
ScreenBuffer::ScreenBuffer() { clear(); }

void ScreenBuffer::clear() {
    ++clears_;
    // Colours and counters outlive a clear; only the cells, the cursor and the waiting state are
    // reset.
    cells_.fill(Cell{' ', colourByte(foreground_), colourByte(background_)});
    row_ = 1;
    column_ = 1;
    waiting_ = false;
}

void ScreenBuffer::setColour(int foreground) { foreground_ = foreground & 15; }

void ScreenBuffer::setColour(int foreground, int background) {
    foreground_ = foreground & 15;
    background_ = background & 15;
}

void ScreenBuffer::moveCursor(std::optional<int> row, std::optional<int> column) {
    if (row) row_ = std::clamp(*row, 1, kScreenRows);
    if (column) column_ = std::clamp(*column, 1, kScreenColumns);
    waiting_ = false;
}

void ScreenBuffer::write(std::string_view text) {
    for (char ch : text) {
        // The wrap comes before the bottom check, so a glyph that follows a full row 25 counts
        // both as wrapped and as dropped.
        if (waiting_) {
            waiting_ = false;
            ++wrappedGlyphs_;
            ++row_;
            column_ = 1;
        }
        if (row_ > kScreenRows) {
            ++droppedOutput_;
            continue;
        }
        cells_[(row_ - 1) * kScreenColumns + (column_ - 1)] =
            Cell{static_cast<unsigned char>(ch), colourByte(foreground_), colourByte(background_)};
        if (column_ == kScreenColumns) {
            waiting_ = true;
        } else {
            ++column_;
        }
    }
}

void ScreenBuffer::lineBreak() {
    waiting_ = false;
    if (row_ >= kScreenRows) {
        // The game never breaks the last row; keep the cursor on screen.
        ++droppedOutput_;
        row_ = kScreenRows + 1;
        column_ = 1;
        return;
    }
    ++row_;
    column_ = 1;
}

const Cell& ScreenBuffer::cell(int row, int column) const {
    // A position off the screen reads the nearest edge cell, which keeps the index inside the
    // array.
    row = std::clamp(row, 1, kScreenRows);
    column = std::clamp(column, 1, kScreenColumns);
    return cells_[(row - 1) * kScreenColumns + (column - 1)];
}

std::string ScreenBuffer::rowText(int row) const {
    std::string text(kScreenColumns, ' ');
    for (int column = 1; column <= kScreenColumns; ++column) {
        text[column - 1] = static_cast<char>(cell(row, column).glyph);
    }
    return text;
}

}  // namespace dravenix
