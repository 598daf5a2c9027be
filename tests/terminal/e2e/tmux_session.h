#pragma once
// Drives the real game binary in a pseudo-terminal through a private tmux
// server: type keys, read the screen back, resize, hang up.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dravenix::e2e {

struct CommandResult {
    int status = -1;  // exit status, or 128 + signal
    std::string output;  // standard output and error together
};

// Runs a program (looked up on PATH) with standard input from /dev/null.
CommandResult runCommand(const std::vector<std::string>& argv);

// A scratch directory for one test, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    // The whole file, or "" when it does not exist (yet).
    std::string read(std::string_view name) const;
    void write(std::string_view name, std::string_view text) const;

private:
    std::filesystem::path path_;
};

// How the game is started inside the pane: a bash script that records the
// terminal modes before and after, the game's pid and its exit status in
// the scratch directory (stty.before, stty.after, game.pid, and last of
// all status), then keeps the pane open.
struct GameLaunch {
    std::string term = "xterm-256color";  // "" leaves TERM unset
    std::string lang = "C.UTF-8";
    std::string redirects;  // e.g. "> out 2> err"
    std::string prelude;    // bash lines run before the game (traps)
    std::string after;      // bash lines run after it, before the status
    bool waitForGo = false;  // start only once a file "go" appears
};
std::string launchScript(const GameLaunch& launch, const ScratchDirectory& scratch);

class TmuxSession {
public:
    // A private server with one pane of the given size running `command`;
    // the pane stays after the command ends. The server's socket lies in a
    // scratch directory of its own, so nothing is left in tmux's folder.
    TmuxSession(int columns, int rows, const std::string& command);
    // Ends the server and the pane's program (waiting until they have gone)
    // and removes the socket.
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
    // away.
    void hangUp();

    bool screenContains(std::string_view text) const;
    bool waitForText(std::string_view text, double seconds = 10.0) const;

private:
    CommandResult tmux(std::vector<std::string> arguments) const;

    ScratchDirectory socketDirectory_;
    std::string socket_;
    bool running_ = false;
    int serverPid_ = -1;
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

// Polls `condition` every 20 ms until it holds or `seconds` have passed.
bool waitUntil(const std::function<bool()>& condition, double seconds = 10.0);

// True while the process exists (and is not a zombie).
bool processAlive(int pid);

}  // namespace dravenix::e2e
