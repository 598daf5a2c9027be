/*
 * No terminal is opened here: open fills problem with a reason and returns null on every call, so
 * callers must test the pointer before they use it.
 */
#include "console/terminal_console.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real terminal.
std::unique_ptr<TerminalConsole> TerminalConsole::open(std::string& problem) {
    problem = "the terminal console is not built yet";
    return nullptr;
}
TerminalConsole::TerminalConsole() = default;
TerminalConsole::~TerminalConsole() = default;
std::string TerminalConsole::pollKey() { return {}; }
void TerminalConsole::seedRandom() {}
double TerminalConsole::randomUnit() { return 0.0; }
double TerminalConsole::clockSeconds() { return 0.0; }
void TerminalConsole::idle(double) {}

}  // namespace dravenix
