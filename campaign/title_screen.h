#pragma once
// The title screen, shown once per run.

#include "console/console.h"

namespace dravenix {

// Draws the title, blinks its prompt until any key, and drops that key.
void showTitleScreen(Console& console);

}  // namespace dravenix
