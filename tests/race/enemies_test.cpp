/*
 * Checks three enemy rules by calling each one directly on a hand-set race: the speed ramp at the
 * start of a turn, the lane drift of damaged cars and the fire at the end of a turn. The rules
 * share the race state and the enemies array, and the console's count of random draws shows when a
 * drift direction was left to chance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "race/enemies.h"
#include "race_rig.h"

namespace dravenix {
namespace {

// A fresh race starts at enemy speed 1, so five ramps reach 6 and the sixth call must leave it
// there.
TEST(EnemySpeed, RampsByOnePerTurnUpToSix) {
    RaceState race;
    std::vector<int> speeds;
    for (int turn = 1; turn <= 6; ++turn) {
        rampEnemySpeed(race);
        speeds.push_back(race.enemySpeed);
    }
    EXPECT_EQ(speeds, (std::vector<int>{2, 3, 4, 5, 6, 6}));
}

TEST(EnemyDrift, UndamagedEnemyKeepsItsLaneAndDrawsNothing) {
    RaceRig rig;
    for (int lane = 0; lane < kLaneCount; ++lane) {
        SCOPED_TRACE(lane);
        // Placing the enemy again restores full armour and clears the drift, so no lane inherits
        // anything from the one before.
        rig.placeEnemy(1, 120, lane);
        for (int turn = 0; turn < 3; ++turn) driftEnemyLane(rig.game, 1);
        EXPECT_EQ(rig.game.enemies[1].lane, lane);
        EXPECT_EQ(rig.game.enemies[1].laneDrift, 0);
    }
    EXPECT_EQ(rig.console.randomDraws(), 0);
}

// A drift of 1 leads towards lane 0 and 2 towards lane 4. On an edge lane only one direction is
// possible and nothing is drawn; in the lanes between, one draw picks it. A car that arrives at an
// edge has its drift reversed in the same call, so from lane 1 a draw of 1 gives lane 0 with drift
// 2.
TEST(EnemyDrift, DamagedEnemyStartsDriftingAndMovesInTheSameCall) {
    struct Row {
        int lane;
        int draw;  // randomInt(1, 2), or 0 when none is drawn
        int laneAfter;
        int driftAfter;
    };
    const Row rows[] = {
        {0, 0, 1, 2},
        {4, 0, 3, 1},
        {2, 1, 1, 1},
        {2, 2, 3, 2},
        {1, 1, 0, 2},  // reaches the top edge and turns at once
        {3, 2, 4, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "lane " << row.lane << " draw " << row.draw);
        RaceRig rig;
        // One point below full armour is enough to count as damaged.
        rig.placeEnemy(2, 120, row.lane).armour -= 1;
        if (row.draw != 0) rig.forceRandom(row.draw, 1, 2);
        driftEnemyLane(rig.game, 2);
        EXPECT_EQ(rig.game.enemies[2].lane, row.laneAfter);
        EXPECT_EQ(rig.game.enemies[2].laneDrift, row.driftAfter);
        EXPECT_EQ(rig.console.randomDraws(), row.draw != 0 ? 1 : 0);
    }
}

TEST(EnemyDrift, WeavesFromEdgeToEdgeForever) {
    RaceRig rig;
    rig.placeEnemy(1, 120, 0).armour = 1;
    std::vector<int> lanes;
    for (int turn = 0; turn < 10; ++turn) {
        driftEnemyLane(rig.game, 1);
        lanes.push_back(rig.game.enemies[1].lane);
    }
    // Starting on an edge fixes the direction, and each later turn-round is forced too, so the
    // whole weave needs no draw.
    EXPECT_EQ(lanes, (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 0, 1, 2}));
    EXPECT_EQ(rig.console.randomDraws(), 0);
}

// The distance behind is measured round the 500-cell track: a player at 1 and an enemy at 499 are
// 1 - 499 + 500 = 2 cells apart, which is in range. A player at 498 with an enemy at 0 has it two
// cells ahead, so it cannot hit.
TEST(EnemyFire, HitsOnlyFromOneToThreeCellsBehindWithinOneLane) {
    struct Row {
        const char* name;
        int playerPosition;
        int playerLane;
        int enemyPosition;
        int enemyLane;
        int shieldTurns;
        int alive;
        int damage;
    };
    // The enemies' car attacks for 2 (the player's for 1).
    const Row rows[] = {
        {"one behind, next lane", 100, 2, 99, 3, 0, 1, 2},
        {"two behind, same lane", 100, 2, 98, 2, 0, 1, 2},
        {"three behind, lane above", 100, 2, 97, 1, 0, 1, 2},
        {"four behind", 100, 2, 96, 2, 0, 1, 0},
        {"level", 100, 2, 100, 2, 0, 1, 0},
        {"one ahead", 100, 2, 101, 2, 0, 1, 0},
        {"two lanes away", 100, 2, 99, 0, 0, 1, 0},
        {"behind across the start line", 1, 2, 499, 2, 0, 1, 2},
        {"three behind across the start line", 0, 4, 497, 3, 0, 1, 2},
        {"ahead across the start line", 498, 2, 0, 2, 0, 1, 0},
        {"shields up", 100, 2, 99, 2, 1, 1, 0},
        {"wasted enemy", 100, 2, 99, 2, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RaceRig rig;
        rig.game.race.position = row.playerPosition;
        rig.game.race.lane = row.playerLane;
        rig.game.race.shieldTurns = row.shieldTurns;
        rig.placeEnemy(5, row.enemyPosition, row.enemyLane).alive = row.alive;
        enemyFire(rig.game);
        EXPECT_EQ(rig.game.race.armour, 20 - row.damage);
        EXPECT_TRUE(rig.messages().empty());
    }
}

TEST(EnemyFire, EveryEnemyInTheZoneHits) {
    RaceRig rig;
    rig.game.race.armour = 5;
    rig.placeEnemy(1, 99, 1);
    rig.placeEnemy(4, 98, 2);
    rig.placeEnemy(7, 97, 3);
    rig.placeEnemy(2, 99, 4);  // two lanes away
    enemyFire(rig.game);
    // Three hits of 2 take armour from 5 to -1: the value is not held at 0. A hit from the enemy
    // in lane 4 would have made it -3.
    EXPECT_EQ(rig.game.race.armour, -1);
}

}  // namespace
}  // namespace dravenix
