#pragma once
// Other programs started by the tests. Every one runs in a process group of
// its own, gets SIGKILL should the test process die first (however it dies;
// strictly, when the thread that started it ends), and is ended with its
// group when its object goes.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dravenix::test {

struct ProcessSetup {
    std::filesystem::path input = "/dev/null";
    std::filesystem::path output = "/dev/null";  // written from the start
    std::filesystem::path errors = "/dev/null";
    bool errorsWithOutput = false;  // standard error goes where standard output goes
    int outputFd = -1;  // when not -1, standard output goes there instead of the output path
    int passFd = -1;  // handed on as descriptor 3 when not -1
    std::vector<std::string> environment;  // "NAME=value" added, "NAME" removed
};

class Process {
public:
    // Starts argv (the program looked up on PATH); throws std::runtime_error
    // when it cannot be started.
    Process(const std::vector<std::string>& argv, const ProcessSetup& setup = {});
    // SIGKILL to its process group unless it has ended, then waits for it.
    // (Whenever it ends, what is left of its group is killed with SIGKILL.)
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int pid() const { return pid_; }
    // The exit status (128 + signal for a signal) once it has ended within
    // `seconds`, else nothing.
    std::optional<int> waitForExit(double seconds) const;
    // Sends the signal to the whole group, unless it has ended.
    void signalGroup(int signalNumber) const;

private:
    // Once it has ended: ends the rest of its group, reaps it and keeps its
    // status.
    bool reapIfEnded() const;

    int pid_ = -1;
    mutable std::optional<int> status_;
};

struct CommandResult {
    int status = -1;  // exit status, 128 + signal, or 127 when it cannot be started
    std::string output;  // standard output, and standard error when asked
};

// Runs a program to its end, with standard input from /dev/null. Its output
// goes through a file, not a pipe: a server it starts (tmux) keeps the
// descriptors it was given and would hold a pipe open for ever. Ended with
// its group after `seconds`, so that a stuck tool cannot hang the test.
CommandResult runCommand(const std::vector<std::string>& argv, bool withErrors = true, double seconds = 60.0);

// True while the process exists and is not a zombie.
bool processAlive(int pid);
// The processes (not zombies) of a session.
std::vector<int> sessionMembers(int session);
// Waits up to `seconds` for every process of the session to end, then ends
// those left with SIGKILL; true when none had to be killed.
bool endSession(int session, double seconds);

}  // namespace dravenix::test
