#pragma once
// The timeout ppoll takes, for a wait given in seconds (0 or more).

#include <cmath>
#include <ctime>

namespace dravenix {

inline timespec pollTimeout(double seconds) {
    const double whole = std::floor(seconds);
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(whole);
    timeout.tv_nsec = static_cast<long>((seconds - whole) * 1e9);
    return timeout;
}

}  // namespace dravenix
