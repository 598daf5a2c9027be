#pragma once
// The browser's keyboard events in the game's keys, as the terminal gives
// them: by the KeyboardEvent's `key` (what the key types, in the player's
// layout) and `code` (where the key is).
//
// - A key that types one ASCII character gives it as typed; Escape is 27,
//   Backspace 8, Enter 13.
// - The keypad's digit keys give their digits with Num Lock on or off.
// - Modifier keys alone give nothing ("").
// - Every other key (arrows, Tab, a letter outside ASCII) is a key the game
//   ignores: "<" + its name + ">".

#include <string>
#include <string_view>

namespace dravenix {

std::string gameKeyFor(std::string_view key, std::string_view code);

}  // namespace dravenix
