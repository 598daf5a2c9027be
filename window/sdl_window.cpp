#include "window/sdl_window.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <langinfo.h>
#include <locale.h>

#include <csignal>

#include "console/glyph_map.h"
#include "console/screen_text.h"
#include "window/glyph_notice.h"
#include "window/x11_errors.h"
#include "window/x11_frame.h"

// Last: it brings in Xlib's headers, whose macros would clash with ours.
#include <SDL_syswm.h>

namespace dravenix {
namespace {

constexpr const char* kWindowTitle = "Dravenix";
// How long a window manager may take to say how large the window's frame
// will be; it answers in a few milliseconds.
constexpr int kFrameAnswerMilliseconds = 250;

bool localeSpeaksUtf8() {
    // Asked of a locale of our own, so the program's locale stays as it was.
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return false;
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    freelocale(locale);
    return utf8;
}

// The game's icon: the D of the title banner from the PC's block glyphs,
// white on black, with yellow speed lines on both sides (as data/dravenix.svg
// draws it, at 48 pixels).
constexpr int kIconSize = 48;
struct IconPart {
    SDL_Rect place;
    Uint32 colour;  // 0xRRGGBB
};
constexpr std::array kIconParts{
    //        x   y   w   h
    IconPart{{0, 0, 48, 48}, 0x000000},
    IconPart{{12, 4, 20, 8}, 0xFFFFFF},  IconPart{{32, 8, 4, 4}, 0xFFFFFF},   IconPart{{12, 12, 8, 24}, 0xFFFFFF},
    IconPart{{28, 12, 8, 24}, 0xFFFFFF}, IconPart{{32, 36, 4, 4}, 0xFFFFFF},  IconPart{{12, 36, 20, 8}, 0xFFFFFF},
    IconPart{{2, 22, 8, 1}, 0xFFFF55},   IconPart{{2, 25, 8, 1}, 0xFFFF55},   IconPart{{38, 22, 8, 1}, 0xFFFF55},
    IconPart{{38, 25, 8, 1}, 0xFFFF55},
};

void setIcon(SDL_Window* window) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kIconSize, kIconSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;  // a window without its icon still plays
    for (const IconPart& part : kIconParts)
        SDL_FillRect(icon, &part.place,
                     SDL_MapRGB(icon->format, static_cast<Uint8>(part.colour >> 16), static_cast<Uint8>(part.colour >> 8),
                                static_cast<Uint8>(part.colour)));
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// SIGTERM, SIGINT and SIGHUP (the terminal that started the game has gone)
// end the game as the close button does, through SDL's handler for SIGTERM,
// which turns it into a quit event: the game ends cleanly and the recording
// is complete. The first of them is kept, for the program to end by it
// afterwards, as the terminal game does.
void (*sdlTermHandler)(int) = nullptr;
volatile std::sig_atomic_t endingSignalNumber = 0;
constexpr std::array kEndingSignals{SIGTERM, SIGINT, SIGHUP};

void onEndingSignal(int signalNumber) {
    if (endingSignalNumber == 0) endingSignalNumber = signalNumber;
    // SDL's handler puts itself back in place for the signal it is given.
    struct sigaction ours {};
    sigaction(SIGTERM, nullptr, &ours);
    if (sdlTermHandler != nullptr) sdlTermHandler(SIGTERM);
    sigaction(SIGTERM, &ours, nullptr);
}

void endOnSignalsAsOnTerm() {
    struct sigaction term {};
    if (sigaction(SIGTERM, nullptr, &term) != 0 || (term.sa_flags & SA_SIGINFO) != 0 || term.sa_handler == SIG_DFL ||
        term.sa_handler == SIG_IGN)
        return;
    sdlTermHandler = term.sa_handler;
    for (const int signalNumber : kEndingSignals) {
        struct sigaction before {};
        // A signal ignored when the game started (nohup, a background job)
        // stays ignored.
        if (sigaction(signalNumber, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        struct sigaction ours {};
        ours.sa_handler = onEndingSignal;
        sigemptyset(&ours.sa_mask);
        sigaction(signalNumber, &ours, nullptr);
    }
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
    // SDL asks the compositor by default to leave its windows alone, as a
    // game in full screen may want; a text-mode window on a desktop is a
    // window like any other.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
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
    endOnSignalsAsOnTerm();
    // SDL draws a window of 256 colours or fewer in wrong colours (its
    // surface then has no palette of the game's), so such a display is
    // refused rather than shown wrong.
    SDL_DisplayMode mode{};
    int bits = SDL_GetDesktopDisplayMode(0, &mode) == 0 ? static_cast<int>(SDL_BITSPERPIXEL(mode.format)) : 0;
    if (bits == 0 && std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) bits = x11DisplayDepth();
    if ((bits > 0 && bits < 15) || SDL_ISPIXELFORMAT_INDEXED(mode.format)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        throw WindowUnavailable("the display has " + std::to_string(bits) +
                                "-bit colour; the window needs 15-bit colour or more (play in a terminal with --terminal)");
    }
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
        return std::make_unique<SdlWindow>(font, PictureShape{settings.fill, settings.vgaShape});
    } catch (const WindowUnavailable& unavailable) {
        problem = unavailable.what();
        return nullptr;
    }
}

SdlWindow::SdlWindow(const CellFont& font, PictureShape shape) : picture_(font), windowShape_(shape) {
    // Made hidden, so that it shows once at the size and place it keeps.
    window_.reset(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, picture_.width(),
                                   picture_.height(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
    if (!window_) throw WindowUnavailable(std::string("the window cannot be opened (") + SDL_GetError() + ")");
    setIcon(window_.get());
    placeFirstWindow();
    // To see the window go when another program destroys it.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    picture_.setShape(windowShape_);
    SDL_StartTextInput();
    SDL_ShowWindow(window_.get());
    present();
}

void SdlWindow::placeFirstWindow() {
    SDL_Window* window = window_.get();
    SDL_Rect usable{0, 0, picture_.width(), picture_.height()};
    SDL_GetDisplayUsableBounds(0, &usable);
    FrameExtents frame;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
        x11WindowManagerRuns(info.info.x11.display))
        frame = x11FrameExtents(info.info.x11.display, info.info.x11.window, kFrameAnswerMilliseconds);
    // The window and its frame within the usable area: at the largest
    // whole scale that fits (even when it is to fill), or smaller than scale
    // 1 for a font too large for the screen; centred there. SDL knows
    // nothing of the frame yet, so the window manager takes the place given
    // as the frame's.
    const int roomWidth = std::max(1, usable.w - frame.left - frame.right);
    const int roomHeight = std::max(1, usable.h - frame.top - frame.bottom);
    const PictureShape opening{false, windowShape_.vgaShape};
    const PictureLayout first = layoutPicture(roomWidth, roomHeight, picture_.width(), picture_.height(), opening);
    const PictureLayout one = layoutPicture(picture_.width(), picture_.height() * 2, picture_.width(), picture_.height(), opening);
    SDL_SetWindowSize(window, first.width, first.height);
    SDL_SetWindowPosition(window, usable.x + (roomWidth - first.width) / 2, usable.y + (roomHeight - first.height) / 2);
    SDL_SetWindowMinimumSize(window, std::min(first.width, one.width), std::min(first.height, one.height));
}

SdlWindow::~SdlWindow() = default;

bool SdlWindow::waitForInput(double seconds) {
    // Events are taken as they come (keys wait in order, a resized window is
    // drawn again) but do not end a timed wait.
    waitForEvent(seconds);
    service();
    return false;
}

int SdlWindow::endingSignal() const { return endingSignalNumber; }

void SdlWindow::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_.get(), title.empty() ? kWindowTitle : title.c_str());
}

int SdlWindow::holdLastScreen(std::FILE* out) {
    int writeError = 0;
    if (out != nullptr) {
        const std::string text = screenAsText(shown_, localeSpeaksUtf8());
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
            writeError = errno != 0 ? errno : EIO;
    }
    // Keys typed before the closing text showed were meant for the game.
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!handle(event)) {
            if (lost_) throwClosed();
            return writeError;
        }
    keys_.clear();
    present();
    while (!keys_.hasKey()) {
        // SDL's wait does not end at a signal, so it wakes now and then to
        // see whether SIGTERM or SIGHUP has come.
        if (SDL_WaitEventTimeout(&event, 250) != 0 && !handle(event)) {
            if (lost_) throwClosed();
            return writeError;
        }
        if (aWindowWentAway()) throwClosed();
        present();
    }
    return writeError;
}

void SdlWindow::service() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!handle(event)) throwClosed();
    present();
    if (aWindowWentAway()) throwClosed();
}

void SdlWindow::throwClosed() const {
    if (lost_ || aWindowWentAway()) throw WindowLost();
    throw WindowClosed();
}

bool SdlWindow::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_SYSWMEVENT: {
            const SDL_SysWMmsg* message = event.syswm.msg;
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (message != nullptr && message->subsystem == SDL_SYSWM_X11 && message->msg.x11.event.type == DestroyNotify &&
                SDL_GetWindowWMInfo(window_.get(), &info) == SDL_TRUE &&
                message->msg.x11.event.xdestroywindow.window == info.info.x11.window) {
                lost_ = true;
                return false;
            }
            return true;
        }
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
            if (keys_.take(event) == KeyTranslator::Request::ToggleFullScreen) toggleFullScreen();
            return true;
    }
}

void SdlWindow::toggleFullScreen() {
    SDL_Window* window = window_.get();
    redrawWhole_ = true;
    if (ownFullScreen_) {
        ownFullScreen_ = false;
        SDL_SetWindowSize(window, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
        SDL_ShowCursor(SDL_ENABLE);
        return;
    }
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_ShowCursor(SDL_ENABLE);
        return;
    }
    SDL_ShowCursor(SDL_DISABLE);
    // SDL asks the window manager for full screen and takes it as done; with
    // none to ask, the window would keep its size while SDL draws for the
    // screen's. The game covers the screen itself then.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Rect bounds{};
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
        !x11WindowManagerRuns(info.info.x11.display) &&
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) == 0) {
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        ownFullScreen_ = true;
        return;
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::present() {
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    // Nothing is drawn unseen; the window is drawn whole when it shows again.
    if ((flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) {
        redrawWhole_ = true;
        return;
    }
    // A window with no surface (minimised on some systems) is drawn whole
    // once it has one again.
    SDL_Surface* target = SDL_GetWindowSurface(window_.get());
    if (target == nullptr) {
        redrawWhole_ = true;
        return;
    }
    // In full screen the picture fills the screen.
    const bool full = (flags & SDL_WINDOW_FULLSCREEN) != 0 || ownFullScreen_;
    const PictureShape shape{windowShape_.fill || full, windowShape_.vgaShape};
    if (shape.fill != picture_.shape().fill) {
        picture_.setShape(shape);
        redrawWhole_ = true;
    }
    const std::vector<SDL_Rect> changed = picture_.draw(target, shown_, redrawWhole_);
    redrawWhole_ = false;
    if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window_.get(), changed.data(), static_cast<int>(changed.size()));
}

void SdlWindow::waitForEvent(double seconds) {
    SDL_WaitEventTimeout(nullptr, waitMilliseconds(seconds));
}

}  // namespace dravenix
