#include "tests/window/e2e/x_session.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <X11/Xlib.h>

extern char** environ;

namespace dravenix::e2e {
namespace {

std::vector<char*> argumentPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

int statusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

bool waitUntil(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

Child::Child(const std::vector<std::string>& argv, const std::filesystem::path& out, const std::filesystem::path& err,
             int passFd, const std::vector<std::string>& environment) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    std::vector<char*> arguments = argumentPointers(argv);
    std::vector<std::string> variables(environment);
    for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
    std::vector<char*> variablePointers = argumentPointers(variables);
    const int failed = posix_spawnp(&pid_, arguments[0], &actions, nullptr, arguments.data(), variablePointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + argv[0]);
}

Child::~Child() {
    if (status_) return;
    ::kill(pid_, SIGKILL);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
}

std::optional<int> Child::waitForExit(double seconds) {
    waitUntil(
        [&] {
            if (status_) return true;
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_) status_ = statusOf(raw);
            return status_.has_value();
        },
        seconds);
    return status_;
}

XServer::XServer(const std::string& screen) {
    if (const char* display = std::getenv("DISPLAY")) savedDisplay_ = display;
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    // Xvfb picks a free display number itself and writes it to fd 3 once
    // it is ready for clients.
    server_.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten",
                                             "tcp"},
                    scratch_.path() / "out", scratch_.path() / "err", ends[1]);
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
        throw std::runtime_error("Xvfb did not start: " + readFile(scratch_.path() / "err"));
    display_ = ":" + number.substr(0, number.find('\n'));
    ::setenv("DISPLAY", display_.c_str(), 1);
}

XServer::~XServer() {
    // Asked to end, Xvfb removes its lock file and socket.
    ::kill(server_->pid(), SIGTERM);
    server_->waitForExit(5.0);
    if (savedDisplay_)
        ::setenv("DISPLAY", savedDisplay_->c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

std::string runTool(const std::vector<std::string>& argv, int* status) {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> arguments = argumentPointers(argv);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    std::string output;
    if (failed == 0) {
        std::array<char, 4096> bytes{};
        for (ssize_t count; (count = ::read(ends[0], bytes.data(), bytes.size())) != 0;) {
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) break;
            output.append(bytes.data(), static_cast<std::size_t>(count));
        }
    }
    ::close(ends[0]);
    int raw = 0;
    if (failed == 0) ::waitpid(pid, &raw, 0);
    if (status != nullptr) *status = failed == 0 ? statusOf(raw) : 127;
    return output;
}

WindowGame::WindowGame(const XServer& server, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment)
    : server_(server) {
    std::vector<std::string> argv{DRAVENIX_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Only a sanitizer build reads it.
    std::vector<std::string> variables{"LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"};
    variables.insert(variables.end(), environment.begin(), environment.end());
    game_.emplace(argv, scratch_.path() / "out", scratch_.path() / "err", -1, variables);
}

unsigned long WindowGame::window() {
    if (window_ != 0) return window_;
    waitUntil(
        [&] {
            int status = 0;
            const std::string found = runTool({"xdotool", "search", "--name", "^Dravenix$"}, &status);
            if (status == 0 && !found.empty()) window_ = std::stoul(found);
            return window_ != 0;
        },
        10.0);
    // No window manager gives it the keyboard.
    if (window_ != 0) runTool({"xdotool", "windowfocus", std::to_string(window_)});
    return window_;
}

void WindowGame::press(const std::vector<std::string>& keys) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "20"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    runTool(argv);
}

test::Picture WindowGame::screenshot() {
    const std::filesystem::path file = scratch_.path() / "shot.bmp";
    runTool({"import", "-window", std::to_string(window()), "bmp3:" + file.string()});
    SDL_Surface* surface = SDL_LoadBMP(file.c_str());
    std::filesystem::remove(file);
    if (surface == nullptr) throw std::runtime_error(std::string("no screenshot: ") + SDL_GetError());
    test::Picture picture(surface);
    SDL_FreeSurface(surface);
    return picture;
}

void WindowGame::close() {
    Display* display = XOpenDisplay(server_.display().c_str());
    if (display == nullptr) throw std::runtime_error("cannot reach " + server_.display());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window();
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window(), False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

std::string WindowGame::output() const { return readFile(scratch_.path() / "out"); }
std::string WindowGame::errors() const { return readFile(scratch_.path() / "err"); }

}  // namespace dravenix::e2e
