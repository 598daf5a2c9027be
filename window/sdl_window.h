#pragma once
// The window front end's SDL side, for the window's own code and its tests:
// the program sees only window/window_front_end.h.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "console/screen_buffer.h"
#include "window/key_translator.h"
#include "window/screen_picture.h"
#include "window/window_front_end.h"

namespace dravenix {

// Thrown by the constructor when no window can be opened (no display).
class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SdlWindow final : public WindowFrontEnd {
public:
    // Opens the window for a font; throws WindowUnavailable when it cannot.
    // `shape` is how the picture fits the window when not in full screen.
    explicit SdlWindow(const CellFont& font, PictureShape shape = {});
    ~SdlWindow() override;

    void show(const ScreenBuffer& screen) override { shown_ = screen; }
    int holdLastScreen(std::FILE* out) override;
    void setTitle(const std::string& title) override;
    int endingSignal() const override;
    // The screen shown last.
    const ScreenBuffer& shown() const { return shown_; }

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
    void service() override;
    std::string nextKey() override { return keys_.next(); }
    // Sleeps in SDL until an event comes or the time is up, then takes it.
    bool waitForInput(double seconds) override;
    // Acts on one event; false when it closes the window.
    bool handle(const SDL_Event& event);
    // Gives the window, not shown yet, its first size and place.
    void placeFirstWindow();
    void present();
    void waitForEvent(double seconds);
    void toggleFullScreen();
    // Throws WindowLost once the window is gone, else WindowClosed.
    [[noreturn]] void throwClosed() const;

    SdlVideo video_;
    std::unique_ptr<SDL_Window, WindowDestroy> window_;
    ScreenPicture picture_;
    KeyTranslator keys_;
    ScreenBuffer shown_;
    PictureShape windowShape_;
    bool redrawWhole_ = true;
    bool lost_ = false;
    // Full screen made by the game itself, where no window manager would:
    // the window covers the display, and goes back to `windowed_` after.
    bool ownFullScreen_ = false;
    SDL_Rect windowed_{};
};

}  // namespace dravenix
