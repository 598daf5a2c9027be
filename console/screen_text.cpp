/*
 * Finds the last row worth printing in a first pass, then converts each row up to it glyph by
 * glyph and trims it.
 */
#include "console/screen_text.h"

#include <algorithm>

#include "console/glyph_map.h"

namespace dravenix {

std::string screenAsText(const ScreenBuffer& screen, bool unicode) {
    int lastRow = 0;
    for (int row = 1; row <= kScreenRows; ++row)
        if (screen.rowText(row).find_first_not_of(' ') != std::string::npos) lastRow = row;
    // A cursor on row 10 keeps at least nine rows, blank ones included; one past the bottom, on
    // row 26, gives 25.
    lastRow = std::max(lastRow, std::min(screen.cursorRow() - 1, kScreenRows));

    std::string text;
    for (int row = 1; row <= lastRow; ++row) {
        std::string line;
        for (int column = 1; column <= kScreenColumns; ++column) {
            const unsigned char glyph = screen.cell(row, column).glyph;
            if (unicode)
                appendUtf8(line, unicodeForGlyph(glyph));
            else
                line.push_back(narrowGlyph(glyph).ascii);
        }
        // On an all-blank line the search returns npos, and adding 1 wraps to 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace dravenix
