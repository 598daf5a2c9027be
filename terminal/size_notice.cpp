#include "terminal/size_notice.h"

#include "console/screen_buffer.h"

namespace dravenix {
namespace {

std::string countOf(int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

bool terminalFits(int columns, int rows) { return columns >= kScreenColumns && rows >= kScreenRows; }

std::vector<std::string> sizeNotice(int columns, int rows) {
    const int moreColumns = kScreenColumns - columns;
    const int moreRows = kScreenRows - rows;
    std::string needed;
    if (moreColumns > 0) needed = countOf(moreColumns, "column");
    if (moreColumns > 0 && moreRows > 0) needed += " and ";
    if (moreRows > 0) needed += countOf(moreRows, "row");
    return {
        "The terminal is too small for Dravenix.",
        "",
        "Needed: 80 columns x 25 rows",
        "Now:    " + std::to_string(columns) + " columns x " + std::to_string(rows) + " rows",
        "",
        "Make the window bigger (or the font",
        "smaller) by " + needed + ".",
        "The game is paused; it goes on by",
        "itself as soon as the window fits.",
        "Ctrl-C quits.",
    };
}

}  // namespace dravenix
