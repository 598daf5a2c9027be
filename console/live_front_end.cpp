/*
 * Builds the polling, waiting and pausable clock of a front end on hooks a derived class supplies,
 * timing key deadlines and waits alike by clockSeconds, which leaves out paused spans.
 */
#include "console/live_front_end.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "console/random_seed.h"

namespace dravenix {

bool BlinkLimiter::mayChange(double now) {
    if (lastChange_ && now - *lastChange_ < 1.0 / kCalmBlinksPerSecond) return false;
    lastChange_ = now;
    return true;
}

int waitMilliseconds(double seconds) {
    // The negated test also catches NaN, which must not reach the integer cast.
    if (!(seconds > 0.0)) return 1;
    constexpr double kLongest = 24.0 * 3600.0 * 1000.0;
    // Rounding up keeps a wait from ending early: 30.1 ms becomes 31. The cap of one day,
    // 86400000, fits an int.
    return static_cast<int>(std::clamp(std::ceil(seconds * 1000.0), 1.0, kLongest));
}

LiveFrontEnd::LiveFrontEnd(SteadyClock clock) : clock_(std::move(clock)), start_(clock_()) {}

std::string LiveFrontEnd::pollKey() {
    service();
    std::string key = nextKey();
    if (key.empty() && waitOnEmptyPoll_) {
        double wait = emptyPollWait();
        if (const auto deadline = keyDeadline()) wait = std::min(wait, std::max(0.0, *deadline - clockSeconds()));
        waitForInput(wait);
        service();
        key = nextKey();
    }
    waitOnEmptyPoll_ = key.empty();
    return key;
}

void LiveFrontEnd::idle(double seconds) {
    waitOnEmptyPoll_ = false;
    service();
    // The end is fixed once, so a waitForInput that returns early leaves only the remainder to
    // wait.
    const double until = clockSeconds() + std::max(0.0, seconds);
    for (double left = seconds; left > 0; left = until - clockSeconds())
        if (waitForInput(left)) break;
}

double LiveFrontEnd::clockSeconds() {
    const auto now = pausedAt_ ? *pausedAt_ : clock_();
    return std::chrono::duration<double>(now - start_ - stoodStill_).count();
}

void LiveFrontEnd::pauseClock() {
    if (pauses_++ == 0) pausedAt_ = clock_();
}

void LiveFrontEnd::resumeClock() {
    // An unmatched resume is ignored; after two pauses, only the second resume gets past here.
    if (pauses_ == 0 || --pauses_ > 0) return;
    stoodStill_ += clock_() - *pausedAt_;
    pausedAt_.reset();
}

void LiveFrontEnd::seedRandom() { random_.seed(seedFromTimeOfDay()); }

}  // namespace dravenix
