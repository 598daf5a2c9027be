// Recording never changes the game, and a replay shows it again exactly:
// whole campaigns played by the automatic player, once on the in-memory
// console alone and once recorded through the seeding front end, then
// replayed from the journal. Every screen shown and the final state must
// agree across all three. A failure names the seed;
// DRAVENIX_ROUND_TRIP_SEED=<seed> runs that one alone, and
// DRAVENIX_ROUND_TRIP_SEEDS=<count> changes how many run, and
// DRAVENIX_ROUND_TRIP_THREADS=<count> on how many threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "console/memory_front_end.h"
#include "journal/journal.h"
#include "journal/replay_check.h"
#include "journal/replay_front_end.h"
#include "journal/seeding_front_end.h"
#include "tests/campaign/autoplay/auto_player.h"
#include "tests/campaign/autoplay/seed_sweep.h"
#include "tests/journal/memory_file.h"

namespace dravenix::journal {
namespace {

const std::string kVersion = "round-trip";

// What one run showed and where it ended.
struct Run {
    // Every screen shown (at each poll and idle), a repeat of the one before
    // left out, each as a hash of its cells, cursor and colours.
    std::vector<std::uint64_t> screens;
    // Every poll and idle of the in-memory console the game ran on (a
    // replay's display is polled at its own pace, so its count is not kept).
    long shows = 0;
    std::string finalState;
    std::string journal;
    std::vector<std::string> problems;
};

std::uint64_t screenHash(const ScreenBuffer& screen) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](unsigned value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            mix(cell.glyph);
            mix(cell.foreground * 16u + cell.background);
        }
    }
    mix(static_cast<unsigned>(screen.cursorRow()));
    mix(static_cast<unsigned>(screen.cursorColumn()));
    mix(screen.waitingAfterLastColumn() ? 1u : 0u);
    mix(static_cast<unsigned>(screen.foreground() * 16 + screen.background()));
    return hash;
}

void noteScreen(Run& run, const ScreenBuffer& screen) {
    const std::uint64_t hash = screenHash(screen);
    if (run.screens.empty() || run.screens.back() != hash) run.screens.push_back(hash);
}

std::string stateOf(const GameContext& game) {
    std::ostringstream out;
    const CampaignState& c = game.campaign;
    out << "campaign " << c.score << ' ' << c.currentTrack << ' ' << c.selectedCar << ' ' << c.carsUnlocked << ' '
        << c.autoAdvance << ' ' << c.missileCapacity;
    for (int car = 1; car <= kCarCount; ++car) out << ' ' << c.gunsInstalled[car] << '/' << c.missilesLoaded[car];
    const RaceState& r = game.race;
    out << "\nrace " << r.scoreAtStart << ' ' << r.track << ' ' << r.armour << ' ' << r.speed << ' ' << r.energy << ' '
        << r.lap << ' ' << r.position << ' ' << r.lane << ' ' << r.enemyCount << ' ' << r.enemiesLeft << ' '
        << r.shieldTurns << ' ' << r.playerStepsLeft << ' ' << r.enemyStepsLeft << ' ' << r.accuracyPenalty << ' '
        << r.disruptTurns << ' ' << r.canFire << ' ' << r.slamKillPending << ' ' << r.enemyCar << ' '
        << r.enemySpeed << ' ' << r.targetEnemy << ' ' << r.hitChance << " '" << r.commandKeys << "' "
        << r.laneAtCommand;
    for (int i = 1; i <= kEnemyRecords; ++i) {
        const EnemyCar& e = game.enemies[i];
        out << "\nenemy " << e.position << ' ' << e.lane << ' ' << e.laneDrift << ' ' << e.armour << ' ' << e.alive;
    }
    out << "\ngrid";
    for (int position = 0; position < kTrackLength; ++position)
        for (int lane = 0; lane < kLaneCount; ++lane) out << ' ' << game.grid.at(position, lane);
    out << "\nmessages " << game.messages.autoAdvanceTurn;
    for (const std::string& message : game.messages.messages) out << " '" << message << "'";
    return out.str();
}

// Some campaigns start later in the game, so that every track, the victory
// and the retry come up; all three runs of a seed start alike.
autoplay::CampaignStart startFor(unsigned seed) {
    autoplay::CampaignStart start;
    if (seed % 3 == 0) return start;
    std::mt19937 rng(seed * 40503u + 11u);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    start.track = pick(2, 14);
    start.carsUnlocked = pick(3, std::min(8, start.track + 2));
    start.selectedCar = pick(1, start.carsUnlocked);
    start.score = pick(0, 1) == 0 ? 20000 : pick(0, 60000);
    start.missiles = pick(0, 3);
    return start;
}

void applyStart(GameContext& game, const autoplay::CampaignStart& start) {
    game.campaign.currentTrack = start.track;
    game.campaign.carsUnlocked = start.carsUnlocked;
    game.campaign.selectedCar = start.selectedCar;
    game.campaign.score = start.score;
    if (game.catalogue.cars[start.selectedCar].hasLauncher != 0)
        game.campaign.missilesLoaded[start.selectedCar] = start.missiles;
}

// One campaign of the automatic player, recorded or not.
Run playCampaign(unsigned seed, bool recorded) {
    Run run;
    MemoryFrontEnd inputs(seed);
    inputs.setEmptyPollLimit(100);
    std::optional<MemoryFile> file;
    std::optional<JournalWriter> writer;
    std::optional<SeedingFrontEnd> recorder;
    if (recorded) {
        file.emplace();
        writer.emplace(file->take(), kVersion);
        recorder.emplace(inputs, seed, &*writer);
    }
    Console console(recorded ? static_cast<FrontEnd&>(*recorder) : inputs);
    GameContext game(console, gameCatalogue());
    if (recorder) game.observer = &*recorder;
    applyStart(game, startFor(seed));
    autoplay::Coverage coverage;
    autoplay::AutoPlayer player(console, game, seed, coverage);
    player.allowAmbushes(false);
    long keys = 0;
    inputs.setKeySource([&] {
        noteScreen(run, console.screen());
        ++run.shows;
        if (++keys > 3'000'000) throw ScriptExhausted();
        return player.nextKey();
    });
    inputs.setIdleHook([&] {
        noteScreen(run, console.screen());
        ++run.shows;
        player.checkInvariants();
    });
    noteScreen(run, console.screen());
    try {
        runProgram(game);
    } catch (const ScriptExhausted&) {
        run.problems.push_back("the automatic player could not finish the campaign");
    }
    noteScreen(run, console.screen());
    run.finalState = stateOf(game);
    writer.reset();
    if (file) run.journal = file->text();
    return run;
}

// Replays a journal onto an in-memory display at top speed. Stops with
// ReplayRanOut when the journal ends before the game.
Run replay(const Journal& journal, unsigned seed) {
    Run run;
    MemoryFrontEnd display;
    display.setEmptyPollLimit(std::numeric_limits<long>::max());
    // The replay idles the display after every input it hands over, so the
    // idles see every screen.
    display.setIdleHook([&] { noteScreen(run, display.shown()); });
    noteScreen(run, display.shown());
    ReplayFrontEnd replaying(journal, &display, 0.0);
    Console console(replaying);
    GameContext game(console, gameCatalogue());
    game.observer = &replaying;
    applyStart(game, startFor(seed));
    try {
        runProgram(game);
        console.showNow();
        replaying.finish();
    } catch (const ReplayError& error) {
        run.problems.push_back(error.what());
    }
    noteScreen(run, display.shown());
    run.finalState = stateOf(game);
    return run;
}

// Empty when the runs showed the same screens and ended in the same state.
std::string difference(const Run& expected, const Run& actual) {
    const std::size_t common = std::min(expected.screens.size(), actual.screens.size());
    const auto first = std::mismatch(expected.screens.begin(), expected.screens.begin() + static_cast<long>(common),
                                     actual.screens.begin());
    if (first.first != expected.screens.begin() + static_cast<long>(common))
        return "screen " + std::to_string(first.first - expected.screens.begin()) + " differs";
    if (expected.screens.size() != actual.screens.size()) {
        return std::to_string(expected.screens.size()) + " screens against " + std::to_string(actual.screens.size());
    }
    if (expected.finalState != actual.finalState) return "the final state differs";
    return {};
}

std::vector<std::string> checkSeed(unsigned seed) {
    std::vector<std::string> failures;
    const auto fail = [&](const std::string& what) { failures.push_back(what); };
    const Run plain = playCampaign(seed, false);
    const Run recorded = playCampaign(seed, true);
    for (const std::string& problem : plain.problems) fail(problem);
    if (const std::string d = difference(plain, recorded); !d.empty()) fail("recording changed the game: " + d);
    if (plain.shows != recorded.shows) {
        fail("recording changed the game: " + std::to_string(plain.shows) + " polls and idles against " +
             std::to_string(recorded.shows));
    }

    Problem problem;
    const auto journal = Journal::check(recorded.journal, kVersion, problem);
    if (!journal) {
        fail("the recording does not check: line " + std::to_string(problem.line) + ": " + problem.message);
        return failures;
    }
    if (!journal->complete()) fail("the recording has no end record");
    const auto playGame = [seed](FrontEnd& frontEnd, GameObserver& observer) {
        Console console(frontEnd);
        GameContext game(console, gameCatalogue());
        game.observer = &observer;
        applyStart(game, startFor(seed));
        runProgram(game);
    };
    const Rehearsal rehearsal = rehearseReplay(*journal, playGame);
    if (rehearsal.problem || rehearsal.cutOff) fail("the rehearsal did not go through");

    const Run replayed = replay(*journal, seed);
    for (const std::string& problem : replayed.problems) fail("replay: " + problem);
    if (const std::string d = difference(recorded, replayed); !d.empty()) fail("the replay differs: " + d);

    // The same journal cut off after some line (as a crash leaves it)
    // replays the screens up to there, then runs out. Every fourth seed is
    // enough for that.
    const std::string& text = recorded.journal;
    // Never before the seed: a header alone is no recording.
    const std::size_t seedEnd = text.find('\n', text.find('\n') + 1);
    std::size_t cut = std::max(text.size() * (seed % 7 + 1) / 8, seedEnd);
    cut = text.find('\n', cut);
    if (seed % 4 == 0 && cut != std::string::npos && cut + 1 < text.size()) {
        const auto cutOff = Journal::check(text.substr(0, cut + 1), kVersion, problem);
        if (!cutOff) {
            fail("the cut-off recording does not check: " + problem.message);
        } else {
            const Run part = replay(*cutOff, seed);
            const bool ranOut = part.problems.size() == 1 && part.problems[0].find("before the game does") != std::string::npos;
            if (!ranOut) fail("the cut-off replay did not run out at its end");
            // Its last screen is shown only up to the point where it ran out.
            const bool prefix = part.screens.size() <= replayed.screens.size() &&
                                std::equal(part.screens.begin(), part.screens.end() - 1, replayed.screens.begin());
            if (!prefix) fail("the cut-off replay showed other screens");
            if (rehearseReplay(*cutOff, playGame).cutOff != true) fail("the rehearsal did not find the cut");
        }
    }
    return failures;
}

// Under the sanitizers every campaign runs some twenty times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSeeds = 24;
#else
constexpr long kSeeds = 120;
#endif

TEST(JournalRoundTrip, RecordedCampaignsReplayScreenForScreen) {
    const char* single = std::getenv("DRAVENIX_ROUND_TRIP_SEED");
    const char* countText = std::getenv("DRAVENIX_ROUND_TRIP_SEEDS");
    const unsigned first = single != nullptr ? static_cast<unsigned>(std::atol(single)) : 1u;
    const long count = single != nullptr ? 1 : countText != nullptr ? std::max(1L, std::atol(countText)) : kSeeds;

    std::vector<std::vector<std::string>> failures(static_cast<std::size_t>(count));
    const std::function<std::vector<std::string>(std::uint32_t)> check = checkSeed;
    const std::function<bool(std::uint32_t, std::vector<std::string>&&)> keep =
        [&](std::uint32_t seed, std::vector<std::string>&& found) {
            failures[seed - first] = std::move(found);
            return true;
        };
    // CTest names the count it was told of; otherwise up to six.
    const char* threadsText = std::getenv("DRAVENIX_ROUND_TRIP_THREADS");
    const long threads = threadsText != nullptr ? std::clamp(std::atol(threadsText), 1L, 64L) : autoplay::usableProcessors(6);
    autoplay::sweepSeeds(first, count, threads, check, keep);

    for (long n = 0; n < count; ++n) {
        const unsigned seed = first + static_cast<unsigned>(n);
        for (const std::string& failure : failures[static_cast<std::size_t>(n)])
            ADD_FAILURE() << "seed " << seed << " (DRAVENIX_ROUND_TRIP_SEED=" << seed << "): " << failure;
    }
}

}  // namespace
}  // namespace dravenix::journal
