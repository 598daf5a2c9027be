#pragma once
// Asking the terminal for room. Most terminal emulators open at 80x24, one row
// short of the game; those that take xterm's window-size request are asked
// once, at start, for 80x25, and given their old size back at the end. This
// is the only place the game writes a control sequence of its own to the
// terminal rather than through curses.

#include <functional>
#include <optional>
#include <string>

namespace dravenix {

struct TerminalSize {
    int columns = 0;
    int rows = 0;
    bool operator==(const TerminalSize&) const = default;
};

// Reads an environment variable: null (or "") when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// True when the terminal is one that takes the xterm window-size request, as
// far as TERM and the environment tell: xterm and the terminals that call
// themselves xterm (VTE's, konsole, kitty, foot, ...). Never inside tmux or
// screen (TMUX, STY, TERM screen* or tmux*), where the request would resize
// the outer terminal under every other pane, nor on the Linux console, a
// VT100, a dumb terminal or one whose TERM is not set.
bool terminalTakesSizeRequest(const EnvironmentLookup& environment);

// The size to ask a terminal of size `now` for: at least the game's 80x25,
// never narrower or shorter than it is. Nothing when it fits already.
std::optional<TerminalSize> sizeToAskFor(TerminalSize now);

// The xterm request for a text area of this size: CSI 8 ; rows ; columns t.
std::string sizeRequestSequence(TerminalSize size);

// What was asked and what came of it, for putting the old size back.
struct SizeRequest {
    TerminalSize before;
    TerminalSize asked;
    // The terminal took the size asked for before the wait ran out.
    bool answered = false;
};

// The terminal size `fd` reports; nothing when it reports none.
std::optional<TerminalSize> terminalSize(int fd);

// When the terminal on `fd` is smaller than the game and takes the request
// (by `environment`), asks once for room and waits up to `waitSeconds` for
// the terminal to take the size (the resize signal arrives meanwhile and is
// handled as any other). Nothing when no request was sent.
// `beforeSending` (when given) is called with the size to put back just
// before the request goes out, so that a game ended during the wait can
// give the old size back.
std::optional<SizeRequest> askForRoom(int fd, const EnvironmentLookup& environment, double waitSeconds,
                                      const std::function<void(TerminalSize before)>& beforeSending = {});

// The bytes that give the terminal its old size back at the end: the request
// for the size before, when the terminal took the one asked for and has that
// size still at the end (`now`), so that a window the player has resized
// since is left as it is. Empty otherwise.
std::string sizeRestoreSequence(const std::optional<SizeRequest>& request, std::optional<TerminalSize> now);
// Sends the restore sequence for the size `fd` has now, if there is one.
void putBackSize(int fd, const std::optional<SizeRequest>& request);

}  // namespace dravenix
