#pragma once
// A seedable generator of uniform numbers in [0, 1), and the game's two
// streams of them, for every front end.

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

// The game's random numbers from one seed, in two streams: the rules' draws
// (tracks, enemies, hits, the race screen's noise), and the decoration's
// (the blinking prompts' colours). The decoration is drawn at every poll, so
// its count follows how long a screen waited; kept apart, it never shifts
// the rules' draws, and a seed with the commands typed is a whole game.
class GameRandom {
public:
    void seed(std::uint32_t seed) {
        rules_.seed(seed);
        decoration_.seed(seed ^ kDecorationSalt);
    }
    double rules() { return rules_.unit(); }
    double decoration() { return decoration_.unit(); }

private:
    static constexpr std::uint32_t kDecorationSalt = 0x9E3779B9u;
    RandomSource rules_;
    RandomSource decoration_{1u ^ kDecorationSalt};
};

}  // namespace dravenix
