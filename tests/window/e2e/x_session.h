#pragma once
// Drives the real game binary in a window on a private X server (Xvfb):
// start the game, type keys with xdotool, take screenshots of its window,
// close it as a window manager would. Everything started is ended and every
// file removed when the objects go.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/window/font_files.h"
#include "tests/window/picture_check.h"

namespace dravenix::e2e {

// Polls `done` every 50 ms for up to `seconds`.
bool waitUntil(const std::function<bool()>& done, double seconds);

// A child process with standard input from /dev/null, its output in files
// and, besides this process's environment, the variables given ("NAME=value");
// ended with SIGKILL if it is still running at the end.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::filesystem::path& out, const std::filesystem::path& err,
          int passFd = -1, const std::vector<std::string>& environment = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // The exit status (128 + signal for a signal) once it has ended within
    // `seconds`, else nothing.
    std::optional<int> waitForExit(double seconds);
    int pid() const { return pid_; }

private:
    int pid_ = -1;
    std::optional<int> status_;
};

// Xvfb on a display number it picks itself (one that is free), of the
// screen given (WxHxDEPTH); DISPLAY points at it while the object lives.
class XServer {
public:
    explicit XServer(const std::string& screen = "1920x1080x24");
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& display() const { return display_; }

private:
    test::ScratchFolder scratch_;
    std::optional<Child> server_;
    std::string display_;
    std::optional<std::string> savedDisplay_;
};

// Runs a program to its end (looked up on PATH); its standard output.
std::string runTool(const std::vector<std::string>& argv, int* status = nullptr);

// The game started with the given arguments on the server's display.
class WindowGame {
public:
    // `environment`: variables ("NAME=value") besides this process's.
    WindowGame(const XServer& server, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = {});
    // The game's window, once it exists (waits up to 10 s); 0 if never.
    unsigned long window();
    // Presses keys by their X names ("x", "KP_6", "space", "Escape").
    void press(const std::vector<std::string>& keys);
    // The window's picture now.
    test::Picture screenshot();
    // Asks the window to close, as its close button does.
    void close();
    std::optional<int> waitForExit(double seconds) { return game_->waitForExit(seconds); }
    int pid() const { return game_->pid(); }
    std::string output() const;
    std::string errors() const;

private:
    const XServer& server_;
    test::ScratchFolder scratch_;
    std::optional<Child> game_;
    unsigned long window_ = 0;
};

}  // namespace dravenix::e2e
