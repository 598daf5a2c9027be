// Reads the arguments, picks the front end and wires it to the
// program flow. --help, --version and a wrong argument never touch the
// terminal.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "program/command_line.h"
#include "program/game_session.h"
#include "terminal/terminal_front_end.h"
#ifdef DRAVENIX_HAVE_WINDOW
#include "window/window_front_end.h"
#endif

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

// --calm, or DRAVENIX_CALM set to anything but "" or "0" (for the desktop
// entry, and for players who want it always).
bool calmAsked(const dravenix::CommandLine& line) {
    const char* value = std::getenv("DRAVENIX_CALM");
    return line.calm || (value != nullptr && *value != '\0' && std::string(value) != "0");
}

// Status 0, or 1 with one line on standard error when standard output could
// not take the text (a full disk, a closed pipe).
int printed(const std::string& text) {
    std::string problem;
    if (dravenix::writeStandardOutput(text, problem)) return 0;
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
}

// One line on standard error; what it quotes (an argument, a file name) is
// shown, never sent to the terminal as control codes.
void complain(const std::string& message) {
    std::fprintf(stderr, "%s\n", dravenix::printableMessage(message).c_str());
}

int playInTerminal(dravenix::GameSession& session, bool calm) {
    std::string problem;
    auto terminal = dravenix::TerminalFrontEnd::open(problem);
    if (!terminal) {
        session.abandon();
        complain("dravenix: " + problem);
        return 1;
    }
    terminal->setCalm(calm);
    if (const std::string title = session.title(); !title.empty()) terminal->setTitle(title);
    session.setPauseHook([&](bool paused) { terminal->setTitle(session.title(paused)); });
    std::string note;
    int status = 0;
    try {
        status = session.play(*terminal, note);
    } catch (const dravenix::TerminalLost&) {
        // Nobody is left to read a message; the front end hands back what it can.
        return 1;
    }
    // The terminal is handed back (the closing text left on it) before the note.
    terminal->setLeaveLastScreen(session.reachedClosingText());
    terminal.reset();
    if (!note.empty()) complain(note);
    return status;
}

#ifdef DRAVENIX_HAVE_WINDOW
int playInWindow(dravenix::GameSession& session, const dravenix::CommandLine& line) {
    dravenix::WindowSettings settings;
    if (!line.fontFile.empty()) settings.fontPath = line.fontFile;
    settings.fill = line.fill;
    settings.vgaShape = line.vgaShape;
    std::string problem;
    std::string notice;
    auto window = dravenix::WindowFrontEnd::open(settings, problem, notice);
    if (!window) {
        session.abandon();
        complain("dravenix: " + problem);
        dravenix::showProblemWithoutTerminal(dravenix::printableMessage(problem));
        return 1;
    }
    if (!notice.empty()) complain("dravenix: " + notice);
    window->setCalm(calmAsked(line));
    // The closing text also goes to standard output, which may be a pipe
    // nobody reads (dravenix --window | true): the game still shows it in
    // the window and ends as it would.
    std::signal(SIGPIPE, SIG_IGN);
    // A replay says it is one, and whether it is paused, where the viewer
    // looks.
    if (const std::string title = session.title(); !title.empty()) window->setTitle(title);
    session.setPauseHook([&](bool paused) { window->setTitle(session.title(paused)); });
    std::string note;
    int status = 0;
    try {
        status = session.play(*window, note);
        if (session.reachedClosingText()) {
            // The closing text goes to standard output, then the note.
            window->holdLastScreen(stdout);
            if (!note.empty()) complain(note);
        } else if (!note.empty() && !session.title().empty()) {
            // A replay cut short: the window says so on its last frame.
            complain(note);
            window->setTitle(session.title() + " - " + session.endedEarly());
            window->holdLastScreen(nullptr);
        } else if (!note.empty()) {
            complain(note);
        }
        // Escape ended a replay: at once, and nothing goes to standard output.
    } catch (const dravenix::WindowClosed&) {
        // Closing the window is the player's way out, at any moment.
        return 0;
    } catch (const dravenix::WindowLost& lost) {
        complain(std::string("dravenix: ") + lost.what());
        return 1;
    }
    return status;
}
#endif

}  // namespace

int main(int argc, char* argv[]) {
    using dravenix::CommandLine;
    const CommandLine line = dravenix::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::ShowHelp: return printed(dravenix::usageText(kWindowBuilt));
        case CommandLine::Action::ShowVersion: return printed(dravenix::versionText());
        case CommandLine::Action::UsageError: complain(line.error); return 2;
        case CommandLine::Action::Play: break;
    }

    const dravenix::Surroundings surroundings{
        .inputIsTerminal = isatty(STDIN_FILENO) == 1,
        .outputIsTerminal = isatty(STDOUT_FILENO) == 1,
        .displayAvailable = environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY"),
        .windowBuilt = kWindowBuilt,
    };
    const dravenix::FrontEndKind chosen = dravenix::chooseFrontEnd(line.forcedFrontEnd, surroundings);
    if (const std::string mismatch = dravenix::frontEndMismatch(line, chosen); !mismatch.empty()) {
        complain(mismatch);
        return 2;
    }
    const bool window = chosen == dravenix::FrontEndKind::Window;
    if (window && !kWindowBuilt) {
        std::fputs("dravenix: this build has no window front end\n", stderr);
        return 1;
    }
    // Seeds and replays: a file that will not do is refused before the
    // front end opens.
    dravenix::GameSession session;
    if (std::string problem; !session.prepare(line, problem)) {
        complain(problem);
        return 1;
    }
#ifdef DRAVENIX_HAVE_WINDOW
    if (window) return playInWindow(session, line);
#endif
    return playInTerminal(session, calmAsked(line));
}
