#pragma once
// The game in a window of its own: the 80x25 screen as the PC's text mode
// showed it, in a PSF bitmap font and the PC's 16 colours. This header is
// all the program sees; SDL stays inside window/.
//
// - The window opens at the largest whole-number scale that fits the
//   display. It can be resized (the picture keeps a whole-number scale,
//   centred, the rest black); Alt+Enter and F11 switch full screen on and off.
// - Each pollKey and idle draws the cells changed since the last one, and
//   nothing when none changed; the poll and wait rules are those of every
//   live front end, and every wait sleeps until an event comes or the time
//   is up.
// - Closing the window ends the game at once: pollKey and idle throw
//   WindowClosed.
// - At the end, holdLastScreen writes the closing text out as text and keeps
//   the window showing it until a key is pressed or the window is closed.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "console/live_front_end.h"

namespace dravenix {

// Thrown by pollKey and idle once the player has closed the window.
class WindowClosed : public std::runtime_error {
public:
    WindowClosed() : std::runtime_error("the window was closed") {}
};

// The IBM VGA font in code page 437 order with a Unicode table, from Debian's
// console-data. (The VGA fonts of console-setup lack the game's arrows and
// half blocks, and draw double lines as single ones.)
inline constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

struct WindowSettings {
    std::string fontPath = kDefaultFontPath;
};

class WindowFrontEnd : public LiveFrontEnd {
public:
    // Reads the font, then opens the window; or returns null with a one-line
    // reason in `problem` (no usable font, no display), before any window
    // shows. `notice` is a line naming the game's glyphs the font lacks (drawn
    // as hollow boxes), or "" when it has them all.
    static std::unique_ptr<WindowFrontEnd> open(const WindowSettings& settings, std::string& problem,
                                                std::string& notice);

    // The end of the game: writes the screen shown last to `out` as text
    // (UTF-8 when the locale speaks it), then shows it until a key typed from
    // now on or the window's closing.
    virtual void holdLastScreen(std::FILE* out) = 0;
};

}  // namespace dravenix
