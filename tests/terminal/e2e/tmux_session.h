#pragma once
// Drives the real game binary in a pseudo-terminal through a private tmux
// server: type keys, read the screen back, resize, hang up.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wait.h"

namespace dravenix::e2e {

using test::CommandResult;
using test::processAlive;
using test::runCommand;
using test::ScratchFolder;
using test::waitUntil;

// How the game is started inside the pane: a bash script that records the
// terminal modes before and after, the game's pid and its exit status in
// the scratch directory (stty.before, stty.after, game.pid, and last of
// all status), then keeps the pane open.
struct GameLaunch {
    std::string term = "xterm-256color";  // "" leaves TERM unset
    std::string lang = "C.UTF-8";
    std::vector<std::string> arguments;  // the game's, each quoted for the shell
    std::string redirects;  // e.g. "> out 2> err"
    std::string prelude;    // bash lines run before the game (traps)
    std::string after;      // bash lines run after it, before the status
    bool waitForGo = false;  // start only once a file "go" appears
};
std::string launchScript(const GameLaunch& launch, const ScratchFolder& scratch);

class TmuxSession {
public:
    // A private server with one pane of the given size running `command`;
    // the pane stays after the command ends. The server is a child of the
    // test (not a daemon) and its socket lies in a scratch folder of its
    // own, so nothing is left in tmux's folder; the pane's session is
    // registered with the watchdog.
    TmuxSession(int columns, int rows, const std::string& command);
    // Hangs up, then ends whatever of the pane's session is still running
    // after 5 s.
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // tmux key names ("Escape", "Up", "F5", "BSpace", "C-c") or characters.
    void sendKeys(const std::vector<std::string>& keys) const;
    // Raw bytes, sent exactly.
    void sendBytes(std::string_view bytes) const;
    // The pane's rows as text (UTF-8, trailing blanks dropped).
    std::vector<std::string> rows() const;
    // The pane with its colours as escape codes.
    std::string rowsWithColours() const;
    // A tmux format about the pane, e.g. "#{alternate_on}".
    std::string query(const std::string& format) const;
    void resize(int columns, int rows) const;
    // Copies everything the pane's program writes from now on into `file`.
    void recordOutput(const std::filesystem::path& file) const;
    // Ends the server and waits until it has gone: the pane's terminal goes
    // away. The pane's programs are left to end by themselves.
    void hangUp();
    // The pane's first process; its session holds all the pane runs.
    int panePid() const { return panePid_; }

    // The pane's terminal (the pseudo-terminal's slave side), for what a
    // program beside the game could do to it.
    std::string terminalPath() const { return query("#{pane_tty}"); }
    // Bytes typed but not yet read by the pane's programs, or -1 when the
    // terminal cannot be asked.
    int unreadInput() const;
    // Writes to the pane's terminal as a program's output would.
    void writeToTerminal(std::string_view text) const;

    bool screenContains(std::string_view text) const;
    bool waitForText(std::string_view text, double seconds = 10.0) const;

private:
    CommandResult tmux(std::vector<std::string> arguments) const;

    ScratchFolder socketFolder_{"dravenix-tmux"};
    std::string socket_;
    std::optional<test::Process> server_;
    int panePid_ = -1;
};

// One cell of a captured pane: its character and the colours tmux recorded
// (ANSI numbers 0..15, -1 for the terminal's default).
struct StyledCell {
    std::string glyph;
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool reverse = false;
};
// The cells of a capture made with colours (TmuxSession::rowsWithColours).
std::vector<std::vector<StyledCell>> styledRows(const std::string& capture);

}  // namespace dravenix::e2e
