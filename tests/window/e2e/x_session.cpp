#include "tests/window/e2e/x_session.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include "tests/support/watchdog.h"

namespace dravenix::e2e {
namespace {

// The lock file and socket of a display, which Xvfb removes when it ends
// in order but not when it is killed.
std::vector<std::string> displayFiles(const std::string& number) {
    return {"/tmp/.X" + number + "-lock", "/tmp/.X11-unix/X" + number};
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::filesystem::path& out, const std::filesystem::path& err,
             int passFd, const std::vector<std::string>& environment)
    : test::Process(argv, [&] {
          test::ProcessSetup setup;
          setup.output = out;
          setup.errors = err;
          setup.passFd = passFd;
          setup.environment = environment;
          return setup;
      }()) {}

XServer::XServer(const std::string& screen) {
    // A window that goes away while a test looks at it (the game ended) is
    // seen in what the calls return; Xlib's own handler would end the test
    // process at the first error instead.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (const char* display = std::getenv("DISPLAY")) savedDisplay_ = display;
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    // Xvfb picks a free display number itself and writes it to fd 3 once
    // it is ready for clients.
    // Never reset: left to itself, an X server starts afresh whenever its
    // last client leaves, and a client that connects meanwhile (the game,
    // while xdotool looks for its window and quits) is turned away.
    test::ProcessSetup setup;
    setup.output = scratch_ / "out";
    setup.errors = scratch_ / "err";
    setup.passFd = ends[1];
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten",
                                             "tcp", "-noreset"},
                    setup);
    ::close(ends[1]);
    std::string number;
    pollfd ready{ends[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && ::poll(&ready, 1, 10000) > 0) {
        std::array<char, 32> bytes{};
        const ssize_t count = ::read(ends[0], bytes.data(), bytes.size());
        if (count <= 0) break;
        number.append(bytes.data(), static_cast<std::size_t>(count));
    }
    ::close(ends[0]);
    if (number.find('\n') == std::string::npos)
        throw std::runtime_error("Xvfb did not start: " + scratch_.read("err"));
    number_ = number.substr(0, number.find('\n'));
    for (const std::string& file : displayFiles(number_)) test::watchdog::watch(test::watchdog::Kind::Path, file);
    display_ = ":" + number_;
    ::setenv("DISPLAY", display_.c_str(), 1);
}

XServer::~XServer() {
    // Asked to end, Xvfb removes its lock file and socket.
    server_->signalGroup(SIGTERM);
    if (server_->waitForExit(5.0))
        for (const std::string& file : displayFiles(number_)) test::watchdog::forget(test::watchdog::Kind::Path, file);
    if (savedDisplay_)
        ::setenv("DISPLAY", savedDisplay_->c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

std::string runTool(const std::vector<std::string>& argv, int* status) {
    const test::CommandResult result = test::runCommand(argv, false);
    if (status != nullptr) *status = result.status;
    return result.output;
}

WindowGame::WindowGame(const XServer& server, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment, const std::vector<std::string>& launcher)
    : server_(server) {
    std::vector<std::string> argv = launcher;
    argv.push_back(DRAVENIX_BINARY);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Only a sanitizer build reads it.
    test::ProcessSetup setup;
    setup.output = scratch_ / "out";
    setup.errors = scratch_ / "err";
    setup.environment = {"LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"};
    setup.environment.insert(setup.environment.end(), environment.begin(), environment.end());
    game_.emplace(argv, setup);
}

unsigned long findWindow(const std::string& name, double seconds) {
    unsigned long window = 0;
    waitUntil(
        [&] {
            int status = 0;
            const std::string found = runTool({"xdotool", "search", "--name", name}, &status);
            if (status == 0 && !found.empty()) window = std::stoul(found);
            return window != 0;
        },
        seconds);
    return window;
}

namespace {

// The window's UTF-8 name, else its name in the old encoding.
std::string nameOf(Display* display, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 8)
        name.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr) XFree(data);
    char* old = nullptr;
    if (name.empty() && XFetchName(display, window, &old) != 0 && old != nullptr) name = old;
    if (old != nullptr) XFree(old);
    return name;
}

Window findNamedBelow(Display* display, Window parent, const std::string& name) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int k = 0; k < count && found == 0; ++k)
        found = nameOf(display, children[k]) == name ? children[k] : findNamedBelow(display, children[k], name);
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

unsigned long findWindowNamed(const XServer& server, const std::string& name, double seconds) {
    Display* display = XOpenDisplay(server.display().c_str());
    if (display == nullptr) throw std::runtime_error("cannot reach " + server.display());
    Window found = 0;
    waitUntil([&] { return (found = findNamedBelow(display, DefaultRootWindow(display), name)) != 0; }, seconds);
    XCloseDisplay(display);
    return found;
}

void closeWindow(const XServer& server, unsigned long window) {
    Display* display = XOpenDisplay(server.display().c_str());
    if (display == nullptr) throw std::runtime_error("cannot reach " + server.display());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

namespace {

// A connection of the test's own (a new server may refuse the first tries).
Display* connect(const XServer& server) {
    Display* display = nullptr;
    waitUntil([&] { return (display = XOpenDisplay(server.display().c_str())) != nullptr; }, 5.0);
    if (display == nullptr) throw std::runtime_error("cannot reach " + server.display());
    return display;
}

std::optional<std::vector<unsigned long>> readProperty(Display* display, Window window, Atom name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<std::vector<unsigned long>> values;
    if (XGetWindowProperty(display, window, name, 0, 1 << 16, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        type != None && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.emplace(items, items + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

// Asks `ready` at once, then again after each event about the window, its
// properties or any window on the screen (a window manager's frame), until
// it holds or `seconds` have passed.
bool waitOnEvents(const XServer& server, Window window, const std::function<bool(Display*)>& ready, double seconds) {
    Display* display = connect(server);
    XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // The selection holds before the first look, so that no change between
    // the two is missed.
    XSync(display, False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const auto exists = [&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, window, &attributes) != 0;
    };
    bool done = ready(display);
    // A window that is gone never comes to anything.
    while (!done && exists()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (XPending(display) == 0) {
            pollfd events{ConnectionNumber(display), POLLIN, 0};
            ::poll(&events, 1, static_cast<int>(left.count()));
        }
        XEvent event;
        while (XPending(display) > 0) XNextEvent(display, &event);
        done = ready(display);
    }
    XCloseDisplay(display);
    return done;
}

}  // namespace

bool waitUntilViewable(const XServer& server, unsigned long window, double seconds) {
    return waitOnEvents(server, window, [&](Display* display) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }, seconds);
}

bool waitUntilFramed(const XServer& server, unsigned long window, double seconds) {
    return waitOnEvents(server, window, [&](Display* display) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        const bool known = XQueryTree(display, window, &root, &parent, &children, &count) != 0;
        if (children != nullptr) XFree(children);
        return known && parent != root;
    }, seconds);
}

std::optional<std::vector<unsigned long>> property(const XServer& server, unsigned long window, const std::string& name) {
    Display* display = connect(server);
    std::optional<std::vector<unsigned long>> values = readProperty(display, window, XInternAtom(display, name.c_str(), False));
    XCloseDisplay(display);
    return values;
}

std::optional<std::vector<unsigned long>> waitForProperty(const XServer& server, unsigned long window,
                                                         const std::string& name, double seconds) {
    std::optional<std::vector<unsigned long>> values;
    waitOnEvents(server, window, [&](Display* display) {
        values = readProperty(display, window, XInternAtom(display, name.c_str(), False));
        return values && !values->empty();
    }, seconds);
    return values;
}

unsigned long WindowGame::window() {
    if (window_ != 0) return window_;
    window_ = findWindow("^Dravenix( - replay of .*)?$");
    // Named before it shows: nothing can be seen of it or typed into it
    // until it is mapped.
    if (window_ != 0 && !waitUntilViewable(server_, window_)) window_ = 0;
    // No window manager gives it the keyboard.
    if (window_ != 0) runTool({"xdotool", "windowfocus", std::to_string(window_)});
    return window_;
}

std::string WindowGame::title() {
    std::string name = runTool({"xdotool", "getwindowname", std::to_string(window())});
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

void WindowGame::press(const std::vector<std::string>& keys) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "20"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    runTool(argv);
}

test::Picture WindowGame::screenshot() {
    const std::filesystem::path file = scratch_.path() / "shot.bmp";
    // import reads a window only while it shows, so each try waits for that;
    // a try can still fail when the window changes size during it.
    constexpr int kTries = 5;
    std::string said;
    SDL_Surface* surface = nullptr;
    for (int attempt = 0; attempt < kTries && surface == nullptr; ++attempt) {
        if (!waitUntilViewable(server_, window())) throw std::runtime_error("no screenshot: the window is gone or does not show");
        said = test::runCommand({"import", "-window", std::to_string(window()), "bmp3:" + file.string()}).output;
        surface = SDL_LoadBMP(file.c_str());
        std::filesystem::remove(file);
    }
    if (surface == nullptr)
        throw std::runtime_error("no screenshot in " + std::to_string(kTries) + " tries: " + SDL_GetError() +
                                 "; import said: " + said);
    test::Picture picture(surface);
    SDL_FreeSurface(surface);
    return picture;
}

void WindowGame::close() { closeWindow(server_, window()); }

bool WindowGame::dismissProblemBox() {
    const unsigned long box = findWindowNamed(server_, "Dravenix cannot start");
    if (box != 0) closeWindow(server_, box);
    return box != 0;
}

std::string WindowGame::output() const { return scratch_.read("out"); }
std::string WindowGame::errors() const { return scratch_.read("err"); }

}  // namespace dravenix::e2e
