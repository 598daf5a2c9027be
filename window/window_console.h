#pragma once
// The game in a window of its own, through SDL2: the 80x25 screen as the
// PC's text mode showed it, in a PSF bitmap font and the PC's 16 colours.
// Nothing else in the game sees SDL.
//
// - The window opens at the largest whole-number scale that fits the
//   display. It can be resized (the picture keeps a whole-number scale,
//   centred, the rest black); Alt+Enter and F11 switch full screen on and off.
// - Each pollKey and idle draws the cells changed since the last one, and
//   nothing when none changed.
// - When no key is waiting, a pollKey that follows another empty one waits
//   up to kPollWait for an event (the same rule as the terminal), so that the
//   blinking prompts do not spin the processor; every wait sleeps in SDL
//   until an event comes or the time is up.
// - Closing the window ends the game at once: pollKey and idle throw
//   WindowClosed.
// - At the end, holdLastScreen writes the closing text out as text and keeps
//   the window showing it until a key is pressed or the window is closed.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "console/console.h"
#include "console/poll_wait.h"
#include "console/random_source.h"
#include "window/key_translator.h"
#include "window/screen_picture.h"

namespace dravenix {

// Thrown by pollKey and idle once the player has closed the window.
class WindowClosed : public std::runtime_error {
public:
    WindowClosed() : std::runtime_error("the window was closed") {}
};

// Thrown by the constructor when no window can be opened (no display).
class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The IBM VGA font in code page 437 order with a Unicode table, from Debian's
// console-data. (The VGA fonts of console-setup lack the game's arrows and
// half blocks, and draw double lines as single ones.)
inline constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

struct WindowSettings {
    std::string fontPath = kDefaultFontPath;
    // A fixed seed instead of the time of day, so that a run can be repeated.
    std::optional<std::uint32_t> seed;
};

class WindowConsole : public Console {
public:
    // Reads the font, then opens the window; or returns null with a one-line
    // reason in `problem` (no usable font, no display), before any window
    // shows. `notice` is a line naming the game's glyphs the font lacks (drawn
    // as hollow boxes), or "" when it has them all.
    static std::unique_ptr<WindowConsole> open(const WindowSettings& settings, std::string& problem,
                                               std::string& notice);
    // Opens the window for a font; throws WindowUnavailable when it cannot.
    WindowConsole(const CellFont& font, const WindowSettings& settings);
    ~WindowConsole() override;

    std::string pollKey() override;
    void seedRandom() override;
    double randomUnit() override;
    double clockSeconds() override;
    void idle(double seconds) override;

    // The end of the game: writes the screen to `out` as text (UTF-8 when the
    // locale speaks it), then shows it until a key typed from now on or the
    // window's closing.
    void holdLastScreen(std::FILE* out);

    // The window itself, for screenshots and tests.
    SDL_Window* window() const { return window_.get(); }

private:
    struct SdlVideo {
        SdlVideo();
        ~SdlVideo();
        SdlVideo(const SdlVideo&) = delete;
        SdlVideo& operator=(const SdlVideo&) = delete;
    };
    struct WindowDestroy {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };

    // Takes every waiting event, then draws what changed. Throws
    // WindowClosed when the window has been closed.
    void service();
    // Acts on one event; false when it closes the window.
    bool handle(const SDL_Event& event);
    void present();
    void waitForEvent(double seconds);

    SdlVideo video_;
    std::unique_ptr<SDL_Window, WindowDestroy> window_;
    ScreenPicture picture_;
    KeyTranslator keys_;
    RandomSource random_;
    std::optional<std::uint32_t> seed_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool waitOnEmptyPoll_ = false;
    bool redrawWhole_ = true;
};

}  // namespace dravenix
