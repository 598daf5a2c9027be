// Wires the terminal console to the program flow.

#include <cstdio>
#include <string>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "terminal/terminal_console.h"

int main() {
    std::string problem;
    auto console = dravenix::TerminalConsole::open(problem);
    if (!console) {
        std::fprintf(stderr, "dravenix: %s\n", problem.c_str());
        return 1;
    }
    try {
        dravenix::GameContext game(*console, dravenix::gameCatalogue());
        dravenix::runProgram(game);
    } catch (const dravenix::TerminalLost&) {
        // Nobody is left to read a message; the console hands back what it can.
        return 1;
    }
    return 0;
}
