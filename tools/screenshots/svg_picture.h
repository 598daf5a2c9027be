#pragma once
// A screen as an SVG picture: the PC's sixteen colours, the glyphs as a
// UTF-8 terminal shows them, one 8x16 cell per character.

#include <string>

#include "console/screen_buffer.h"

namespace dravenix::screenshots {

// The whole 80x25 screen, with a title for readers that show one. The
// picture depends on nothing but the screen, so the same screen always gives
// the same bytes.
std::string svgPicture(const ScreenBuffer& screen, const std::string& title);

}  // namespace dravenix::screenshots
