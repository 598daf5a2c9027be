#pragma once
// Waiting for something to come true, for tests that watch another process.

#include <functional>

namespace dravenix::test {

// Polls `condition` every `pollMilliseconds` until it holds (true) or
// `seconds` have passed (false). The condition is always asked at least once,
// and once more at the deadline.
bool waitUntil(const std::function<bool()>& condition, double seconds = 10.0, int pollMilliseconds = 20);

}  // namespace dravenix::test
