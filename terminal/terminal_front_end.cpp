#include "terminal/terminal_front_end.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "terminal/curses_screen.h"
#include "console/screen_text.h"
#include "terminal/poll_timeout.h"
#include "terminal/size_notice.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_bytes.h"
#include "terminal/terminal_title.h"

namespace dravenix {
namespace {

// Reads of one service, at most: enough for any burst a terminal buffers.
constexpr int kMostReadsAtOnce = 64;
// How often a held game looks at the terminal's size, should a resize
// signal have gone astray.
constexpr double kSizeCheckInterval = 1.0;

}  // namespace

std::unique_ptr<TerminalFrontEnd> TerminalFrontEnd::open(std::string& problem) {
    if (!CursesScreen::terminalIsUsable(problem)) return nullptr;
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) {
        problem = "the terminal's settings cannot be read";
        return nullptr;
    }
    // Before curses starts, so that curses leaves these signals to us.
    if (!terminal_signals::install(saved, STDIN_FILENO, STDOUT_FILENO)) {
        problem = "the terminal is already in use by this program";
        return nullptr;
    }
    auto screen = CursesScreen::start(saved, problem);
    if (!screen) {
        terminal_signals::uninstall();
        return nullptr;
    }
    terminal_signals::setRestoreOutput(screen->restoreOutput());
    auto frontEnd = std::make_unique<TerminalFrontEnd>(Token{}, std::move(screen));
    // A terminal left non-blocking by another program would make every
    // write of a held output fail at once, and curses retry it at full
    // speed; the game waits on it as it does on input, by ppoll. The flags
    // are put back at the end, an ending signal's too.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO}) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_NONBLOCK) != 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
            frontEnd->madeBlocking_.push_back({fd, flags});
            terminal_signals::setRestoreFlags(fd, flags);
        }
    }
    return frontEnd;
}

TerminalFrontEnd::TerminalFrontEnd(Token, std::unique_ptr<CursesScreen> screen)
    : screen_(std::move(screen)), decoder_(escapeDelayFromSetting(std::getenv("ESCDELAY"))) {}

TerminalFrontEnd::~TerminalFrontEnd() {
    // Leaving the alternate screen takes the closing text away with it, so it
    // is printed again on the normal screen, where the shell's prompt follows
    // it. Without one the game's screen stays, but curses leaves the cursor
    // on its bottom row: it is cleared and the text printed the same way.
    const std::string before = screen_->hasAlternateScreen() ? "" : screen_->clearOutput();
    const bool unicode = screen_->unicode();
    const termios saved = screen_->savedModes();
    screen_->end();
    if (!lost_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
    terminal_signals::uninstall();
    const std::string last = leaveLastScreen_ ? before + screenAsText(shown_, unicode) : std::string();
    if (!lost_) writeAll(STDOUT_FILENO, (titleSet_ ? titleRestoreSequence() : "") + last);
    for (const auto& [fd, flags] : madeBlocking_) ::fcntl(fd, F_SETFL, flags);
}

void TerminalFrontEnd::setTitle(const std::string& title) {
    if (!terminalTakesTitles([](const char* name) { return std::getenv(name); })) return;
    if (!titleSet_) {
        titleSet_ = true;
        // An ending signal puts the old title back as well.
        terminal_signals::setRestoreOutput(screen_->restoreOutput() + titleRestoreSequence());
        writeAll(STDOUT_FILENO, titleSaveSequence());
    }
    writeAll(STDOUT_FILENO, titleSequence(title));
}

std::string TerminalFrontEnd::nextKey() { return decoder_.next(clockSeconds()); }

bool TerminalFrontEnd::waitForInput(double seconds) {
    // Input is read as it comes (so Escape is timed right); a signal ends a
    // timed wait, so that a resize is seen at once.
    return readInput(seconds, true).signal;
}

void TerminalFrontEnd::service() {
    actOnSignals();
    readAllWaiting(true);
    if (!terminalFits(screen_->columns(), screen_->rows())) holdWhileTooSmall();
    screen_->present(shown_);
}

void TerminalFrontEnd::readAllWaiting(bool keep) {
    for (int reads = 0; reads < kMostReadsAtOnce; ++reads)
        if (!readInput(0.0, keep).input) return;
}

TerminalFrontEnd::Arrival TerminalFrontEnd::readInput(double seconds, bool keep) {
    std::array<pollfd, 2> watched{{{STDIN_FILENO, POLLIN, 0}, {terminal_signals::wakeDescriptor(), POLLIN, 0}}};
    const timespec timeout = pollTimeout(std::max(0.0, seconds));
    Arrival arrival;
    const int ready = ::ppoll(watched.data(), watched.size(), &timeout, nullptr);
    if (ready < 0) {
        arrival.signal = errno == EINTR;
        return arrival;
    }
    arrival.signal = watched[1].revents != 0;
    const short input = watched[0].revents;
    if ((input & POLLIN) != 0) {
        std::array<char, 512> bytes{};
        const ssize_t count = ::read(STDIN_FILENO, bytes.data(), bytes.size());
        if (count > 0) {
            if (keep) decoder_.feed({bytes.data(), static_cast<std::size_t>(count)}, clockSeconds());
            arrival.input = true;
            return arrival;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) return arrival;
    } else if ((input & (POLLHUP | POLLERR | POLLNVAL)) == 0) {
        return arrival;
    }
    // End of file, a failed read or a hang-up: nobody is there any more.
    lost_ = true;
    throw TerminalLost();
}

void TerminalFrontEnd::actOnSignals() {
    terminal_signals::Noted noted = terminal_signals::takeNoted();
    if (noted.suspend) {
        suspend();
        // The continue that woke us is part of the suspend already; the
        // size may have changed while we were stopped.
        noted = terminal_signals::takeNoted();
        noted.continued = false;
        noted.resized = true;
    }
    if (noted.resized || noted.continued) screen_->updateSize();
    // Stopped from outside (SIGSTOP), the shell may have changed the modes
    // and written over the screen meanwhile.
    if (noted.continued) screen_->reclaim();
}

void TerminalFrontEnd::suspend() {
    screen_->leaveForNow();
    pauseClock();
    terminal_signals::stopUntilContinued();
    resumeClock();
    // The next present takes the terminal again and draws everything.
    screen_->invalidate();
}

void TerminalFrontEnd::holdWhileTooSmall() {
    pauseClock();
    while (!terminalFits(screen_->columns(), screen_->rows())) {
        screen_->showSizeNotice();
        // Keys typed now are dropped: the game is held, not played blind.
        readInput(kSizeCheckInterval, false);
        actOnSignals();
        screen_->updateSize();
    }
    resumeClock();
    screen_->invalidate();
}

}  // namespace dravenix
