// Whole campaigns played by the automatic player over many seeds, from the
// title to a closing text, with the invariants checked after every pass.
// A failure names the seed; DRAVENIX_AUTOPLAY_SEED=<seed> replays that one
// (add DRAVENIX_AUTOPLAY_TRACE=1 to see the race state at every command prompt).
// Longer soaks: DRAVENIX_AUTOPLAY_CAMPAIGNS=<count> from
// DRAVENIX_AUTOPLAY_FIRST_SEED=<seed> (1 by default, so separate runs can cover
// separate seeds) on DRAVENIX_AUTOPLAY_THREADS=<count> threads (by default the
// CPUs this process may run on, at most 8).

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "campaign/closing_text.h"
#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "tests/campaign/autoplay/auto_player.h"

namespace dravenix::autoplay {
namespace {

// Some campaigns start later in the game, so that every track, the victory
// and the retry come up without needing a perfect player.
CampaignStart startFor(unsigned seed) {
    std::mt19937 rng(seed * 7919u + 3u);
    CampaignStart start;
    if (seed % 5 < 2) return start;  // a fresh campaign from track 1
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    start.track = pick(1, 14);
    // As in play: each of the tracks before this one may have unlocked a car.
    start.carsUnlocked = pick(3, std::min(8, start.track + 2));
    start.selectedCar = pick(1, start.carsUnlocked);
    static constexpr std::array<int, 6> kScores{0, 9000, 19999, 20000, 45000, 120000};
    start.score = kScores[static_cast<std::size_t>(pick(0, 5))];
    start.missiles = pick(0, 3);
    return start;
}

struct CampaignResult {
    Coverage coverage;
    std::vector<std::string> violations;
};

CampaignResult playCampaign(unsigned seed) {
    MemoryConsole console(seed);
    console.setEmptyPollLimit(100);
    GameContext game(console, gameCatalogue());
    const CampaignStart start = startFor(seed);
    game.campaign.currentTrack = start.track;
    game.campaign.carsUnlocked = start.carsUnlocked;
    game.campaign.selectedCar = start.selectedCar;
    game.campaign.score = start.score;
    if (game.catalogue.cars[start.selectedCar].hasLauncher != 0)
        game.campaign.missilesLoaded[start.selectedCar] = start.missiles;

    CampaignResult result;
    AutoPlayer player(console, game, seed, result.coverage);
    long keys = 0;
    bool runaway = false;
    console.setKeySource([&] {
        if (++keys > 3'000'000) {
            runaway = true;
            throw ScriptExhausted();
        }
        return player.nextKey();
    });
    console.setIdleHook([&] { player.checkInvariants(); });
    try {
        runProgram(game);
    } catch (const ScriptExhausted&) {
        result.violations.push_back(runaway ? "the campaign never ended (3,000,000 keys)"
                                            : "the game kept waiting with no key the player could give");
    }
    result.violations.insert(result.violations.end(), player.violations().begin(), player.violations().end());

    const int closing = closingTextNumber(game.campaign);
    static const std::array<std::string, 4> kFirstLines{
        "", "It's time for our Enforcer to take a well deserved rest! Even tough guys need",
        "Seems our Enforcer needs a bit of break after that last little skirmish. Tune",
        "Look at that loser crawl to die... I'm sorry people, but that's the end of"};
    const std::string first = console.rowText(1);
    if (first.rfind(kFirstLines[static_cast<std::size_t>(closing)], 0) != 0)
        result.violations.push_back("the last screen is not closing text " + std::to_string(closing));
    ++result.coverage.closingText[static_cast<std::size_t>(closing)];
    ++result.coverage.campaigns;
    return result;
}

// A positive number from the environment, or the fallback.
long settingOr(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::max(1L, std::atol(text)) : fallback;
}

// The CPUs this process may use (taskset narrows them), at most 8.
long defaultThreads() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const long usable = sched_getaffinity(0, sizeof(cpus), &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    return std::clamp(usable, 1L, 8L);
}

TEST(AutoPlay, ThousandCampaignsKeepEveryInvariantAndReachEveryOutcome) {
    const char* single = std::getenv("DRAVENIX_AUTOPLAY_SEED");
    const unsigned firstSeed = single != nullptr ? static_cast<unsigned>(std::atol(single))
                                                 : static_cast<unsigned>(settingOr("DRAVENIX_AUTOPLAY_FIRST_SEED", 1));
    const long count = single != nullptr ? 1 : settingOr("DRAVENIX_AUTOPLAY_CAMPAIGNS", 1000);

    // Campaigns share nothing, so they run on several threads; each result
    // is kept by its seed and reported in seed order.
    std::vector<CampaignResult> results(static_cast<std::size_t>(count));
    std::atomic<long> nextCampaign{0};
    const auto work = [&] {
        for (long n = nextCampaign++; n < count; n = nextCampaign++)
            results[static_cast<std::size_t>(n)] = playCampaign(firstSeed + static_cast<unsigned>(n));
    };
    const auto began = std::chrono::steady_clock::now();
    const long threads = std::min(settingOr("DRAVENIX_AUTOPLAY_THREADS", defaultThreads()), count);
    std::vector<std::thread> workers;
    for (long t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();

    Coverage total;
    for (long n = 0; n < count; ++n) {
        const unsigned seed = firstSeed + static_cast<unsigned>(n);
        const CampaignResult& result = results[static_cast<std::size_t>(n)];
        total.add(result.coverage);
        for (const std::string& violation : result.violations)
            ADD_FAILURE() << "seed " << seed << " (replay with DRAVENIX_AUTOPLAY_SEED=" << seed << "): " << violation;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::cout << "seeds " << firstSeed << " to " << firstSeed + static_cast<unsigned>(count - 1) << ": campaigns "
              << total.campaigns << ", races " << total.races << ", passes " << total.passes << ", message pages "
              << total.messagePages << ", showings of more than four " << total.crowdedShowings << " (ambushes "
              << total.ambushes << "), " << seconds << " s on " << threads << " threads\n"
              << "races per track:";
    for (int t = 1; t <= 14; ++t) std::cout << ' ' << total.racesOnTrack[static_cast<std::size_t>(t)];
    std::cout << "\ncomplete " << total.raceComplete << ", wasted " << total.playerWasted << ", three laps with advance "
              << total.lapsWithAdvance << ", without " << total.lapsWithoutAdvance << ", victory " << total.victory
              << ", retry yes " << total.retryYes << ", no " << total.retryNo << ", quit at car selection "
              << total.quitAtCarSelection << ", at the prompt " << total.quitAtCommandPrompt << "\nsymbols driven over:";
    for (int k = 1; k <= 16; ++k) std::cout << ' ' << total.symbolsDriven[static_cast<std::size_t>(k)];
    std::cout << "\nclosing texts: " << total.closingText[1] << ' ' << total.closingText[2] << ' '
              << total.closingText[3] << std::endl;

    if (single != nullptr || HasFailure()) return;
    for (int t = 1; t <= 14; ++t) EXPECT_GT(total.racesOnTrack[static_cast<std::size_t>(t)], 0) << "track " << t;
    EXPECT_GT(total.raceComplete, 0);
    EXPECT_GT(total.playerWasted, 0);
    EXPECT_GT(total.lapsWithAdvance, 0);
    EXPECT_GT(total.lapsWithoutAdvance, 0);
    EXPECT_GT(total.victory, 0);
    EXPECT_GT(total.retryYes, 0);
    EXPECT_GT(total.retryNo, 0);
    EXPECT_GT(total.crowdedShowings, 0);
    for (int k = 1; k <= 16; ++k) EXPECT_GT(total.symbolsDriven[static_cast<std::size_t>(k)], 0) << "symbol " << k;
    for (int c = 1; c <= 3; ++c) EXPECT_GT(total.closingText[static_cast<std::size_t>(c)], 0) << "closing text " << c;
}

}  // namespace
}  // namespace dravenix::autoplay
