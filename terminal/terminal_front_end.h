#pragma once
// The real terminal, through ncursesw. Nothing else in the game sees curses.
//
// - The game's 80x25 screen is drawn at the top left of a larger terminal.
//   While the terminal is smaller, a notice says what size is needed and the
//   game is held: pollKey and idle return only once it fits again, and keys
//   typed meanwhile are dropped.
// - Each pollKey and idle sends the cells changed since the last one; the
//   poll and wait rules are those of every live front end.
// - At the end the terminal is handed back as it was found, and the last
//   screen (the closing text) is printed on the terminal's normal screen so
//   that it stays readable above the shell's prompt. Ctrl-C and the other
//   ending signals hand it back too, then end the process by that signal.
//   Ctrl-Z hands it back until the game is continued, then redraws.
// - Ctrl-C (as Ctrl-Z) works everywhere, the size notice included.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/live_front_end.h"
#include "console/screen_buffer.h"
#include "terminal/key_decoder.h"

namespace dravenix {

class CursesScreen;

// Thrown by pollKey and idle when the terminal has gone away (its reads fail
// or end); the game cannot go on without it.
class TerminalLost : public std::runtime_error {
public:
    TerminalLost() : std::runtime_error("the terminal has gone away") {}
};

class TerminalFrontEnd : public LiveFrontEnd {
    struct Token {};

public:
    // Sets the terminal up for the game, or returns null and fills `problem`
    // with a one-line reason when standard input/output is not a usable
    // terminal (nothing is written to it then).
    static std::unique_ptr<TerminalFrontEnd> open(std::string& problem);
    TerminalFrontEnd(Token, std::unique_ptr<CursesScreen> screen);
    // Hands the terminal back, with the screen shown last (the closing text)
    // printed on its normal screen.
    ~TerminalFrontEnd() override;

    void show(const ScreenBuffer& screen) override { shown_ = screen; }
    // The terminal's title (a replay's), where the terminal shows one; the
    // title it had comes back at the end, however the game ends.
    void setTitle(const std::string& title);
    // Whether the screen shown last is printed on the terminal's normal
    // screen at the end (as a closing text is); a replay stopped early
    // leaves nothing behind.
    void setLeaveLastScreen(bool leave) { leaveLastScreen_ = leave; }

private:
    // Acts on noted signals and waiting input, holds the game while the
    // terminal is too small, then presents the screen.
    void service() override;
    std::string nextKey() override;
    bool waitForInput(double seconds) override;
    std::optional<double> keyDeadline() override { return decoder_.deadline(); }
    struct Arrival {
        bool input = false;
        bool signal = false;
    };
    // Waits up to `seconds` for input or a noted signal; reads the input
    // there is, feeding it to the decoder or, when `keep` is false, dropping
    // it. Throws TerminalLost when the terminal has gone.
    Arrival readInput(double seconds, bool keep);
    void readAllWaiting(bool keep);
    void actOnSignals();
    void holdWhileTooSmall();
    void suspend();

    std::unique_ptr<CursesScreen> screen_;
    KeyDecoder decoder_;
    ScreenBuffer shown_;
    bool lost_ = false;
    bool titleSet_ = false;
    bool leaveLastScreen_ = true;
    // Descriptors found non-blocking and made blocking, with their flags.
    std::vector<std::pair<int, int>> madeBlocking_;
};

}  // namespace dravenix
