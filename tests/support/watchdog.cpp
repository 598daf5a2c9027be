/*
 * Starts a detached bash process on the first registration and sends it one line for each thing to
 * watch or forget. The script keeps these in associative arrays, so something registered twice is
 * held once and a single forget drops it. Its read loop ends when the test's end of the socket
 * closes, and only then does it clean up. The socket and process id are shared by all callers in
 * the process.
 */
#include "tests/support/watchdog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dravenix::test::watchdog {
namespace {

// Runs with the socket to the test process as descriptor 3. Bash, so that
// nothing of the test process but that socket is carried over: the test
// process may have threads, and a forked copy of it may only exec.
constexpr const char* kScript = R"(
declare -A sessions groups paths
while IFS= read -r -u 3 line; do
    what=${line:2}
    case ${line:0:2} in
        +s) sessions[$what]=1 ;;
        -s) unset 'sessions[$what]' ;;
        +g) groups[$what]=1 ;;
        -g) unset 'groups[$what]' ;;
        +p) paths[$what]=1 ;;
        -p) unset 'paths[$what]' ;;
    esac
done
# The test process is gone: end what it left running, then remove its files.
members() {
    local stat line pid
    for stat in /proc/[0-9]*/stat; do
        read -r line < "$stat" 2> /dev/null || continue
        pid=${stat#/proc/}
        pid=${pid%/stat}
        # Past the name in parentheses: state, parent, group, session.
        set -- ${line##*) }
        [[ $1 != Z && ( -n ${groups[$3]} || -n ${sessions[$4]} ) ]] && echo "$pid"
    done
}
if (( ${#sessions[@]} + ${#groups[@]} > 0 )); then
    left=$(members)
    [[ -n $left ]] && kill -TERM $left 2> /dev/null
    for (( tick = 0; tick < 50 && ${#left} > 0; ++tick )); do
        sleep 0.1
        left=$(members)
    done
    [[ -n $left ]] && kill -KILL $left 2> /dev/null
fi
for path in "${!paths[@]}"; do rm -rf -- "$path"; done
)";

// Stays -1 until start() succeeds. After that the descriptor is kept open, because closing it is
// what sets off the cleanup.
int socketToWatchdog = -1;
int watchdogPid = -1;
bool failed = false;

bool start() {
    int ends[2];
    // Close-on-exec keeps programs started by the test from inheriting its end; a copy still open
    // in one of them would hide the test's death from the script.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    int pidPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    const char* argv[] = {"bash", "-c", kScript, "dravenix-test-watchdog", nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        // Out of the test's session and, by the second fork, no child of it
        // either: CTest, ending a test, ends the test's children too.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0) {
            // Only this middle process learns the grandchild's id from fork, so it passes it to
            // the test through the pipe before exiting.
            ssize_t ignored = ::write(pidPipe[1], &grandchild, sizeof grandchild);
            (void)ignored;
            ::_exit(grandchild > 0 ? 0 : 1);
        }
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        // dup2 onto the same descriptor does nothing and would leave close-on-exec set, so the
        // flag is cleared by hand when the socket is already 3.
        if (ends[1] == 3)
            ::fcntl(3, F_SETFD, 0);
        else
            ::dup2(ends[1], 3);
        ::close_range(4, ~0U, 0);
        ::execv("/bin/bash", const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(ends[1]);
    ::close(pidPipe[1]);
    int status = 0;
    // The middle process exits at once, so this wait is short and leaves no zombie.
    if (child > 0) ::waitpid(child, &status, 0);
    pid_t grandchild = -1;
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        ::read(pidPipe[0], &grandchild, sizeof grandchild) != sizeof grandchild) {
        ::close(pidPipe[0]);
        ::close(ends[0]);
        return false;
    }
    ::close(pidPipe[0]);
    socketToWatchdog = ends[0];
    watchdogPid = grandchild;
    return true;
}

void say(char sign, Kind kind, const std::string& what) {
    // Only a registration starts the watchdog; forgetting with none running does nothing. After
    // one failure, `failed` stops further attempts and repeated messages.
    if (socketToWatchdog < 0 && !failed && sign == '+' && !start()) {
        failed = true;
        std::fprintf(stderr, "dravenix tests: no watchdog (%s); a killed test may leave processes behind\n",
                     std::strerror(errno));
    }
    if (socketToWatchdog < 0) return;
    const char letter = kind == Kind::Session ? 's' : kind == Kind::Group ? 'g' : 'p';
    // Group 1234 becomes "+g1234" and a line break; the script splits that into "+g" and "1234".
    std::string line{sign, letter};
    line += what;
    line += '\n';
    for (std::string_view left = line; !left.empty();) {
        // With MSG_NOSIGNAL a watchdog that has gone gives an error here instead of a SIGPIPE that
        // would end the test. A partial send goes round again with the rest.
        const ssize_t sent = ::send(socketToWatchdog, left.data(), left.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return;
        left.remove_prefix(static_cast<std::size_t>(sent));
    }
}

}  // namespace

void watch(Kind kind, const std::string& what) { say('+', kind, what); }
void forget(Kind kind, const std::string& what) { say('-', kind, what); }
int pid() { return watchdogPid; }

}  // namespace dravenix::test::watchdog
