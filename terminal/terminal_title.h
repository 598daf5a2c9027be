#pragma once
// The terminal's title during a replay ("Dravenix - replay of FILE"), for the
// terminals that show one and keep the title they had on a stack (xterm's
// CSI 22 t and CSI 23 t), so that it is put back at the end. Like the size
// request, one of the few control sequences the game writes itself.

#include <string>
#include <string_view>

#include "terminal/size_request.h"

namespace dravenix {

// True for xterm and the terminals that call themselves xterm (VTE's,
// konsole, kitty, foot, rxvt, alacritty), and inside tmux or screen, which
// take a title for their pane or window; never on the Linux console, a
// VT100, a dumb terminal or one whose TERM is not set.
bool terminalTakesTitles(const EnvironmentLookup& environment);

// Saves the title the terminal has, on its stack.
std::string titleSaveSequence();
// Sets this title (every byte outside printable ASCII shown as "?", so that
// a file name cannot drive the terminal).
std::string titleSequence(std::string_view title);
// Puts the saved title back.
std::string titleRestoreSequence();

}  // namespace dravenix
