#pragma once
// The real terminal, through ncursesw. Nothing else in the game sees curses.

#include <memory>
#include <string>

#include "console/console.h"

namespace dravenix {

class TerminalConsole : public Console {
public:
    // Sets the terminal up for the game, or returns null and fills `problem`
    // with a one-line reason when standard input/output is not a usable terminal.
    static std::unique_ptr<TerminalConsole> open(std::string& problem);
    ~TerminalConsole() override;

    std::string pollKey() override;
    void seedRandom() override;
    double randomUnit() override;
    double clockSeconds() override;
    void idle(double seconds) override;

private:
    TerminalConsole();
};

}  // namespace dravenix
