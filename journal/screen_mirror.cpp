#include "journal/screen_mirror.h"

#include <string>

namespace dravenix::journal {

void ScreenMirror::update(const ScreenBuffer& from, Console& to) {
    for (; clearsMirrored_ < from.clears(); ++clearsMirrored_) {
        to.clearScreen();
        sent_.fill(to.screen().cell(1, 1));
    }

    std::size_t index = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
        std::string glyphs;
        int start = 0;
        Cell colours;
        const auto send = [&] {
            if (glyphs.empty()) return;
            to.moveCursor(row, start);
            to.setColour(colours.foreground, colours.background);
            to.printText(glyphs);
            glyphs.clear();
        };
        // Runs of changed cells in one pair of colours go out as one text.
        for (int column = 1; column <= kScreenColumns; ++column, ++index) {
            const Cell& cell = from.cell(row, column);
            if (sent_[index] == cell) {
                send();
                continue;
            }
            if (!glyphs.empty() && (cell.foreground != colours.foreground || cell.background != colours.background))
                send();
            if (glyphs.empty()) {
                start = column;
                colours = cell;
            }
            glyphs += static_cast<char>(cell.glyph);
            sent_[index] = cell;
        }
        send();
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
