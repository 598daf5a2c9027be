// Reads the arguments, picks the front end and wires it to the
// program flow. --help, --version and a wrong argument never touch the
// terminal.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "keep/data_folder.h"
#include "lines/line_front_end.h"
#include "lines/lines_terminal.h"
#include "program/command_line.h"
#include "program/game_session.h"
#include "program/keep_commands.h"
#include "program/keeping.h"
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

// A descriptor of 0, 1 and 2 that the starting program left closed would be
// taken by the next file opened (the recording, the X connection), and the
// closing text or a message written into it: each is opened on /dev/null
// first, before anything else.
void openMissingStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor: this one, as those below it are open.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

// Under a file size limit, a write past it would end the game by SIGXFSZ at
// once, the terminal left raw; ignored, the write fails instead and the
// recording is cut back to its last whole record, as on a full disk.
void ignoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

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

// Each line of `text` as complain shows one.
void complainLines(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        complain(text.substr(at, end - at));
        at = end + 1;
    }
}

// The line after the closing text: where the kept game stands, or why it
// was not kept; the index's own problems go to standard error.
std::string keptGameLine(const dravenix::GameSession& session, dravenix::GameKeeping& keeping, std::string& note,
                         int& status) {
    std::string problems;
    std::string line = keeping.afterGame(session, note, status, problems);
    complainLines(problems);
    return line;
}

std::string dataFolder() {
    return dravenix::keep::dataFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

// --scores, --verify, --link and --from-link: what they print, then their
// status.
int runCommand(const dravenix::CommandLine& line) {
    using Action = dravenix::CommandLine::Action;
    dravenix::CommandOutput output;
    if (line.action == Action::ShowScores) {
        const char* term = std::getenv("TERM");
        const bool colour = isatty(STDOUT_FILENO) == 1 && term != nullptr && std::string(term) != "dumb" &&
                            std::getenv("NO_COLOR") == nullptr;
        output = dravenix::showScores(line, {dataFolder(), std::time(nullptr), colour, nullptr});
    } else if (line.action == Action::Verify) {
        output = dravenix::verifyRecordings(line);
    } else if (line.action == Action::ShowLink) {
        output = dravenix::showLink(line);
    } else {
        output = dravenix::recordingOfLink(line);
    }
    complainLines(output.err);
    const int printedStatus = printed(output.out);
    return output.status != 0 ? output.status : printedStatus;
}

// --lines, or DRAVENIX_LINES set to anything but "" or "0"; an explicit
// --window wins over the environment.
bool linesAsked(const dravenix::CommandLine& line) {
    const char* value = std::getenv("DRAVENIX_LINES");
    const bool fromEnvironment = value != nullptr && *value != '\0' && std::string(value) != "0";
    return line.lines || (fromEnvironment && line.forcedFrontEnd != dravenix::FrontEndKind::Window);
}

// The line mode on standard input and output: what the game shows, told.
int playInLines(dravenix::GameSession& session, dravenix::GameKeeping& keeping) {
    std::string problem;
    auto terminal = dravenix::lines::LinesTerminal::open(problem);
    if (!terminal) {
        session.abandon();
        complain("dravenix: " + problem);
        return 1;
    }
    // A reader gone away is a lost terminal, not a death by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    dravenix::lines::LineFrontEnd lines(*terminal, [&](const std::string& text) { terminal->writeLine(text); });
    session.setWatcher(&lines);
    if (const std::string title = session.title(); !title.empty()) lines.sayNote(title + ".");
    session.setPauseHook([&](bool paused) {
        lines.sayNote(paused ? "Replay paused: Space goes on, Escape ends it." : "Replay goes on.");
    });
    std::string note;
    int status = 0;
    try {
        status = session.play(lines, note);
    } catch (const dravenix::TerminalLost&) {
        return 1;
    }
    terminal.reset();
    const std::string standing = keptGameLine(session, keeping, note, status);
    if (!note.empty()) complain(note);
    if (!standing.empty()) std::printf("%s\n", standing.c_str());
    return status;
}

int playInTerminal(dravenix::GameSession& session, dravenix::GameKeeping& keeping, bool calm) {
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
    const std::string standing = keptGameLine(session, keeping, note, status);
    if (!note.empty()) complain(note);
    if (!standing.empty()) std::printf("%s\n", standing.c_str());
    return status;
}

#ifdef DRAVENIX_HAVE_WINDOW
// The closing text went to standard output as the window showed it; a
// standard output that could not take it (a full disk) is reported as for
// --help. A reader that has gone (dravenix --window | true) loses nothing.
int closingTextStatus(int status, int writeError) {
    if (writeError == 0 || writeError == EPIPE) return status;
    complain(std::string("dravenix: cannot write to standard output: ") + std::strerror(writeError));
    return 1;
}

// `endingSignal` gets the signal that ended the game (SIGTERM, SIGINT,
// SIGHUP), or 0.
int playInWindow(dravenix::GameSession& session, dravenix::GameKeeping& keeping, const dravenix::CommandLine& line,
                 int& endingSignal) {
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
            // The closing text goes to standard output, then the note and
            // where the game stands.
            status = closingTextStatus(status, window->holdLastScreen(stdout));
            const std::string standing = keptGameLine(session, keeping, note, status);
            if (!note.empty()) complain(note);
            if (!standing.empty()) std::printf("%s\n", standing.c_str());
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
        status = 0;
    } catch (const dravenix::WindowLost& lost) {
        complain(std::string("dravenix: ") + lost.what());
        status = 1;
    }
    endingSignal = window->endingSignal();
    return status;
}
#endif

// How the game is shown.
enum class Shown { Lines, Terminal, Window };

// Seeds and replays: a file that will not do is refused before the front
// end opens; the game kept, and --resume and --watch find theirs. The
// session ends, its recording complete, before the program ends by a signal
// that ended the game.
int play(const dravenix::CommandLine& asked, Shown shown, int& endingSignal) {
    dravenix::CommandLine line = asked;
    dravenix::GameKeeping keeping(dataFolder(), dravenix::keep::keepingWanted(line.noKeep, std::getenv("DRAVENIX_KEEP")),
                                  std::time(nullptr), static_cast<long>(getpid()));
    dravenix::GameSession session;
    if (std::string notice, problem; !keeping.resolve(line, notice, problem) || !keeping.prepare(session, line, problem)) {
        complain(problem);
        return 1;
    } else if (!notice.empty()) {
        std::printf("%s\n", notice.c_str());
        std::fflush(stdout);
    }
    switch (shown) {
        case Shown::Lines: return playInLines(session, keeping);
        case Shown::Window:
#ifdef DRAVENIX_HAVE_WINDOW
            return playInWindow(session, keeping, line, endingSignal);
#endif
        case Shown::Terminal: break;
    }
    (void)endingSignal;
    return playInTerminal(session, keeping, calmAsked(line));
}

// Ends the process by the signal, with its default action, so that whoever
// started the game sees it ended by that signal (a shell's 143 for SIGTERM).
int endBySignal(int signalNumber) {
    std::signal(signalNumber, SIG_DFL);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signalNumber);
    return 128 + signalNumber;
}

}  // namespace

int main(int argc, char* argv[]) {
    openMissingStandardDescriptors();
    ignoreFileSizeLimitSignal();
    using dravenix::CommandLine;
    const CommandLine line = dravenix::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::ShowHelp: return printed(dravenix::usageText(kWindowBuilt));
        case CommandLine::Action::ShowVersion: return printed(dravenix::versionText());
        case CommandLine::Action::UsageError: complain(line.error); return 2;
        case CommandLine::Action::ShowScores:
        case CommandLine::Action::Verify:
        case CommandLine::Action::ShowLink:
        case CommandLine::Action::FromLink: return runCommand(line);
        case CommandLine::Action::Play: break;
    }

    int endingSignal = 0;
    Shown shown = Shown::Lines;
    if (linesAsked(line)) {
        if (const std::string mismatch = dravenix::frontEndMismatch(line, dravenix::FrontEndKind::Terminal);
            !mismatch.empty()) {
            complain(mismatch);
            return 2;
        }
    } else {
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
        shown = chosen == dravenix::FrontEndKind::Window ? Shown::Window : Shown::Terminal;
        if (shown == Shown::Window && !kWindowBuilt) {
            std::fputs("dravenix: this build has no window front end\n", stderr);
            return 1;
        }
    }
    const int status = play(line, shown, endingSignal);
    return endingSignal == 0 ? status : endBySignal(endingSignal);
}
