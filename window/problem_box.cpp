#include <unistd.h>

#include <SDL.h>

#include "window/window_front_end.h"

namespace dravenix {
namespace {

constexpr const char* kProblemBoxTitle = "Dravenix cannot start";

}  // namespace

void showProblemWithoutTerminal(const std::string& problem) {
    // A terminal shows the line on standard error; a game started from a
    // menu has its standard error in a log nobody reads.
    if (::isatty(STDERR_FILENO) == 1) return;
    // SDL finds a way to show it without its video started, and gives up at
    // once when there is no display to show it on.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kProblemBoxTitle, problem.c_str(), nullptr);
}

}  // namespace dravenix
