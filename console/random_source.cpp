/*
 * Keeps the engine's upper 24 bits, which a double holds exactly, so the largest result is
 * 16777215 / 16777216.
 */
#include "console/random_source.h"

namespace dravenix {

double RandomSource::unit() {
    const std::uint32_t bits = engine_() >> 8;
    return static_cast<double>(bits) / 16777216.0;
}

}  // namespace dravenix
