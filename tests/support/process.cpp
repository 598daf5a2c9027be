/*
 * Starts programs in process groups of their own, waits for them with a time limit and makes sure
 * the whole group ends with its leader. The constructor prepares everything the child needs,
 * forks, and registers the group with the watchdog; reapIfEnded is the one place that collects the
 * exit status, and waitForExit and the destructor both go through it. runCommand builds on Process
 * to capture output in a memory file. The last functions read /proc to find processes that are not
 * children of the test.
 */
#include "tests/support/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/wait.h"
#include "tests/support/watchdog.h"

extern char** environ;

namespace dravenix::test {
namespace {

// The pointers lead into the strings' own buffers, so the strings must outlive them unchanged.
// exec needs the closing null pointer.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A program killed by SIGKILL (9) gives 128 + 9 = 137.
int statusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

// Ours, with `changes` applied: "NAME=value" set, "NAME" removed.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        // The "=" is part of the comparison, so changing PATH leaves a variable such as PATHEXT
        // alone. Removing before adding also keeps a name from appearing twice.
        std::erase_if(variables, [&](const std::string& v) { return v.compare(0, name.size() + 1, name + "=") == 0; });
        if (change.find('=') != std::string::npos) variables.push_back(change);
    }
    return variables;
}

// Async-signal-safe from here on: the child of a fork may only exec.
[[noreturn]] void becomeChild(pid_t parent, const char* input, const char* output, const char* errors, bool sameFile,
                              int outputFd, int passFd, char* const* argv, char* const* environment) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before the line above.
    if (::getppid() != parent) ::_exit(127);
    // Signals the test ignores or blocks stay its own business.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // exec resets caught signals to their defaults but keeps ignored ones ignored, so these are
    // reset by hand.
    for (const int signalNumber : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signalNumber, SIG_DFL);
    if (passFd >= 0) {
        // dup2 onto the same number does nothing and would leave close-on-exec set, so the flag is
        // cleared directly. A real dup2 copy starts without it.
        if (passFd == 3)
            ::fcntl(3, F_SETFD, 0);
        else if (::dup2(passFd, 3) < 0)
            ::_exit(127);
    }
    const int in = ::open(input, O_RDONLY | O_CLOEXEC);
    const int out = outputFd >= 0 ? outputFd : ::open(output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Sharing one descriptor shares the file offset too, so the two streams follow each other
    // instead of overwriting.
    const int err = sameFile ? out : ::open(errors, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execvpe(argv[0], argv, environment);
    ::_exit(127);
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const ProcessSetup& setup) {
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = environmentWith(setup.environment);
    // Built before the fork, because the child may not allocate memory.
    const std::vector<char*> argumentPointers = pointersTo(arguments);
    const std::vector<char*> variablePointers = pointersTo(variables);
    const std::string input = setup.input.string();
    const std::string output = setup.output.string();
    const std::string errors = setup.errors.string();
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    // Only a failed fork throws. A program that cannot be exec'd shows up later as exit status
    // 127.
    if (pid_ < 0) throw std::runtime_error("cannot start " + argv.at(0));
    if (pid_ == 0)
        becomeChild(parent, input.c_str(), output.c_str(), errors.c_str(), setup.errorsWithOutput, setup.outputFd, setup.passFd,
                    argumentPointers.data(), variablePointers.data());
    // Also here, so that the group exists before anyone signals it.
    ::setpgid(pid_, pid_);
    watchdog::watch(watchdog::Kind::Group, std::to_string(pid_));
}

Process::~Process() {
    if (status_) return;
    ::kill(-pid_, SIGKILL);
    // Waits for the end but leaves the leader unreaped, so that reapIfEnded can still kill the
    // group under its number and collect the status.
    siginfo_t info{};
    while (::waitid(P_PID, pid_, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    reapIfEnded();
    watchdog::forget(watchdog::Kind::Group, std::to_string(pid_));
}

bool Process::reapIfEnded() const {
    if (status_) return true;
    siginfo_t info{};
    // With WNOHANG, waitid also returns 0 while the child is still running; si_pid then stays 0,
    // which tells the two apart.
    if (::waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid_) return false;
    // What else ran in its group ends with it, while the unreaped leader
    // still keeps the group's number from being given to anyone else.
    ::kill(-pid_, SIGKILL);
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    status_ = statusOf(raw);
    watchdog::forget(watchdog::Kind::Group, std::to_string(pid_));
    return true;
}

std::optional<int> Process::waitForExit(double seconds) const {
    waitUntil([&] { return reapIfEnded(); }, seconds, 5);
    // Empty when the time ran out; the process is left running.
    return status_;
}

void Process::signalGroup(int signalNumber) const {
    // Once the leader is reaped its number may belong to another group, so nothing is sent.
    if (!status_) ::kill(-pid_, signalNumber);
}

CommandResult runCommand(const std::vector<std::string>& argv, bool withErrors, double seconds) {
    CommandResult result;
    const int outputFd = ::memfd_create("dravenix-command-output", MFD_CLOEXEC);
    if (outputFd < 0) return {127, "cannot run " + argv.at(0) + ": no memory file"};
    ProcessSetup setup;
    setup.outputFd = outputFd;
    setup.errorsWithOutput = withErrors;
    try {
        // The object goes at the end of this block, so the group has been killed before the output
        // is read.
        Process process(argv, setup);
        std::optional<int> status = process.waitForExit(seconds);
        if (!status) {
            process.signalGroup(SIGKILL);
            // After the kill the status is normally 137; -1 remains if even this wait runs out.
            status = process.waitForExit(5.0);
        }
        result.status = status.value_or(-1);
    } catch (const std::runtime_error& failure) {
        ::close(outputFd);
        return {127, failure.what()};
    }
    char buffer[4096];
    for (off_t offset = 0;;) {
        // The child wrote through the same open file, so the shared offset stands after its
        // output. pread takes its own offset and starts at 0.
        const ssize_t count = ::pread(outputFd, buffer, sizeof buffer, offset);
        if (count <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(count));
        offset += count;
    }
    ::close(outputFd);
    // A program that could not be exec'd says nothing.
    if (result.status == 127 && result.output.empty()) result.output = "cannot run " + argv.at(0);
    return result;
}

bool processAlive(int pid) {
    // Zero and negative numbers would address process groups. Signal 0 sends nothing and only
    // tests that the process can be signalled.
    if (pid <= 0 || ::kill(pid, 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (name) state: the name may hold spaces ("tmux: server"). A zombie
    // has ended already.
    const std::size_t nameEnd = line.rfind(')');
    // The last ")" is sought because the name may contain one itself. If the line could not be
    // read, the answer from kill stands.
    return nameEnd == std::string::npos || line.compare(nameEnd + 1, 2, " Z") != 0;
}

std::vector<int> sessionMembers(int session) {
    std::vector<int> members;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process may end between the listing and this read, and is then skipped.
        if (!std::getline(stat, line)) continue;
        const std::size_t nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        int group = 0;
        int sid = 0;
        // After the name come state, parent, group and session, in that order.
        if (std::sscanf(line.c_str() + nameEnd + 1, " %c %d %d %d", &state, &parent, &group, &sid) == 4 &&
            sid == session && state != 'Z')
            members.push_back(std::stoi(name));
    }
    return members;
}

bool endSession(int session, double seconds) {
    if (session <= 0) return true;
    if (waitUntil([&] { return sessionMembers(session).empty(); }, seconds)) return true;
    // The session is listed afresh, so only those still there are killed. The result is false even
    // when the kill succeeds.
    for (const int pid : sessionMembers(session)) ::kill(pid, SIGKILL);
    waitUntil([&] { return sessionMembers(session).empty(); }, 5.0);
    return false;
}

}  // namespace dravenix::test
