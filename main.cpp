// Reads the arguments, picks the front end and wires its console to the
// program flow. --help, --version and a wrong argument never touch the
// terminal.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "command_line.h"
#include "terminal/terminal_console.h"

namespace {

#ifdef DRAVENIX_HAVE_WINDOW
constexpr bool kWindowBuilt = true;
#else
constexpr bool kWindowBuilt = false;
#endif

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Status 0, or 1 when standard output could not take the text (a full disk,
// a closed pipe).
int printed(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}

int playInTerminal() {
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

}  // namespace

int main(int argc, char* argv[]) {
    using dravenix::CommandLine;
    const CommandLine line = dravenix::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::ShowHelp: return printed(dravenix::usageText());
        case CommandLine::Action::ShowVersion: return printed(dravenix::versionText());
        case CommandLine::Action::UsageError: std::fprintf(stderr, "%s\n", line.error.c_str()); return 2;
        case CommandLine::Action::Play: break;
    }

    const dravenix::Surroundings surroundings{
        .inputIsTerminal = isatty(STDIN_FILENO) == 1,
        .outputIsTerminal = isatty(STDOUT_FILENO) == 1,
        .displayAvailable = environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY"),
        .windowBuilt = kWindowBuilt,
    };
    if (dravenix::chooseFrontEnd(line.forcedFrontEnd, surroundings) == dravenix::FrontEnd::Window) {
        std::fputs("dravenix: this build has no window front end\n", stderr);
        return 1;
    }
    return playInTerminal();
}
