#include "terminal/terminal_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace dravenix::terminal_signals {
namespace {

// A stack overflow is not caught: that would need an alternate signal stack,
// and the game has no deep recursion.
constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array kNotedSignals{SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t kHandledSignals = kEndingSignals.size() + kNotedSignals.size();

// Process-wide because a handler can reach nothing else. install() fills it
// before the first handler is set; afterwards the handlers only read it and
// set the sig_atomic_t flags, which the console takes with takeNoted().
struct HandlerState {
    bool installed = false;
    termios savedModes{};
    int inputFd = -1;
    int outputFd = -1;
    std::array<char, 256> restore{};
    volatile std::sig_atomic_t restoreLength = 0;
    std::array<std::pair<int, int>, kMostFlagsKept> flags{};
    volatile std::sig_atomic_t flagsKept = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t suspend = 0;
    volatile std::sig_atomic_t continued = 0;
    std::array<int, kHandledSignals> signals{};
    std::array<struct sigaction, kHandledSignals> previous{};
    std::size_t handled = 0;
};
HandlerState state;

void writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Async-signal-safe calls only.
void onEndingSignal(int signalNumber) {
    // Output held by Ctrl-S would block the restore below for ever.
    ::tcflow(state.outputFd, TCOON);
    writeAll(state.outputFd, state.restore.data(), static_cast<std::size_t>(state.restoreLength));
    ::tcsetattr(state.inputFd, TCSANOW, &state.savedModes);
    // Last, so that the restore output was written while still blocking.
    for (std::sig_atomic_t i = 0; i < state.flagsKept; ++i)
        ::fcntl(state.flags[static_cast<std::size_t>(i)].first, F_SETFL, state.flags[static_cast<std::size_t>(i)].second);
    // The signal is blocked while this handler runs; once it returns, the
    // default action ends the process with the status a shell expects.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void onNotedSignal(int signalNumber) {
    const int savedErrno = errno;
    if (signalNumber == SIGWINCH) state.resized = 1;
    if (signalNumber == SIGTSTP) state.suspend = 1;
    if (signalNumber == SIGCONT) state.continued = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(state.wakeWrite, &byte, 1);
    errno = savedErrno;
}

void installOne(int signalNumber, void (*handler)(int), int flags) {
    struct sigaction previous{};
    ::sigaction(signalNumber, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;
    struct sigaction action{};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    action.sa_flags = flags;
    if (::sigaction(signalNumber, &action, &previous) != 0) return;
    state.signals[state.handled] = signalNumber;
    state.previous[state.handled] = previous;
    ++state.handled;
}

}  // namespace

bool install(const termios& savedModes, int inputFd, int outputFd) {
    if (state.installed) return false;
    std::array<int, 2> pipeEnds{};
    if (::pipe2(pipeEnds.data(), O_CLOEXEC | O_NONBLOCK) != 0) return false;
    state.wakeRead = pipeEnds[0];
    state.wakeWrite = pipeEnds[1];
    state.savedModes = savedModes;
    state.inputFd = inputFd;
    state.outputFd = outputFd;
    state.restoreLength = 0;
    state.flagsKept = 0;
    state.resized = 0;
    state.suspend = 0;
    state.continued = 0;
    state.handled = 0;
    state.installed = true;
    for (const int signalNumber : kEndingSignals) installOne(signalNumber, onEndingSignal, 0);
    for (const int signalNumber : kNotedSignals) installOne(signalNumber, onNotedSignal, SA_RESTART);
    return true;
}

void setRestoreOutput(std::string_view bytes) {
    const std::size_t length = bytes.size() < state.restore.size() ? bytes.size() : state.restore.size() - 1;
    // Emptied first so that a handler never writes a half-copied text.
    state.restoreLength = 0;
    std::memcpy(state.restore.data(), bytes.data(), length);
    state.restoreLength = static_cast<std::sig_atomic_t>(length);
}

void setRestoreFlags(int fd, int flags) {
    if (state.flagsKept >= kMostFlagsKept) return;
    state.flags[static_cast<std::size_t>(state.flagsKept)] = {fd, flags};
    // Counted only once written, so that a handler never reads half of it.
    state.flagsKept = state.flagsKept + 1;
}

void uninstall() {
    if (!state.installed) return;
    for (std::size_t i = 0; i < state.handled; ++i) ::sigaction(state.signals[i], &state.previous[i], nullptr);
    state.handled = 0;
    ::close(state.wakeRead);
    ::close(state.wakeWrite);
    state.wakeRead = state.wakeWrite = -1;
    state.restoreLength = 0;
    state.flagsKept = 0;
    state.installed = false;
}

int wakeDescriptor() { return state.wakeRead; }

Noted takeNoted() {
    // Drained before the flags are read, so a signal after this still wakes
    // the next wait.
    std::array<char, 64> drain{};
    while (::read(state.wakeRead, drain.data(), drain.size()) > 0) {
    }
    // Blocked while the flags are read and cleared, so that none is lost.
    sigset_t noted{};
    sigset_t before{};
    sigemptyset(&noted);
    for (const int signalNumber : kNotedSignals) sigaddset(&noted, signalNumber);
    ::sigprocmask(SIG_BLOCK, &noted, &before);
    Noted taken;
    taken.resized = state.resized != 0;
    taken.suspend = state.suspend != 0;
    taken.continued = state.continued != 0;
    state.resized = 0;
    state.suspend = 0;
    state.continued = 0;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return taken;
}

void stopUntilContinued() {
    struct sigaction ours{};
    struct sigaction byDefault{};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(SIGTSTP, &byDefault, &ours);
    std::raise(SIGTSTP);
    ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace dravenix::terminal_signals
