#pragma once
// The seed of the day's shared game: the same for every player, front end
// and build. The rule: the UTC date written as the number YYYYMMDD (for
// 2 January 2027, 20270102), times 2654435761, modulo 2^32.

#include <cstdint>
#include <ctime>

namespace dravenix::keep {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

constexpr std::uint32_t dailySeed(CivilDate date) {
    const auto number = static_cast<std::uint32_t>(date.year * 10000 + date.month * 100 + date.day);
    return number * 2654435761u;
}

// The UTC date at `when`.
CivilDate utcDate(std::time_t when);

// The daily seed of the UTC day `when` falls in.
inline std::uint32_t dailySeedAt(std::time_t when) { return dailySeed(utcDate(when)); }

}  // namespace dravenix::keep
