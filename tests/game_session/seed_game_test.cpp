// A seed is a whole game: the same seed and the same commands give the same
// races however long any screen waited, and different seeds give different
// tracks.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "console/memory_front_end.h"
#include "journal/checkpoints.h"
#include "journal/seeding_front_end.h"
#include "program/command_line.h"
#include "program/game_session.h"

namespace dravenix {
namespace {

// The keys of a short campaign: the title, car 2, auto advance off (so that
// every message waits for Space), the tips and back, the race, then turns
// of steering, shots and spaces through the messages, and Escape.
std::vector<std::string> campaignKeys() {
    std::vector<std::string> keys{"x", "2", "a", "t", "q", "0"};
    for (const char* turn : {"9", "6", "g", "3", "6", "m", "6", "5", "9", "6", "4", "6", "6", "g", "1", "6"}) {
        keys.emplace_back(turn);
        for (int space = 0; space < 6; ++space) keys.emplace_back(" ");
    }
    keys.emplace_back("\x1b");
    return keys;
}

// Every race screen at a command prompt, whole, as the game was shown it,
// playing `keys` with --seed 2718, each key after `waits(k)` empty polls.
std::vector<std::string> raceScreens(const std::function<int(std::size_t)>& waits) {
    CommandLine line;
    line.seed = 2718;
    GameSession session;
    std::string problem;
    EXPECT_TRUE(session.prepare(line, problem)) << problem;
    MemoryFrontEnd frontEnd(99);
    frontEnd.setEmptyPollLimit(1000);
    const std::vector<std::string> keys = campaignKeys();
    std::size_t next = 0;
    int waited = 0;
    std::vector<std::string> screens;
    frontEnd.setKeySource([&] {
        const ScreenBuffer& shown = frontEnd.shown();
        if (waited == 0 && shown.rowText(25).rfind("ENTER COMMAND >", 0) == 0) {
            std::string cells;
            for (int row = 1; row <= kScreenRows; ++row)
                for (int column = 1; column <= kScreenColumns; ++column) {
                    const Cell& cell = shown.cell(row, column);
                    cells += static_cast<char>(cell.glyph);
                    cells += static_cast<char>('a' + cell.foreground * 16 + cell.background);
                }
            screens.push_back(cells);
        }
        // Then out by whatever way the game stands: past messages and a
        // race's end, no retry, Escape.
        if (next >= keys.size()) {
            static const std::string kWayOut[] = {" ", "\b", "n", "\x1b"};
            return kWayOut[next++ % 4];
        }
        if (waited < waits(next)) {
            ++waited;
            return std::string();
        }
        waited = 0;
        return keys[next++];
    });
    std::string note;
    EXPECT_EQ(session.play(frontEnd, note), 0);
    EXPECT_GE(next, keys.size()) << "the game ended before the last key";
    return screens;
}

TEST(SeedIsAGame, TheSameSeedAndCommandsGiveTheSameRacesWhateverTheWaits) {
    const std::vector<std::string> hasty = raceScreens([](std::size_t) { return 0; });
    ASSERT_GE(hasty.size(), 10u) << "the race did not get far enough to tell";
    // Waits at the title, the car selection, the tips, the messages' "Press
    // Spacebar", of lengths that differ key by key.
    const std::vector<std::string> patient = raceScreens([](std::size_t key) { return static_cast<int>(key * 7 % 23); });
    const std::vector<std::string> slowStart = raceScreens([](std::size_t key) { return key < 6 ? 400 : 1; });
    EXPECT_EQ(patient, hasty);
    EXPECT_EQ(slowStart, hasty);
}

// The first race's state (its track, enemies and all) for a seed, as the
// game stands at the first command prompt.
std::uint32_t firstRace(std::uint32_t seed) {
    struct Stop {};
    struct AtFirstPrompt : GameObserver {
        std::uint32_t digest = 0;
        void commandPrompt(const GameContext& game) override {
            digest = journal::raceDigest(game);
            throw Stop{};
        }
        void raceEnded(const GameContext&, RaceEndKind) override {}
        void gameEnded(const GameContext&) override {}
    } observer;
    MemoryFrontEnd inputs;
    inputs.typeKeys("x0");
    journal::SeedingFrontEnd seeded(inputs, seed, nullptr);
    Console console(seeded);
    GameContext game(console, gameCatalogue());
    game.observer = &observer;
    try {
        runProgram(game);
    } catch (const Stop&) {
    }
    return observer.digest;
}

TEST(SeedIsAGame, DifferentSeedsGiveDifferentFirstTracks) {
    std::vector<std::uint32_t> races;
    for (std::uint32_t seed = 0; seed < 100; ++seed) races.push_back(firstRace(seed * 2654435761u + 12345u));
    EXPECT_EQ(firstRace(12345u), races[0]) << "a seed gives the same race every time";
    int alike = 0;
    for (std::size_t a = 0; a < races.size(); ++a)
        for (std::size_t b = a + 1; b < races.size(); ++b) alike += races[a] == races[b] ? 1 : 0;
    // Of 4950 pairs, nearly none alike.
    EXPECT_LE(alike, 5);
    EXPECT_EQ(std::set<std::uint32_t>(races.begin(), races.end()).size() >= 95, true);
}

}  // namespace
}  // namespace dravenix
