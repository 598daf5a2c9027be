/*
 * Gets a terminal smaller than the game to grow, and later undoes it. askForRoom reads the size,
 * checks it and the environment, sends the request and polls until the size matches or time runs
 * out. The SizeRequest it returns is the only state kept between the two halves: putBackSize
 * weighs it against the size at that moment.
 */
#include "terminal/size_request.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>

#include <sys/ioctl.h>
#include <unistd.h>

#include "console/screen_buffer.h"
#include "terminal/terminal_bytes.h"
#include "terminal/size_notice.h"

namespace dravenix {
namespace {

// How often the wait looks at the size: a terminal takes some tens of
// milliseconds to resize its window.
constexpr auto kSizeCheckInterval = std::chrono::milliseconds(10);

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

bool terminalTakesSizeRequest(const EnvironmentLookup& environment) {
    // A multiplexer passes the request on to the terminal it runs in, which
    // would resize every pane, or swallows it; either way it is not ours.
    if (isSet(environment("TMUX")) || isSet(environment("STY"))) return false;
    const char* termProgram = environment("TERM_PROGRAM");
    if (isSet(termProgram) && std::string_view(termProgram) == "tmux") return false;
    const char* term = environment("TERM");
    if (!isSet(term)) return false;
    const std::string_view type(term);
    // The digit tells "vt100" from "vte-256color", which shares the first two letters but is
    // accepted below.
    const bool vtModel = type.size() > 2 && type.starts_with("vt") && type[2] >= '0' && type[2] <= '9';
    if (vtModel || startsWithAny(type, {"screen", "tmux", "linux", "dumb"})) return false;
    return startsWithAny(type, {"xterm", "vte", "gnome", "konsole", "kitty", "foot"});
}

std::optional<TerminalSize> sizeToAskFor(TerminalSize now) {
    if (terminalFits(now.columns, now.rows)) return std::nullopt;
    // Each side grows on its own: 80x24 asks for 80x25, and 120x20 for 120x25.
    return TerminalSize{std::max(now.columns, kScreenColumns), std::max(now.rows, kScreenRows)};
}

std::string sizeRequestSequence(TerminalSize size) {
    return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

std::optional<TerminalSize> terminalSize(int fd) {
    winsize size{};
    // A zero side counts as no size at all, so askForRoom sends nothing on the strength of it.
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
    return TerminalSize{size.ws_col, size.ws_row};
}

std::optional<SizeRequest> askForRoom(int fd, const EnvironmentLookup& environment, double waitSeconds,
                                      const std::function<void(TerminalSize before)>& beforeSending) {
    const std::optional<TerminalSize> before = terminalSize(fd);
    if (!before) return std::nullopt;
    const std::optional<TerminalSize> wanted = sizeToAskFor(*before);
    if (!wanted || !terminalTakesSizeRequest(environment)) return std::nullopt;
    SizeRequest request{*before, *wanted, false};
    if (beforeSending) beforeSending(*before);
    writeAll(fd, sizeRequestSequence(*wanted));
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    for (;;) {
        // The size is looked at before the clock, so even a wait of 0 checks once. A failed read
        // gives an empty optional, which never equals `wanted`, and the wait goes on.
        if (terminalSize(fd) == wanted) {
            request.answered = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(kSizeCheckInterval);
    }
    return request;
}

std::string sizeRestoreSequence(const std::optional<SizeRequest>& request, std::optional<TerminalSize> now) {
    // An unreadable size (`now` empty) also differs from the one asked for, so nothing is sent
    // then either.
    if (!request || !request->answered || now != request->asked) return {};
    return sizeRequestSequence(request->before);
}

void putBackSize(int fd, const std::optional<SizeRequest>& request) {
    writeAll(fd, sizeRestoreSequence(request, terminalSize(fd)));
}

}  // namespace dravenix
