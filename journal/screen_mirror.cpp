#include "journal/screen_mirror.h"

#include <string>

namespace dravenix::journal {

void ScreenMirror::update(const ScreenBuffer& from, Console& to) {
    for (; clearsMirrored_ < from.clears(); ++clearsMirrored_) to.clearScreen();

    const ScreenBuffer& shown = to.screen();
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns;) {
            const Cell& first = from.cell(row, column);
            if (shown.cell(row, column) == first) {
                ++column;
                continue;
            }
            // One run of changed cells in one pair of colours at a time.
            std::string glyphs;
            const int start = column;
            for (; column <= kScreenColumns; ++column) {
                const Cell& cell = from.cell(row, column);
                if (shown.cell(row, column) == cell || cell.foreground != first.foreground ||
                    cell.background != first.background)
                    break;
                glyphs += static_cast<char>(cell.glyph);
            }
            to.moveCursor(row, start);
            to.setColour(first.foreground, first.background);
            to.printText(glyphs);
        }
    }

    const int row = from.cursorRow();
    if (row > kScreenRows) {
        // Output fell off the bottom, which leaves the cursor below the last
        // row; a line break there does the same, and a column alone keeps it.
        to.moveCursor(kScreenRows, 1);
        to.printLine();
        to.moveCursor(std::nullopt, from.cursorColumn());
    } else if (from.waitingAfterLastColumn()) {
        // Writing the last column's own glyph again leaves the cursor waiting.
        const Cell& last = from.cell(row, kScreenColumns);
        to.moveCursor(row, kScreenColumns);
        to.setColour(last.foreground, last.background);
        to.printText(std::string(1, static_cast<char>(last.glyph)));
    } else {
        to.moveCursor(row, from.cursorColumn());
    }
    to.setColour(from.foreground(), from.background());
}

}  // namespace dravenix::journal
