#pragma once
// The terminal's screen, through ncursesw: what the terminal front end draws
// with. The header keeps curses itself out of sight.

#include <array>
#include <memory>
#include <string>

#include <termios.h>

#include "terminal/colour_map.h"
#include "console/screen_buffer.h"
#include "terminal/size_request.h"

struct screen;  // curses' SCREEN

namespace dravenix {

class CursesScreen {
    struct Token {};

public:
    // Checks, writing nothing, that standard input and output are a terminal
    // whose type (TERM) is known and can move the cursor. False with a
    // one-line reason in `problem` when not.
    static bool terminalIsUsable(std::string& problem);
    // Takes the terminal over (its modes were saved in `savedModes` first).
    // Null, with a reason in `problem`, when curses cannot start.
    static std::unique_ptr<CursesScreen> start(const termios& savedModes, std::string& problem);
    CursesScreen(Token, screen* curses, const termios& savedModes);
    // Hands the terminal back as it was found.
    ~CursesScreen();
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

    const termios& savedModes() const { return savedModes_; }
    // The escape codes that leave the game's screen (for the signal handlers).
    std::string restoreOutput() const;
    // Whether leaving curses also takes the game's screen away.
    bool hasAlternateScreen() const;
    // The escape codes that clear the screen and put the cursor home.
    std::string clearOutput() const;
    bool unicode() const { return unicode_; }
    ColourDepth depth() const { return depth_; }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Asks the terminal for its size and adopts it; true when it changed.
    bool updateSize();

    // Sends the cells that differ from what the terminal shows (the game's
    // 80x25 at the top left), then refreshes once.
    void present(const ScreenBuffer& buffer);
    // Shows the too-small notice for the current size instead of the game.
    void showSizeNotice();
    // Forgets what the terminal shows, so the next present sends everything.
    void invalidate();
    // Gives the terminal back for a while (Ctrl-Z); the next present takes
    // it again and redraws everything.
    void leaveForNow();
    // After the process was stopped from outside (not by leaveForNow): puts
    // the game's terminal modes back and redraws everything.
    void reclaim();
    // Gives the terminal back for good; later calls do nothing.
    void end();

private:
    void putCell(int row, int column, const Cell& cell);
    short pairFor(int foreground, int background);

    screen* curses_;
    termios savedModes_;
    bool unicode_ = false;
    bool lineSymbols_ = true;
    ColourDepth depth_ = ColourDepth::Monochrome;
    int columns_ = 0;
    int rows_ = 0;
    bool ended_ = false;
    bool valid_ = false;
    std::array<Cell, kScreenRows * kScreenColumns> shown_{};
    std::array<short, 256> pairs_{};
    // The room asked of the terminal at start, to give back at the end.
    std::optional<SizeRequest> sizeRequest_;
    short nextPair_ = 1;
};

}  // namespace dravenix
