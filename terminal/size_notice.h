#pragma once
// The notice shown instead of the game while the terminal is smaller than the
// game's 80 by 25 screen.

#include <string>
#include <vector>

namespace dravenix {

// True when a terminal of this size holds the whole game screen.
bool terminalFits(int columns, int rows);

// The lines of the notice for a terminal of `columns` by `rows`: what is
// needed, what there is now, and what to do. Its lines are wrapped to the
// width there is (40 at most). When they are more than the rows, the blank
// lines and then the least needed lines are left out, never the sizes.
std::vector<std::string> sizeNotice(int columns, int rows);

}  // namespace dravenix
