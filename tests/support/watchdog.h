#pragma once
// The safety net for a test process that dies before it has cleaned up (CTest
// kills it at its timeout, or someone sends it SIGKILL): a small process of
// its own, started with the first thing to watch and detached from the test,
// that waits on a socket to the test process. When the socket closes (the
// test process is gone, however it went) it ends every process of the
// sessions and process groups still registered (SIGTERM, then SIGKILL after
// up to 5 s) and removes the paths still registered. What the test cleans up
// itself, it forgets again.

#include <string>

namespace dravenix::test::watchdog {

enum class Kind {
    Session,  // every process whose session id is this number
    Group,    // every process whose process group id is this number
    Path,     // a file or folder, removed with all below it
};

// Registers `what` (a number or a path without a line break). When the
// watchdog cannot be started, says so once on standard error; the test runs
// on without the net.
void watch(Kind kind, const std::string& what);
void forget(Kind kind, const std::string& what);

// The watchdog's process id, or -1 when none was started (for tests of the
// net itself).
int pid();

}  // namespace dravenix::test::watchdog
