/*
 * Checks the state a race starts from: the gang's positions, the player's reset values, the
 * message setting and the order of the random draws. Each test puts values into the campaign, and
 * often leftovers into the race, then runs setUpRace and compares the result. Scores and weapons
 * belong to the campaign and must survive the setup, whereas race state, enemies, messages and the
 * track grid are rebuilt.
 */
#include <gtest/gtest.h>

#include <array>

#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "race/message_queue.h"
#include "race/race_setup.h"

namespace dravenix {
namespace {

struct SetUpRace : ::testing::Test {
    // A fixed seed keeps the unscripted lanes and tracks the same from run to run.
    MemoryConsole console{11};
    GameContext game{console, gameCatalogue()};

    void start(int track, int car = 1) {
        game.campaign.currentTrack = track;
        game.campaign.selectedCar = car;
        setUpRace(game);
    }
};

// Enemy i starts at firstPosition + step * (i - 1). On track 1 that puts the four enemies at 8,
// 22, 36 and 50.
struct TrackStart {
    int track;
    int enemyCount;
    int firstPosition;
    int step;
    int enemyCar;
    int enemyArmour;
};

// The gang grows by one per track from 4 up to 7, reached on track 4. The first position is 8 +
// track / 2 rounded down, and the step is 6 more: track 5 gives 10 and 16.
constexpr std::array<TrackStart, 14> kTrackStarts = {{
    // track count first step car armour
    {1, 4, 8, 14, 4, 10},
    {2, 5, 9, 15, 5, 15},
    {3, 6, 9, 15, 6, 20},
    {4, 7, 10, 16, 7, 10},
    {5, 7, 10, 16, 8, 20},
    {6, 7, 11, 17, 4, 10},
    {7, 7, 11, 17, 5, 15},
    {8, 7, 12, 18, 7, 10},
    {9, 7, 12, 18, 6, 20},
    {10, 7, 13, 19, 8, 20},
    {11, 7, 13, 19, 5, 15},
    {12, 7, 14, 20, 6, 20},
    {13, 7, 14, 20, 4, 10},
    {14, 7, 15, 21, 7, 10},
}};

TEST_F(SetUpRace, GangLinesUpAheadOfTheStartOnEveryTrack) {
    for (const TrackStart& row : kTrackStarts) {
        SCOPED_TRACE(row.track);
        // A wasted gang from the previous race must not stay wasted.
        for (EnemyCar& enemy : game.enemies) enemy = EnemyCar{400, 1, 2, 0, 0};
        start(row.track);
        EXPECT_EQ(game.race.enemyCount, row.enemyCount);
        EXPECT_EQ(game.race.enemiesLeft, row.enemyCount);
        EXPECT_EQ(game.race.enemyCar, row.enemyCar);
        EXPECT_EQ(game.race.enemySpeed, 1);
        // All records get a position, lane and armour, also those beyond the gang. On track 1
        // record 5 stands at 8 + 14 * 4 = 64, and only its alive value of 0 keeps it out of the
        // race.
        for (int i = 1; i <= kEnemyRecords; ++i) {
            SCOPED_TRACE(i);
            const EnemyCar& enemy = game.enemies[i];
            EXPECT_EQ(enemy.position, row.firstPosition + row.step * (i - 1));
            EXPECT_EQ(enemy.alive, i <= row.enemyCount ? 1 : 0);
            EXPECT_EQ(enemy.armour, row.enemyArmour);
            EXPECT_EQ(enemy.laneDrift, 0);
            EXPECT_GE(enemy.lane, 0);
            EXPECT_LE(enemy.lane, 4);
        }
    }
}

TEST_F(SetUpRace, PlayerStartsAfreshWhateverThePreviousRaceLeft) {
    game.campaign.score = 4321;
    game.campaign.gunsInstalled[3] = 0;
    game.campaign.missilesLoaded[3] = 2;
    // The reference stays valid through start, since setUpRace fills the same object that game
    // holds.
    RaceState& race = game.race;
    // What a previous race on track 9 may have left behind.
    race.track = 9;
    race.armour = 1;
    race.speed = 12;
    race.energy = 5;
    race.lap = 3;
    race.position = 321;
    race.lane = 4;
    race.shieldTurns = 9;
    race.playerStepsLeft = 2;
    race.enemyStepsLeft = 3;
    race.accuracyPenalty = 4;
    race.disruptTurns = 5;
    race.canFire = 0;
    race.slamKillPending = 1;
    race.enemySpeed = 6;
    postMessage(game.messages, "left over", 1);
    // Positions 1 to 6 never receive a symbol, so no newly placed one can hide a missing clear at
    // position 3.
    game.grid.at(3, 1) = code(SymbolKind::Spikes);

    start(2, 3);

    EXPECT_EQ(race.scoreAtStart, 4321);
    EXPECT_EQ(race.track, 2);
    EXPECT_EQ(race.armour, 20);  // the Tevo's full armour
    EXPECT_EQ(race.speed, 1);
    EXPECT_EQ(race.energy, 90);
    EXPECT_EQ(race.lap, 1);
    EXPECT_EQ(race.position, 0);
    EXPECT_EQ(race.lane, 2);
    EXPECT_EQ(race.shieldTurns, 0);
    EXPECT_EQ(race.playerStepsLeft, 0);
    EXPECT_EQ(race.enemyStepsLeft, 0);
    EXPECT_EQ(race.accuracyPenalty, 0);
    EXPECT_EQ(race.disruptTurns, 0);
    EXPECT_EQ(race.canFire, 1);
    EXPECT_EQ(race.slamKillPending, 0);
    EXPECT_EQ(race.enemySpeed, 1);
    EXPECT_TRUE(game.messages.messages.empty());
    EXPECT_EQ(game.grid.at(3, 1), 0) << "the old track was not cleared";
    // The car's weapons carry over from the campaign untouched.
    EXPECT_EQ(game.campaign.gunsInstalled[3], 0);
    EXPECT_EQ(game.campaign.missilesLoaded[3], 2);
}

TEST_F(SetUpRace, AutoAdvanceTurnFollowsTheCampaignSetting) {
    struct Case {
        int autoAdvance;
        int leftOver;
        int expected;
    };
    // Only a setting of 1 turns the flag on; 2 gives 0. Each leftover is the opposite of the
    // expected value, so a setup that left the flag alone would fail.
    for (const Case& c : {Case{1, 0, 1}, Case{0, 1, 0}, Case{2, 1, 0}}) {
        SCOPED_TRACE(c.autoAdvance);
        game.campaign.autoAdvance = c.autoAdvance;
        game.messages.autoAdvanceTurn = c.leftOver;
        start(1);
        EXPECT_EQ(game.messages.autoAdvanceTurn, c.expected);
    }
}

TEST_F(SetUpRace, EnemyLanesAreDrawnBeforeTheTrack) {
    const std::array<int, 7> lanes = {4, 0, 3, 1, 2, 4, 0};
    // Seven lanes are scripted although track 1 has four enemies, because each record draws one.
    // If the track were drawn first, it would use up these values as spacing draws.
    for (int lane : lanes) console.scriptRandom({MemoryConsole::unitFor(lane, 0, 4)});
    // The next draws are lane 0's first spacing draw (a hit on track 1's
    // spacing of 100), then a kind and roll that place a speed boost.
    console.scriptRandom({MemoryConsole::unitFor(1, 1, 100), MemoryConsole::unitFor(3, 1, 16),
                          MemoryConsole::unitFor(1, 1, 100)});
    start(1);
    for (int i = 1; i <= kEnemyRecords; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(game.enemies[i].lane, lanes[static_cast<std::size_t>(i - 1)]);
    }
    // Position 7 is the first cell of a lane that draws, so the scripted hit lands there.
    EXPECT_EQ(game.grid.at(7, 0), code(SymbolKind::SpeedBoost));
    EXPECT_EQ(game.grid.at(0, 0), code(SymbolKind::StartLine));
}

}  // namespace
}  // namespace dravenix
