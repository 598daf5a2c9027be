#pragma once
// The flickering "press a key" prompt of the title and tips screens.

#include <string_view>

#include "console/console.h"

namespace dravenix {

// Prints the prompt centred on row 25 in a random colour (1..15, on 0), then
// polls, with no pause, until any key arrives; that key is dropped. A fresh
// colour is drawn before every poll and shown when the console says a blink
// may change (always, unless it is calm). Colour 0 is never drawn, so the
// prompt never vanishes.
void blinkPromptUntilAnyKey(Console& console, std::string_view prompt);

// One poll's worth of a blinking prompt centred on `row`: a fresh colour
// drawn, and the prompt printed in it when it is the prompt's `first` showing
// (so that it appears at once) or when the console says a blink may change.
void drawBlinkingPrompt(Console& console, int row, std::string_view prompt, bool first);

}  // namespace dravenix
