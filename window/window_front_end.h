#pragma once
// The game in a window of its own: the 80x25 screen as the PC's text mode
// showed it, in a PSF bitmap font and the PC's 16 colours. This header is
// all the program sees; SDL stays inside window/.
//
// - The window opens at the largest whole-number scale that fits the
//   display's usable area with the window manager's frame around it
//   (smaller than scale 1 for a font too large for it). It can be resized (the picture keeps a whole-number scale, or fills
//   the window when asked, centred, the rest black); Alt+Enter and F11
//   switch full screen on and off, where the picture fills the screen and
//   the pointer hides. The picture is laid out again at every change of size.
// - Nothing is drawn while the window is hidden or minimised.
// - A display of fewer than 15 bits per pixel is refused before any window
//   opens. SIGTERM, SIGINT and SIGHUP end the game as the close button does,
//   and the program then ends by that signal.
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

// Thrown by pollKey and idle once the player has closed the window (or the
// game was asked to end by SIGTERM, SIGINT or SIGHUP).
class WindowClosed : public std::runtime_error {
public:
    WindowClosed() : std::runtime_error("the window was closed") {}
};

// Thrown by pollKey, idle and holdLastScreen once another program has
// destroyed the window.
class WindowLost : public std::runtime_error {
public:
    WindowLost() : std::runtime_error("the window was destroyed by another program") {}
};

// The IBM VGA font in code page 437 order with a Unicode table, from Debian's
// console-data. (The VGA fonts of console-setup lack the game's arrows and
// half blocks, and draw double lines as single ones.)
inline constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

struct WindowSettings {
    std::string fontPath = kDefaultFontPath;
    // In a window too, the picture fills it rather than keep a whole scale.
    bool fill = false;
    // The picture in the VGA monitor's 4:3 shape instead of square pixels.
    bool vgaShape = false;
};

// When standard error is no terminal (the game started from a desktop's
// menu), shows `problem`, the reason the game cannot start in its window, in
// a message window titled "Dravenix cannot start", and returns once the
// player has dismissed it; at once when a terminal is there to read the line
// on standard error, or when no message window can be shown.
void showProblemWithoutTerminal(const std::string& problem);

class WindowFrontEnd : public LiveFrontEnd {
public:
    // Reads the font, then opens the window; or returns null with a one-line
    // reason in `problem` (no usable font, no display, too few colours), before any window
    // shows. `notice` is a line naming the game's glyphs the font lacks (drawn
    // as hollow boxes), or "" when it has them all.
    static std::unique_ptr<WindowFrontEnd> open(const WindowSettings& settings, std::string& problem,
                                                std::string& notice);

    // The end of the game: writes the screen shown last to `out` as text
    // (UTF-8 when the locale speaks it; nothing when `out` is null), then
    // shows it until a key typed from now on or the window's closing.
    // Returns 0, or the errno of the write to `out` that failed.
    virtual int holdLastScreen(std::FILE* out) = 0;
    // The window's title ("Dravenix" while none is set).
    virtual void setTitle(const std::string& title) = 0;
    // The signal (SIGTERM, SIGINT or SIGHUP) that ended the game, or 0: the
    // program ends by it once the recording is complete.
    virtual int endingSignal() const = 0;
};

}  // namespace dravenix
