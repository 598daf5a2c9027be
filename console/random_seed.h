#pragma once
// The seed of the game's random generator, from the time of day; every
// real console seeds this way.

#include <cstdint>

namespace dravenix {

// The seed for a clock reading in nanoseconds since the epoch. Any two
// readings less than 2^32 ns (about 4.3 seconds) apart give different seeds,
// whatever the clock's resolution; readings further apart give the same seed
// only when they are an exact multiple of 2^32 ns apart.
std::uint32_t seedFromClock(std::uint64_t nanosecondsSinceEpoch);

// The seed for now: seedFromClock of the system clock's reading.
std::uint32_t seedFromTimeOfDay();

}  // namespace dravenix
