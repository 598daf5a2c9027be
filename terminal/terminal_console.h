#pragma once
// The real terminal, through ncursesw. Nothing else in the game sees curses.
//
// - The game's 80x25 screen is drawn at the top left of a larger terminal.
//   While the terminal is smaller, a notice says what size is needed and the
//   game is held: pollKey and idle return only once it fits again, and keys
//   typed meanwhile are dropped.
// - Each pollKey and idle sends the cells changed since the last one.
// - When no key is waiting, a pollKey that follows another empty one waits
//   up to kPollWait for a key, so that the blinking prompts (which redraw at
//   every poll) neither spin the processor nor flood the terminal.
// - At the end the terminal is handed back as it was found, and the last
//   screen (the closing text) is printed on the terminal's normal screen so
//   that it stays readable above the shell's prompt. Ctrl-C and the other
//   ending signals hand it back too, then end the process by that signal.
//   Ctrl-Z hands it back until the game is continued, then redraws.
// - Ctrl-C (as Ctrl-Z) works everywhere, the size notice included.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "console/poll_wait.h"
#include "terminal/key_decoder.h"
#include "console/random_source.h"

namespace dravenix {

class CursesScreen;

// Thrown by pollKey and idle when the terminal has gone away (its reads fail
// or end); the game cannot go on without it.
class TerminalLost : public std::runtime_error {
public:
    TerminalLost() : std::runtime_error("the terminal has gone away") {}
};

class TerminalConsole : public Console {
    struct Token {};

public:
    // Sets the terminal up for the game, or returns null and fills `problem`
    // with a one-line reason when standard input/output is not a usable
    // terminal (nothing is written to it then).
    static std::unique_ptr<TerminalConsole> open(std::string& problem);
    TerminalConsole(Token, std::unique_ptr<CursesScreen> screen);
    ~TerminalConsole() override;

    std::string pollKey() override;
    void seedRandom() override;
    double randomUnit() override;
    double clockSeconds() override;
    void idle(double seconds) override;

private:
    // Acts on noted signals and waiting input, holds the game while the
    // terminal is too small, then presents the screen.
    void service();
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
    RandomSource random_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool waitOnEmptyPoll_ = false;
    bool lost_ = false;
};

}  // namespace dravenix
