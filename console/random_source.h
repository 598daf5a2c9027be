#pragma once
// A seedable generator of uniform numbers in [0, 1), shared by both consoles.

#include <cstdint>
#include <random>

namespace dravenix {

class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t seed) { engine_.seed(seed); }
    // 24 random bits scaled by 2^-24: uniform in [0, 1) and never 1, whatever
    // the rounding (the random integer helper relies on that).
    double unit();

private:
    std::mt19937 engine_;
};

}  // namespace dravenix
