/*
 * Works out how many threads a sweep may use and checks number settings given as text; a bad
 * setting is reported through the return value and `problem`, not thrown.
 */
#include "tests/campaign/autoplay/seed_sweep.h"

#include <sched.h>

#include <cstdlib>

namespace dravenix::autoplay {

long usableProcessors(long most) {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const long usable = sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    // The inner max keeps the upper bound from falling below 1, so a `most` of 0 still gives 1.
    return std::clamp(usable, 1L, std::max(most, 1L));
}

std::optional<long long> wholeSetting(const char* name, const char* text, long long fallback, long long lo,
                                      long long hi, std::string& problem) {
    if (text == nullptr) return fallback;
    const std::string value(text);
    // strtoll alone would take "1e6" as 1, " 7" as 7 and "-0" as 0.
    const bool digits = !value.empty() && value.size() <= 18 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    // Eighteen digits always fit a long long, so strtoll cannot overflow here.
    if (digits) {
        const long long number = std::strtoll(value.c_str(), nullptr, 10);
        if (number >= lo && number <= hi) return number;
    }
    problem = std::string(name) + "='" + value + "' is not a whole number from " + std::to_string(lo) + " to " +
              std::to_string(hi);
    return std::nullopt;
}

}  // namespace dravenix::autoplay
