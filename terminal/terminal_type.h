#pragma once
// Looks a terminal type up in the terminal database, writing nothing to it.

#include <string>

namespace dravenix {

// True when `type` (the TERM setting) names a known terminal that can move
// the cursor; else false with a one-line reason in `problem`.
bool terminalTypeIsUsable(const char* type, std::string& problem);

}  // namespace dravenix
