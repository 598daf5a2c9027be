#include "window/sdl_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <langinfo.h>
#include <locale.h>

#include "console/glyph_map.h"
#include "console/screen_text.h"
#include "window/glyph_notice.h"
#include "window/x11_errors.h"

namespace dravenix {
namespace {

constexpr const char* kWindowTitle = "Dravenix";

bool localeSpeaksUtf8() {
    // Asked of a locale of our own, so the program's locale stays as it was.
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return false;
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    freelocale(locale);
    return utf8;
}

}  // namespace

SdlWindow::SdlVideo::SdlVideo() {
    // A turn-based game may sit waiting for a long time; the screen saver
    // is the desktop's business.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The picture is drawn in memory and only changed cells are sent: the
    // system's own window framebuffer (shared memory on X11) does that best,
    // and SDL's alternative starts an OpenGL context first (slower to start,
    // far more memory, and a software one without a graphics card).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Before SDL starts: it keeps the handler it finds and puts it back
    // before its last words with the X server, where the error shows.
    ignoreEventsSentToGoneWindows();
    // Left to itself, SDL falls back on drivers that draw into memory only
    // and would run the game unseen; a player who names a driver gets it.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland != nullptr && *wayland != '\0' ? "x11,wayland,kmsdrm" : "x11,kmsdrm");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowUnavailable(std::string("no window can be opened (") + SDL_GetError() + ")");
}

SdlWindow::SdlVideo::~SdlVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(const WindowSettings& settings, std::string& problem,
                                                   std::string& notice) {
    const std::optional<PsfFont> psf = PsfFont::load(settings.fontPath, problem);
    if (!psf) return nullptr;
    const CellFont font(*psf);
    notice = font.missing().empty() ? std::string() : missingGlyphsNotice(settings.fontPath, font.missing());
    try {
        return std::make_unique<SdlWindow>(font);
    } catch (const WindowUnavailable& unavailable) {
        problem = unavailable.what();
        return nullptr;
    }
}

SdlWindow::SdlWindow(const CellFont& font) : picture_(font) {
    SDL_Rect usable{0, 0, picture_.width(), picture_.height()};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int scale = layoutPicture(usable.w, usable.h, picture_.width(), picture_.height()).scale;
    window_.reset(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   picture_.width() * scale, picture_.height() * scale, SDL_WINDOW_RESIZABLE));
    if (!window_) throw WindowUnavailable(std::string("the window cannot be opened (") + SDL_GetError() + ")");
    SDL_SetWindowMinimumSize(window_.get(), picture_.width(), picture_.height());
    SDL_StartTextInput();
    present();
}

SdlWindow::~SdlWindow() = default;

bool SdlWindow::waitForInput(double seconds) {
    // Events are taken as they come (keys wait in order, a resized window is
    // drawn again) but do not end a timed wait.
    waitForEvent(seconds);
    service();
    return false;
}

void SdlWindow::holdLastScreen(std::FILE* out) {
    const std::string text = screenAsText(shown_, localeSpeaksUtf8());
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
    // Keys typed before the closing text showed were meant for the game.
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!handle(event)) return;
    keys_.clear();
    present();
    while (!keys_.hasKey()) {
        if (SDL_WaitEvent(&event) == 0) return;
        if (!handle(event)) return;
        present();
    }
}

void SdlWindow::service() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!handle(event)) throw WindowClosed();
    present();
}

bool SdlWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    redrawWhole_ = true;
                    break;
                default:
                    break;
            }
            return true;
        default:
            if (keys_.take(event) == KeyTranslator::Request::ToggleFullScreen) {
                const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                redrawWhole_ = true;
            }
            return true;
    }
}

void SdlWindow::present() {
    // A window with no surface (minimised on some systems) is drawn whole
    // once it has one again.
    SDL_Surface* target = SDL_GetWindowSurface(window_.get());
    if (target == nullptr) {
        redrawWhole_ = true;
        return;
    }
    const std::vector<SDL_Rect> changed = picture_.draw(target, shown_, redrawWhole_);
    redrawWhole_ = false;
    if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window_.get(), changed.data(), static_cast<int>(changed.size()));
}

void SdlWindow::waitForEvent(double seconds) {
    const int milliseconds = std::max(1, static_cast<int>(std::ceil(seconds * 1000.0)));
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

}  // namespace dravenix
