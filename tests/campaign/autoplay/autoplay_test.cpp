// Whole campaigns played by the automatic player over many seeds, from the
// title to a closing text, with the invariants checked after every pass.
// A failure names the seed; DRAVENIX_AUTOPLAY_SEED=<seed> replays that one
// (add DRAVENIX_AUTOPLAY_TRACE=1 to see the race state at every command prompt).
// By default 1,000 campaigns from seed 1, which must between them reach every
// outcome. Longer or moved soaks: DRAVENIX_AUTOPLAY_RACES=<count> plays
// campaigns until that many races have been run, or
// DRAVENIX_AUTOPLAY_CAMPAIGNS=<count> that many campaigns, from
// DRAVENIX_AUTOPLAY_FIRST_SEED=<seed> (1 by default, so separate runs can
// cover separate seeds), on DRAVENIX_AUTOPLAY_THREADS=<count> threads (by
// default the CPUs this process may run on, at most 8). Those fail only on a
// broken invariant, or on a race count the seeds left run out before; a
// setting that is not a whole number in its range is refused. A broken
// invariant is printed as soon as its campaign ends, so a soak stopped early
// still shows what it found.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "campaign/closing_text.h"
#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "tests/campaign/autoplay/auto_player.h"
#include "tests/campaign/autoplay/seed_sweep.h"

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

constexpr long long kLastSeed = std::numeric_limits<std::uint32_t>::max();

// How many campaigns a run plays, from which seed, on how many threads.
struct SoakPlan {
    std::uint32_t firstSeed = 1;
    long long campaigns = 1000;  // at most this many ...
    long long races = 0;         // ... or, when above 0, until this many races
    long threads = 1;
    bool defaultRun = true;      // the 1,000 from seed 1 that must reach every outcome
};

// Reads one setting by name: null when it is not given.
using Settings = std::function<const char*(const char*)>;

// The plan the settings ask for; a setting that will not do fills `problem`.
std::optional<SoakPlan> soakPlan(const Settings& setting, std::string& problem) {
    constexpr long long kMany = 1'000'000'000'000LL;
    const char* single = setting("DRAVENIX_AUTOPLAY_SEED");
    const char* first = setting("DRAVENIX_AUTOPLAY_FIRST_SEED");
    const char* campaigns = setting("DRAVENIX_AUTOPLAY_CAMPAIGNS");
    const char* races = setting("DRAVENIX_AUTOPLAY_RACES");
    const char* threads = setting("DRAVENIX_AUTOPLAY_THREADS");
    SoakPlan plan;
    if (single != nullptr && (first != nullptr || campaigns != nullptr || races != nullptr)) {
        problem = "DRAVENIX_AUTOPLAY_SEED plays one seed alone: leave out FIRST_SEED, CAMPAIGNS and RACES";
        return std::nullopt;
    }
    if (campaigns != nullptr && races != nullptr) {
        problem = "DRAVENIX_AUTOPLAY_CAMPAIGNS and DRAVENIX_AUTOPLAY_RACES count the same run: give one";
        return std::nullopt;
    }
    const auto seed = single != nullptr ? wholeSetting("DRAVENIX_AUTOPLAY_SEED", single, 0, 0, kLastSeed, problem)
                                        : wholeSetting("DRAVENIX_AUTOPLAY_FIRST_SEED", first, 1, 0, kLastSeed, problem);
    if (!seed) return std::nullopt;
    plan.firstSeed = static_cast<std::uint32_t>(*seed);
    const long long seedsLeft = kLastSeed - *seed + 1;
    if (single != nullptr) {
        plan.campaigns = 1;
    } else if (races != nullptr) {
        const auto count = wholeSetting("DRAVENIX_AUTOPLAY_RACES", races, 0, 1, kMany, problem);
        if (!count) return std::nullopt;
        plan.races = *count;
        plan.campaigns = seedsLeft;
    } else {
        const auto count = wholeSetting("DRAVENIX_AUTOPLAY_CAMPAIGNS", campaigns, 1000, 1, seedsLeft, problem);
        if (!count) return std::nullopt;
        plan.campaigns = *count;
    }
    const auto threadCount = wholeSetting("DRAVENIX_AUTOPLAY_THREADS", threads, usableProcessors(8), 1, 256, problem);
    if (!threadCount) return std::nullopt;
    plan.threads = static_cast<long>(*threadCount);
    plan.defaultRun = single == nullptr && plan.firstSeed == 1 && plan.campaigns == 1000 && plan.races == 0;
    return plan;
}

TEST(SoakSettings, WholeNumbersInRangeOnlyAndTheRestRefusedByName) {
    struct Row {
        const char* text;
        std::optional<long long> expected;
    };
    const Row rows[] = {
        {nullptr, 7},       {"0", 0},         {"1", 1},        {"4294967295", 4294967295LL},
        {"007", 7},         {"1e6", {}},      {"", {}},        {" 12", {}},
        {"12 ", {}},        {"-3", {}},       {"+3", {}},      {"4294967296", {}},
        {"0x10", {}},       {"2.5", {}},      {"99999999999999999999999", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text == nullptr ? "not set" : row.text);
        std::string problem;
        EXPECT_EQ(wholeSetting("DRAVENIX_AUTOPLAY_FIRST_SEED", row.text, 7, 0, 4294967295LL, problem), row.expected);
        if (row.expected) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_EQ(problem, "DRAVENIX_AUTOPLAY_FIRST_SEED='" + std::string(row.text) +
                                   "' is not a whole number from 0 to 4294967295");
        }
    }
}

// What a run of campaigns found.
struct SoakRun {
    Coverage total;
    std::vector<std::pair<std::uint32_t, std::string>> failures;  // in seed order
    std::uint32_t lastSeed = 0;
    // Why the run played fewer races than it was asked to; empty when it did not.
    std::string shortfall;
};

// Plays the plan's campaigns. Each broken invariant goes to `log` as soon as
// its campaign ends, so that a soak stopped early still shows what it found.
SoakRun runSoak(const SoakPlan& plan, const std::function<CampaignResult(std::uint32_t)>& play, std::ostream& log) {
    // Campaigns share nothing, so they run on several threads; the totals
    // are summed as they finish.
    SoakRun run;
    run.lastSeed = plan.firstSeed;
    const std::function<bool(std::uint32_t, CampaignResult&&)> take = [&](std::uint32_t seed, CampaignResult&& result) {
        const long racesBefore = run.total.races;
        run.total.add(result.coverage);
        run.lastSeed = std::max(run.lastSeed, seed);
        for (std::string& violation : result.violations) {
            log << "seed " << seed << " (replay with DRAVENIX_AUTOPLAY_SEED=" << seed << "): " << violation << std::endl;
            run.failures.emplace_back(seed, std::move(violation));
        }
        if (plan.races > 0 && run.total.races / 100'000 != racesBefore / 100'000)
            log << run.total.races << " races played" << std::endl;
        return plan.races == 0 || run.total.races < plan.races;
    };
    sweepSeeds(plan.firstSeed, plan.campaigns, plan.threads, play, take);
    std::sort(run.failures.begin(), run.failures.end());
    // The sweep stops early only at the target, so a run short of it ran out
    // of seeds.
    if (plan.races > 0 && run.total.races < plan.races) {
        run.shortfall = "DRAVENIX_AUTOPLAY_RACES=" + std::to_string(plan.races) + " cannot be reached from seed " +
                        std::to_string(plan.firstSeed) + ": every seed up to the last, " + std::to_string(kLastSeed) +
                        ", was played (campaigns " + std::to_string(run.total.campaigns) + ", races " +
                        std::to_string(run.total.races) + "); give a lower DRAVENIX_AUTOPLAY_FIRST_SEED";
    }
    return run;
}

// Settings from a table rather than the environment.
Settings settingsOf(const std::map<std::string, std::string>& values) {
    return [values](const char* name) -> const char* {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    };
}

// A campaign of one race, with a broken invariant for the seeds asked.
std::function<CampaignResult(std::uint32_t)> oneRaceCampaigns(std::vector<std::uint32_t> brokenOn = {}) {
    return [brokenOn](std::uint32_t seed) {
        CampaignResult result;
        result.coverage.campaigns = 1;
        result.coverage.races = 1;
        if (std::find(brokenOn.begin(), brokenOn.end(), seed) != brokenOn.end())
            result.violations.push_back("armour below zero");
        return result;
    };
}

TEST(SoakRuns, ARaceTargetBeyondTheLastSeedFailsSayingWhy) {
    std::string problem;
    const auto plan = soakPlan(settingsOf({{"DRAVENIX_AUTOPLAY_FIRST_SEED", "4294967295"},
                                           {"DRAVENIX_AUTOPLAY_RACES", "100"},
                                           {"DRAVENIX_AUTOPLAY_THREADS", "1"}}),
                               problem);
    ASSERT_TRUE(plan.has_value()) << problem;
    std::ostringstream log;
    const SoakRun run = runSoak(*plan, playCampaign, log);
    EXPECT_EQ(run.total.campaigns, 1);
    EXPECT_EQ(run.lastSeed, 4294967295u);
    EXPECT_EQ(run.shortfall, "DRAVENIX_AUTOPLAY_RACES=100 cannot be reached from seed 4294967295: every seed up to "
                             "the last, 4294967295, was played (campaigns 1, races " +
                                 std::to_string(run.total.races) + "); give a lower DRAVENIX_AUTOPLAY_FIRST_SEED");
}

TEST(SoakRuns, ATargetReachedOnTheLastSeedIsNoShortfall) {
    struct Row {
        const char* races;
        long campaigns;
        bool short_;
    };
    // Six seeds are left from 4294967290, each playing one race.
    for (const Row row : {Row{"5", 5, false}, Row{"6", 6, false}, Row{"7", 6, true}}) {
        SCOPED_TRACE(row.races);
        std::string problem;
        const auto plan = soakPlan(settingsOf({{"DRAVENIX_AUTOPLAY_FIRST_SEED", "4294967290"},
                                               {"DRAVENIX_AUTOPLAY_RACES", row.races},
                                               {"DRAVENIX_AUTOPLAY_THREADS", "1"}}),
                                   problem);
        ASSERT_TRUE(plan.has_value()) << problem;
        std::ostringstream log;
        const SoakRun run = runSoak(*plan, oneRaceCampaigns(), log);
        EXPECT_EQ(run.total.campaigns, row.campaigns);
        EXPECT_EQ(!run.shortfall.empty(), row.short_) << run.shortfall;
    }
}

TEST(SoakRuns, AViolationIsPrintedBeforeTheNextCampaignStarts) {
    std::ostringstream log;
    const auto broken = oneRaceCampaigns({11});
    std::vector<std::string> logBefore;
    const auto play = [&](std::uint32_t seed) {
        logBefore.push_back(log.str());
        return broken(seed);
    };
    SoakPlan plan;
    plan.firstSeed = 10;
    plan.campaigns = 4;
    plan.threads = 1;
    const SoakRun run = runSoak(plan, play, log);
    const std::string line = "seed 11 (replay with DRAVENIX_AUTOPLAY_SEED=11): armour below zero\n";
    ASSERT_EQ(logBefore.size(), 4u);
    EXPECT_EQ(logBefore[1], "");
    EXPECT_EQ(logBefore[2], line);
    EXPECT_EQ(log.str(), line);
    ASSERT_EQ(run.failures.size(), 1u);
    EXPECT_EQ(run.failures[0], (std::pair<std::uint32_t, std::string>{11, "armour below zero"}));
}

TEST(AutoPlay, ThousandCampaignsKeepEveryInvariantAndReachEveryOutcome) {
    std::string problem;
    const std::optional<SoakPlan> plan = soakPlan([](const char* name) { return std::getenv(name); }, problem);
    if (!plan) GTEST_FAIL() << problem;

    const auto began = std::chrono::steady_clock::now();
    const SoakRun run = runSoak(*plan, playCampaign, std::cerr);
    for (const auto& [seed, violation] : run.failures)
        ADD_FAILURE() << "seed " << seed << " (replay with DRAVENIX_AUTOPLAY_SEED=" << seed << "): " << violation;
    if (!run.shortfall.empty()) ADD_FAILURE() << run.shortfall;
    const Coverage& total = run.total;
    const std::uint32_t lastSeed = run.lastSeed;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::cout << "seeds " << plan->firstSeed << " to " << lastSeed << ": campaigns " << total.campaigns << ", races "
              << total.races << ", passes " << total.passes << ", message pages " << total.messagePages
              << ", showings of more than four " << total.crowdedShowings << " (ambushes " << total.ambushes << "), "
              << seconds << " s on " << std::min<long long>(plan->threads, total.campaigns) << " threads\n"
              << "races per track:";
    for (int t = 1; t <= 14; ++t) std::cout << ' ' << total.racesOnTrack[static_cast<std::size_t>(t)];
    std::cout << "\ncomplete " << total.raceComplete << ", wasted " << total.playerWasted << ", three laps with advance "
              << total.lapsWithAdvance << ", without " << total.lapsWithoutAdvance << ", victory " << total.victory
              << ", retry yes " << total.retryYes << ", no " << total.retryNo << ", quit at car selection "
              << total.quitAtCarSelection << ", at the prompt " << total.quitAtCommandPrompt
              << "\nweapon keys not offered " << total.unofferedWeaponKeys << "\nsymbols driven over:";
    for (int k = 1; k <= 16; ++k) std::cout << ' ' << total.symbolsDriven[static_cast<std::size_t>(k)];
    std::cout << "\nclosing texts: " << total.closingText[1] << ' ' << total.closingText[2] << ' '
              << total.closingText[3] << std::endl;

    // The default seeds are known to reach every outcome; others need not,
    // so a longer or moved soak fails only on a broken invariant.
    if (!plan->defaultRun || HasFailure()) return;
    for (int t = 1; t <= 14; ++t) EXPECT_GT(total.racesOnTrack[static_cast<std::size_t>(t)], 0) << "track " << t;
    EXPECT_GT(total.raceComplete, 0);
    EXPECT_GT(total.playerWasted, 0);
    EXPECT_GT(total.lapsWithAdvance, 0);
    EXPECT_GT(total.lapsWithoutAdvance, 0);
    EXPECT_GT(total.victory, 0);
    EXPECT_GT(total.retryYes, 0);
    EXPECT_GT(total.retryNo, 0);
    EXPECT_GT(total.crowdedShowings, 0);
    EXPECT_GT(total.unofferedWeaponKeys, 0);
    for (int k = 1; k <= 16; ++k) EXPECT_GT(total.symbolsDriven[static_cast<std::size_t>(k)], 0) << "symbol " << k;
    for (int c = 1; c <= 3; ++c) EXPECT_GT(total.closingText[static_cast<std::size_t>(c)], 0) << "closing text " << c;
}

}  // namespace
}  // namespace dravenix::autoplay
