#pragma once
// The screen as plain text, for printing on the terminal's normal screen
// after the game has left its own (so the closing text stays readable).

#include <string>

#include "console/screen_buffer.h"

namespace dravenix {

// One line per row, from row 1 down to the last row that holds a glyph or,
// if lower, the row above the cursor (the game's last line break counts);
// trailing blanks dropped, no colours. Glyphs are UTF-8 when `unicode`, else
// their ASCII stand-ins.
std::string screenAsText(const ScreenBuffer& screen, bool unicode);

}  // namespace dravenix
