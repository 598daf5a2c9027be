/*
 * Polls a condition against the steady clock, so a change of the system time does not alter the
 * wait.
 */
#include "tests/support/wait.h"

#include <chrono>
#include <thread>

namespace dravenix::test {

bool waitUntil(const std::function<bool()>& condition, double seconds, int pollMilliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (condition()) return true;
        // Tested after the condition, so even zero seconds asks once.
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMilliseconds));
    }
}

}  // namespace dravenix::test
