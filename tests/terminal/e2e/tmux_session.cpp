/*
 * Runs a program in a pane of a private tmux server and reads back what it shows. launchScript
 * writes run.sh into a scratch folder and returns the command for a TmuxSession, whose constructor
 * starts the server as a child, waits for its socket and only then creates the session "game" that
 * later commands target. Input, captures, queries and resizes pass through tmux(), which starts a
 * client on socket_ and returns an empty result once the server has exited. unreadInput and
 * writeToTerminal open the pane's terminal device directly. styledRows turns a coloured capture
 * into cells that can be compared.
 */
#include "tests/terminal/e2e/tmux_session.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "tests/support/watchdog.h"

namespace dravenix::e2e {
namespace {

// Inside single quotes the shell takes everything literally but the quote itself, so each quote
// closes the string, adds an escaped one and opens it again: it's becomes 'it'\''s'. Empty text
// gives '', which still counts as an argument.
std::string shellQuoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Two digits, high half first: byte 27 gives "1b".
std::string hex(unsigned char byte) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    return {kDigits[byte >> 4], kDigits[byte & 15]};
}

}  // namespace

// term, lang and the arguments are quoted, while prelude, after and redirects go in as shell text
// so that they can hold traps and redirections. The scratch folder must outlive the pane, as the
// script is run from it and writes its results there.
std::string launchScript(const GameLaunch& launch, const ScratchFolder& scratch) {
    // Without a display the game never picks its window, even when these
    // tests run on a desktop.
    std::string environment = "-u DISPLAY -u WAYLAND_DISPLAY ";
    // env reads its -u options before any assignment, so -u TERM has to stand ahead of LC_ALL.
    environment += launch.term.empty() ? "-u TERM" : "TERM=" + shellQuoted(launch.term);
    environment += " LC_ALL=" + shellQuoted(launch.lang);
    std::string script = "cd " + shellQuoted(scratch.path().string()) + "\n";
    script += "ulimit -c 0\n";
    // Taken before the prelude, so that the modes are those the pane began with. -g prints them as
    // one line that can be compared with stty.after as text.
    script += "stty -g > stty.before\n";
    script += launch.prelude + "\n";
    if (launch.waitForGo) script += "while [ ! -e go ]; do sleep 0.02; done\n";
    std::string arguments;
    for (const std::string& argument : launch.arguments) arguments += shellQuoted(argument) + " ";
    // The inner bash writes its own pid and then becomes the game through exec, which keeps the
    // pid; game.pid therefore names the game itself. The single quotes leave $$ to that inner
    // bash, $0 is the binary and $@ its arguments.
    script += "env " + environment + " bash -c 'echo $$ > game.pid; exec \"$0\" \"$@\"' " + shellQuoted(DRAVENIX_BINARY) +
              " " + arguments + launch.redirects + "\n";
    // Saved at once: the next command, from after or stty, would overwrite $?.
    script += "code=$?\n";
    script += launch.after + "\n";
    script += "stty -g > stty.after\n";
    // The rename makes status appear complete or not at all. As it comes last, whoever sees it can
    // also read stty.after.
    script += "echo $code > status.part; mv status.part status\n";
    // The pane lives on, so that what the game left on it can be read as is
    // (a dead pane gets a notice that scrolls it), until its terminal goes.
    // A read ends then whatever the signals (the prelude may ignore the
    // hang-up); a sleep would not.
    script += "exec cat > /dev/null\n";
    scratch.write("run.sh", script);
    return "bash " + shellQuoted((scratch / "run.sh").string());
}

// A failure is printed, not thrown, and leaves panePid_ at -1. socketFolder_ is declared before
// socket_ and server_, so it exists when the path is built and is removed only after the server
// object has gone.
TmuxSession::TmuxSession(int columns, int rows, const std::string& command)
    : socket_((socketFolder_ / "tmux").string()) {
    // The server and the pane get a terminal type tmux knows, whatever the
    // caller's environment (CI may have none).
    test::ProcessSetup setup;
    setup.output = socketFolder_ / "server.log";
    setup.errorsWithOutput = true;
    setup.environment = {"TMUX", "TERM=xterm-256color"};
    // -D keeps the server in the foreground as our child, and alive while it has no session yet.
    // -f /dev/null keeps the user's tmux configuration out.
    server_.emplace(std::vector<std::string>{"tmux", "-u", "-D", "-S", socket_, "-f", "/dev/null"}, setup);
    // A client that finds no server starts a daemon of its own: wait for ours.
    if (!waitUntil([&] { return std::filesystem::exists(socket_) || server_->waitForExit(0).has_value(); }) ||
        !std::filesystem::exists(socket_)) {
        std::fprintf(stderr, "tmux did not start: %s\n", socketFolder_.read("server.log").c_str());
        return;
    }
    // The ";" arguments separate tmux commands, so one client runs all three in order:
    // remain-on-exit has to hold before a command that ends quickly can take its pane away.
    const CommandResult started = tmux({"set-option", "-g", "remain-on-exit", "on", ";", "set-option", "-g", "status",
                                        "off", ";", "new-session", "-d", "-s", "game", "-x", std::to_string(columns),
                                        "-y", std::to_string(rows), command});
    if (started.status != 0) {
        std::fprintf(stderr, "tmux did not start the pane: %s\n", started.output.c_str());
        return;
    }
    // An empty answer leaves panePid_ at -1, and both the watchdog and the destructor then skip
    // the session.
    std::sscanf(query("#{pane_pid}").c_str(), "%d", &panePid_);
    if (panePid_ > 0) test::watchdog::watch(test::watchdog::Kind::Session, std::to_string(panePid_));
}

// The hang-up comes first, to give the programs the chance to end by themselves. The watchdog
// forgets the session only after endSession, so it stays registered while it is being ended.
TmuxSession::~TmuxSession() {
    hangUp();
    if (panePid_ > 0) {
        test::endSession(panePid_, 5.0);
        test::watchdog::forget(test::watchdog::Kind::Session, std::to_string(panePid_));
    }
}

CommandResult TmuxSession::tmux(std::vector<std::string> arguments) const {
    // The server and the pane get a terminal type tmux knows, whatever the
    // caller's environment (CI may have none).
    std::vector<std::string> argv{"env", "-u", "TMUX", "TERM=xterm-256color", "tmux", "-u", "-S", socket_, "-f", "/dev/null"};
    // Never a server of its own, should ours be gone.
    if (!server_ || server_->waitForExit(0)) return {};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runCommand(argv);
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments{"send-keys", "-t", "game"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    tmux(arguments);
}

// With -H tmux looks up no key names: "Up" is sent as 55 70, the two letters, and not as the
// cursor key.
void TmuxSession::sendBytes(std::string_view bytes) const {
    std::vector<std::string> arguments{"send-keys", "-t", "game", "-H"};
    for (const char byte : bytes) arguments.push_back(hex(static_cast<unsigned char>(byte)));
    tmux(arguments);
}

// getline adds no entry after the last newline, so 25 captured lines give 25 rows, blank ones
// included as "".
std::vector<std::string> TmuxSession::rows() const {
    std::vector<std::string> lines;
    std::istringstream text(tmux({"capture-pane", "-p", "-t", "game"}).output);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

std::string TmuxSession::rowsWithColours() const { return tmux({"capture-pane", "-p", "-e", "-t", "game"}).output; }

std::string TmuxSession::query(const std::string& format) const {
    std::string answer = tmux({"display-message", "-p", "-t", "game", format}).output;
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

void TmuxSession::resize(int columns, int rows) const {
    tmux({"resize-window", "-t", "game", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// With -o a second call while the pipe is open closes it instead of opening another, so call this
// once per session. The path is quoted because tmux hands the command to a shell.
void TmuxSession::recordOutput(const std::filesystem::path& file) const {
    tmux({"pipe-pane", "-t", "game", "-o", "cat >> " + shellQuoted(file.string())});
}

// Can be called again after the server has gone, as the destructor does when a test has hung up
// itself. A server that outlasts kill-server by 5 s is killed with its process group.
void TmuxSession::hangUp() {
    if (!server_ || server_->waitForExit(0)) return;
    tmux({"kill-server"});
    if (!server_->waitForExit(5.0)) {
        server_->signalGroup(SIGKILL);
        server_->waitForExit(5.0);
    }
}

// O_NOCTTY keeps the pane's terminal from becoming the test's controlling terminal. Once the
// server has gone the path is empty, open fails and the answer is -1.
int TmuxSession::unreadInput() const {
    const int fd = ::open(terminalPath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    int count = -1;
    if (::ioctl(fd, FIONREAD, &count) != 0) count = -1;
    ::close(fd);
    return count;
}

void TmuxSession::writeToTerminal(std::string_view text) const {
    const int fd = ::open(terminalPath().c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

// The text must lie within one row; a notice that wraps has to be looked for in pieces.
bool TmuxSession::screenContains(std::string_view text) const {
    for (const std::string& row : rows())
        if (row.find(text) != std::string::npos) return true;
    return false;
}

bool TmuxSession::waitForText(std::string_view text, double seconds) const {
    return waitUntil([&] { return screenContains(text); }, seconds);
}

namespace {

// Codes apply from left to right to the style so far: 0;1;31 resets, sets bold, then foreground 1.
// Bright colours follow the first eight, so 91 gives 9. Codes not listed change nothing.
void applyGraphicRendition(const std::vector<int>& codes, StyledCell& style) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (code == 0) style = StyledCell{};
        else if (code == 1) style.bold = true;
        else if (code == 22) style.bold = false;
        else if (code == 7) style.reverse = true;
        else if (code == 27) style.reverse = false;
        else if (code >= 30 && code <= 37) style.foreground = code - 30;
        else if (code == 39) style.foreground = -1;
        else if (code >= 40 && code <= 47) style.background = code - 40;
        else if (code == 49) style.background = -1;
        else if (code >= 90 && code <= 97) style.foreground = code - 90 + 8;
        else if (code >= 100 && code <= 107) style.background = code - 100 + 8;
        else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            (code == 38 ? style.foreground : style.background) = codes[i + 2];
            // Steps over the 5 and the colour number; otherwise the 1 of 38;5;1 would be read
            // again as bold.
            i += 2;
        }
    }
}

}  // namespace

// The style is kept across newlines, since a colour holds until a later code changes it. A capture
// that ends in a newline yields one empty row at the end.
std::vector<std::vector<StyledCell>> styledRows(const std::string& capture) {
    std::vector<std::vector<StyledCell>> rows(1);
    StyledCell style;
    for (std::size_t i = 0; i < capture.size();) {
        const unsigned char byte = static_cast<unsigned char>(capture[i]);
        if (byte == '\n') {
            rows.emplace_back();
            ++i;
        } else if (byte == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
            // end stops at the first byte that is neither digit nor semicolon. Only a final m
            // changes the style; another sequence, such as ESC [ 2 K, is skipped whole and makes
            // no cell.
            std::size_t end = i + 2;
            while (end < capture.size() && (std::isdigit(static_cast<unsigned char>(capture[end])) || capture[end] == ';')) ++end;
            if (end < capture.size() && capture[end] == 'm') {
                std::vector<int> codes;
                std::istringstream parameters(capture.substr(i + 2, end - i - 2));
                // An empty parameter counts as 0. ESC [ m has none at all, so the next line adds
                // the 0 that resets.
                for (std::string code; std::getline(parameters, code, ';');) codes.push_back(code.empty() ? 0 : std::stoi(code));
                if (codes.empty()) codes.push_back(0);
                applyGraphicRendition(codes, style);
            }
            i = end + 1;
        } else {
            // The first byte gives the length of a UTF-8 character: C3 takes 2 bytes, E2 takes 3,
            // F0 takes 4. A cell is thus a character, and a wide one fills a single entry though
            // it covers two columns.
            const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            StyledCell cell = style;
            cell.glyph = capture.substr(i, length);
            rows.back().push_back(cell);
            i += length;
        }
    }
    return rows;
}

}  // namespace dravenix::e2e
