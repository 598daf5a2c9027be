#pragma once
// The notice shown instead of the game while the terminal is smaller than the
// game's 80 by 25 screen.

#include <string>
#include <vector>

namespace dravenix {

// True when a terminal of this size holds the whole game screen.
bool terminalFits(int columns, int rows);

// The lines of the notice for a terminal of `columns` by `rows`: what is
// needed, what there is now, and what to do. No line is longer than 40.
std::vector<std::string> sizeNotice(int columns, int rows);

}  // namespace dravenix
