#pragma once
// The flickering "press a key" prompt of the title and tips screens.

#include <string_view>

#include "console/console.h"

namespace dravenix {

// Prints the prompt centred on row 25 in a fresh random colour (1..15, on 0)
// before every poll, with no pause, until any key arrives; that key is
// dropped. Colour 0 is never drawn, so the prompt never vanishes.
void blinkPromptUntilAnyKey(Console& console, std::string_view prompt);

}  // namespace dravenix
