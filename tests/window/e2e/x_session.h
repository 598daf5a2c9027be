#pragma once
// Drives the real game binary in a window on a private X server (Xvfb):
// start the game, type keys with xdotool, take screenshots of its window,
// close it as a window manager would. Everything started is ended and every
// file removed when the objects go.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wait.h"
#include "tests/window/font_files.h"
#include "tests/window/picture_check.h"

namespace dravenix::e2e {

using test::waitUntil;

// A process of a test's own (a window manager, the game behind a shell),
// its output in files; see test::Process.
class Child : public test::Process {
public:
    Child(const std::vector<std::string>& argv, const std::filesystem::path& out, const std::filesystem::path& err,
          int passFd = -1, const std::vector<std::string>& environment = {});
};

// Xvfb on a display number it picks itself (one that is free), of the
// screen given (WxHxDEPTH), that never resets; DISPLAY points at it while
// the object lives.
class XServer {
public:
    explicit XServer(const std::string& screen = "1920x1080x24");
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& display() const { return display_; }

private:
    test::ScratchFolder scratch_;
    std::optional<test::Process> server_;
    std::string number_;
    std::string display_;
    std::optional<std::string> savedDisplay_;
};

// Runs a program to its end (looked up on PATH); its standard output.
std::string runTool(const std::vector<std::string>& argv, int* status = nullptr);

// The first window whose name matches the regular expression, once there
// is one (waits up to `seconds`); 0 if none came.
unsigned long findWindow(const std::string& name, double seconds = 10.0);
// The same for a window named exactly `name`, by its UTF-8 name too (which
// xdotool does not read).
unsigned long findWindowNamed(const XServer& server, const std::string& name, double seconds = 10.0);
// Asks a window to close, as its close button does.
void closeWindow(const XServer& server, unsigned long window);

// Waits on the server's events (not by polling) until the window shows: it
// and, under a window manager, its frame are mapped. False after `seconds`.
bool waitUntilViewable(const XServer& server, unsigned long window, double seconds = 10.0);
// Waits on the server's events until a window manager has put the window
// in a frame of its own (its parent is no longer the root window).
bool waitUntilFramed(const XServer& server, unsigned long window, double seconds = 10.0);
// A property of 32-bit items as it is now, or nothing when the window lacks it.
std::optional<std::vector<unsigned long>> property(const XServer& server, unsigned long window, const std::string& name);
// The property once the window has it, waiting on the server's events for it
// to be set (by the game, or by a window manager); nothing after `seconds`.
std::optional<std::vector<unsigned long>> waitForProperty(const XServer& server, unsigned long window,
                                                         const std::string& name, double seconds = 10.0);

// The game started with the given arguments on the server's display.
class WindowGame {
public:
    // `environment`: variables ("NAME=value") besides this process's;
    // `launcher`: a program and its arguments that start the game (nohup).
    WindowGame(const XServer& server, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = {}, const std::vector<std::string>& launcher = {});
    // The game's window, once it exists (waits up to 10 s); 0 if never.
    unsigned long window();
    // The window's title as X has it.
    std::string title();
    // Presses keys by their X names ("x", "KP_6", "space", "Escape").
    void press(const std::vector<std::string>& keys);
    // The window's picture now.
    test::Picture screenshot();
    // Asks the window to close, as its close button does.
    void close();
    // Closes the message window that says why the game cannot start, once
    // it shows (waits up to 10 s); false if none came.
    bool dismissProblemBox();
    std::optional<int> waitForExit(double seconds) { return game_->waitForExit(seconds); }
    int pid() const { return game_->pid(); }
    std::string output() const;
    std::string errors() const;

private:
    const XServer& server_;
    test::ScratchFolder scratch_;
    std::optional<test::Process> game_;
    unsigned long window_ = 0;
};

}  // namespace dravenix::e2e
