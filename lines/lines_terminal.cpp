/*
 * Joins the line mode to standard input, standard output and the process's signals. open() takes
 * the signals and then sets the key modes; the destructor undoes both in reverse. service() and
 * waitForInput() both read through readInput, which feeds decoder_, and nextKey() takes the
 * decoded keys out. saved_ holds the terminal modes found at the start; it is empty when they
 * could not be read, and then no mode is changed.
 */
#include "lines/lines_terminal.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <poll.h>
#include <unistd.h>

#include "terminal/poll_timeout.h"
#include "terminal/terminal_front_end.h"
#include "terminal/terminal_signals.h"

namespace dravenix::lines {

namespace {

// Limits one service() call to 64 reads of up to 512 bytes, 32,768 in all, so that a pipe that is
// never empty cannot hold the game in the loop.
constexpr int kMostReadsAtOnce = 64;

}  // namespace

std::unique_ptr<LinesTerminal> LinesTerminal::open(std::string& problem) {
    std::optional<termios> saved;
    if (termios modes{}; ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &modes) == 0) saved = modes;
    // Taken before the object exists: were it built first, its destructor would uninstall the
    // signals of the front end that already has them.
    if (!terminal_signals::install(saved.value_or(termios{}), STDIN_FILENO, STDOUT_FILENO)) {
        problem = "the terminal is already in use by this program";
        return nullptr;
    }
    auto terminal = std::make_unique<LinesTerminal>(Token{}, saved);
    terminal->setKeyModes();
    return terminal;
}

LinesTerminal::LinesTerminal(Token, std::optional<termios> saved)
    : saved_(saved), decoder_(escapeDelayFromSetting(std::getenv("ESCDELAY"))) {}

LinesTerminal::~LinesTerminal() {
    // The modes go back while the signal handling is still installed, and only after the output
    // written so far has drained.
    if (saved_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &*saved_);
    terminal_signals::uninstall();
}

void LinesTerminal::setKeyModes() {
    if (!saved_) return;
    // Keys one at a time and unechoed; the line discipline's output rules
    // (a line break going down and back to the left) stay as they were.
    termios keys = *saved_;
    // ISIG is left alone, so Ctrl-C and Ctrl-Z still arrive as signals and not as keys.
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // A read returns as soon as one byte is there, with no timer; the waiting is done by ppoll.
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &keys);
}

void LinesTerminal::writeLine(const std::string& line) {
    const std::string bytes = line + "\n";
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the line, so the loop goes on from `done`.
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw TerminalLost();
        done += static_cast<std::size_t>(written);
    }
}

void LinesTerminal::service() {
    // The order matters: modes back before the stop, so the shell finds its own, and the clock
    // paused so that the stop costs no game time. Signals noted meanwhile are thrown away, and the
    // key modes are set anew.
    if (terminal_signals::takeNoted().suspend) {
        if (saved_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &*saved_);
        pauseClock();
        terminal_signals::stopUntilContinued();
        resumeClock();
        terminal_signals::takeNoted();
        setKeyModes();
    }
    for (int reads = 0; reads < kMostReadsAtOnce; ++reads)
        if (!readInput(0.0).input) break;
}

// Tells only whether a signal ended the wait; input that came is already in the decoder.
bool LinesTerminal::waitForInput(double seconds) { return readInput(seconds).signal; }

LinesTerminal::Arrival LinesTerminal::readInput(double seconds) {
    std::array<pollfd, 2> watched{{{STDIN_FILENO, POLLIN, 0}, {terminal_signals::wakeDescriptor(), POLLIN, 0}}};
    const timespec timeout = pollTimeout(seconds > 0 ? seconds : 0.0);
    const int ready = ::ppoll(watched.data(), watched.size(), &timeout, nullptr);
    // A wait broken off by a signal counts as one; another failure is reported as nothing having
    // come.
    if (ready < 0) return {false, errno == EINTR};
    const bool signal = watched[1].revents != 0;
    const short input = watched[0].revents;
    // Tested before the hang-up flags: a closed pipe may still hold bytes, and those keys are read
    // before its end counts. A read of 0 bytes falls through to the throw.
    if ((input & POLLIN) != 0) {
        std::array<char, 512> bytes{};
        const ssize_t count = ::read(STDIN_FILENO, bytes.data(), bytes.size());
        if (count > 0) {
            decoder_.feed({bytes.data(), static_cast<std::size_t>(count)}, clockSeconds());
            return {true, signal};
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) return {false, signal};
    } else if ((input & (POLLHUP | POLLERR | POLLNVAL)) == 0) {
        return {false, signal};
    }
    // The end of the keys (a pipe that ran dry, a terminal hung up): the
    // game cannot go on.
    throw TerminalLost();
}

}  // namespace dravenix::lines
