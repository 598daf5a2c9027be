#include "console/random_seed.h"

#include <chrono>

namespace dravenix {

// The low 32 bits alone: folding the high half in as well (by xor or sum)
// would make some start-ups a few seconds apart share a seed, and no 32-bit
// seed can keep a longer stretch of readings apart.
std::uint32_t seedFromClock(std::uint64_t nanosecondsSinceEpoch) {
    return static_cast<std::uint32_t>(nanosecondsSinceEpoch & 0xFFFFFFFFU);
}

std::uint32_t seedFromTimeOfDay() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return seedFromClock(
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()));
}

}  // namespace dravenix
