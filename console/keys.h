#pragma once
// Reading keys the way every screen does.

#include <string>
#include <string_view>

#include "console/console.h"

namespace dravenix {

// Polls until a key arrives and returns it.
std::string waitForKey(Console& console);
// The key's one character upper-cased, or 0 for a key that types no
// character (cursor and function keys come as longer texts).
char upperKey(std::string_view key);

}  // namespace dravenix
