#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "console/random_source.h"
#include "console/random_seed.h"

namespace dravenix {
namespace {

// A time of day in late 2026, in nanoseconds since the epoch.
constexpr std::uint64_t kNow = 1'797'811'200'123'456'789ULL;
constexpr std::uint64_t kSecond = 1'000'000'000ULL;
// Readings on either side of a change in the high 32 bits.
constexpr std::uint64_t kHighWord = (kNow >> 32) & ~std::uint64_t{1};

TEST(RandomSeed, TwoStartUpsAtDifferentTimesSeedDifferently) {
    struct Row {
        const char* name;
        std::uint64_t first;
        std::uint64_t second;
    };
    const std::vector<Row> rows{
        {"one nanosecond apart", kNow, kNow + 1},
        {"a microsecond clock, one tick apart", kNow / 1000 * 1000, kNow / 1000 * 1000 + 1000},
        {"one second apart", kNow, kNow + kSecond},
        {"four seconds apart", kNow, kNow + 4 * kSecond},
        {"just under 2^32 ns apart, across the high half", (kHighWord << 32) + 1, (kHighWord + 1) << 32},
        {"a whole-second clock, a second apart", kNow / kSecond * kSecond, (kNow / kSecond + 1) * kSecond},
        {"a whole-second clock, 90 days apart", kNow / kSecond * kSecond, (kNow / kSecond + 90 * 86400) * kSecond},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(seedFromClock(row.first), seedFromClock(row.second));
    }
    // And the two seeds make two different games.
    RandomSource first(seedFromClock(kNow));
    RandomSource second(seedFromClock(kNow + 1));
    std::vector<double> firstDraws;
    std::vector<double> secondDraws;
    for (int i = 0; i < 4; ++i) {
        firstDraws.push_back(first.unit());
        secondDraws.push_back(second.unit());
    }
    EXPECT_NE(firstDraws, secondDraws);
}

std::uint64_t nanosecondsNow() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

// Without --seed every game starts from the clock as it reads at start-up, so
// no two games are the same game.
TEST(RandomSeed, TimeOfDaySeedIsTheClockReadingOfNow) {
    // The low half wraps every 4.3 seconds; a reading that straddles the wrap
    // is taken again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::uint32_t before = seedFromClock(nanosecondsNow());
        const std::uint32_t seed = seedFromTimeOfDay();
        const std::uint32_t after = seedFromClock(nanosecondsNow());
        if (after < before) continue;
        EXPECT_GE(seed, before);
        EXPECT_LE(seed, after);
        return;
    }
    FAIL() << "the clock wrapped its low half three times in a row";
}

TEST(RandomSeed, StartUpsAMicrosecondApartGetDifferentSeeds) {
    const std::uint32_t first = seedFromTimeOfDay();
    const std::uint64_t start = nanosecondsNow();
    while (nanosecondsNow() < start + 1000) {
    }
    EXPECT_NE(seedFromTimeOfDay(), first);
}

}  // namespace
}  // namespace dravenix
