#pragma once
// The terminal front end's signal handling. A signal handler can reach nothing
// but process-wide state, so the little it needs lives in terminal_signals.cpp
// and nowhere else; the game never sees it.

#include <string_view>

#include <termios.h>

namespace dravenix::terminal_signals {

// Installs the handlers, or returns false when they are installed already.
// SIGINT, SIGTERM, SIGHUP, SIGQUIT and the crash signals write the restore
// output to `outputFd`, put back `savedModes` on `inputFd` and the flags
// given to setRestoreFlags, and end the process by the same signal with its
// default action (so a shell sees 130 for Ctrl-C).
// SIGTSTP, SIGCONT and SIGWINCH are only noted, for the console to act on at
// its next poll. A signal ignored when the program started stays ignored, as
// under nohup.
bool install(const termios& savedModes, int inputFd, int outputFd);
// The escape codes that leave the game's screen (attributes off, cursor
// shown, alternate screen left); at most 255 bytes are kept.
void setRestoreOutput(std::string_view bytes);
// A descriptor's file status flags to put back (after the restore output)
// should an ending signal come: those it had before the game changed them.
// At most kMostFlagsKept are kept; later ones are not.
inline constexpr int kMostFlagsKept = 4;
void setRestoreFlags(int fd, int flags);
// Puts back the handlers that were there before install.
void uninstall();

// A descriptor that becomes readable whenever a noted signal arrives, so that
// a wait in poll() wakes for it.
int wakeDescriptor();

struct Noted {
    bool resized = false;
    bool suspend = false;
    bool continued = false;
};
// The signals noted since the last call.
Noted takeNoted();

// Stops the process as Ctrl-Z would and returns once it is continued.
void stopUntilContinued();

}  // namespace dravenix::terminal_signals
