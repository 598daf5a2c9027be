/*
 * Checks the effects of slamming an enemy sideways and of wasting one. Each test builds a race
 * with RaceRig, places an enemy beside the player or elsewhere, calls one function, and reads back
 * enemy, race, score and messages. A slam that brings armour to 0 also books the enemy as wasted,
 * so its results combine both functions.
 */
#include <gtest/gtest.h>

#include "race/slams.h"
#include "race_rig.h"

namespace dravenix {
namespace {

TEST(SideSlam, DamageByPlayerWeightSpeedStepsAndScore) {
    struct Row {
        int playerCar;  // weights: car 1 is 1, car 8 is 2, car 3 is 3, car 5 is 4
        int enemySpeed;
        int armourAfter;
    };
    // The enemy model (car 6) starts with armour 20.
    const Row rows[] = {
        {1, 2, 17},
        {8, 4, 16},
        {3, 5, 15},
        {5, 6, 14},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.playerCar);
        RaceRig rig(row.playerCar, 6);
        rig.game.race.speed = 8;
        rig.game.race.playerStepsLeft = 8;
        rig.game.race.enemySpeed = row.enemySpeed;
        rig.game.campaign.score = 1000;
        rig.placeEnemy(3, 100, 2);

        // The enemy is pushed one position ahead in its own lane. The player falls to one below
        // the enemy's speed, with steps left cut to match: 8 becomes 3 against speed 4.
        sideSlam(rig.game, 3);

        const EnemyCar& enemy = rig.game.enemies[3];
        EXPECT_EQ(enemy.position, 101);
        EXPECT_EQ(enemy.lane, 2);
        EXPECT_EQ(enemy.armour, row.armourAfter);
        EXPECT_EQ(enemy.alive, 1);
        EXPECT_EQ(rig.game.race.speed, row.enemySpeed - 1);
        EXPECT_EQ(rig.game.race.playerStepsLeft, row.enemySpeed - 1);
        EXPECT_EQ(rig.game.race.armour, rig.game.playerCar().armour);
        EXPECT_EQ(rig.game.campaign.score, 1400);
        EXPECT_EQ(rig.game.race.enemiesLeft, 5);
        EXPECT_EQ(rig.game.race.slamKillPending, 0);
        EXPECT_TRUE(rig.messages().empty());
    }
}

// Position 499 is the last, so the shove by one wraps to 0 instead of reaching 500.
TEST(SideSlam, EnemyAtTheLastPositionIsShovedOverTheStartLine) {
    RaceRig rig;
    rig.game.race.position = 499;
    rig.game.race.enemySpeed = 3;
    rig.placeEnemy(1, 499, 2);
    sideSlam(rig.game, 1);
    EXPECT_EQ(rig.game.enemies[1].position, 0);
}

TEST(SideSlam, SlamThatWastesScoresBothAndHoldsTheRaceOpen) {
    RaceRig rig;  // player weight 3: a slam takes 5, leaving exactly 0
    rig.game.race.enemySpeed = 4;
    rig.game.messages.autoAdvanceTurn = 1;
    // The index is the highest record and the armour equals the damage, so reaching exactly 0 must
    // already count as wasted.
    rig.placeEnemy(7, 100, 2).armour = 5;

    sideSlam(rig.game, 7);

    EXPECT_EQ(rig.game.enemies[7].armour, 0);
    EXPECT_EQ(rig.game.enemies[7].alive, 0);
    EXPECT_EQ(rig.game.race.enemiesLeft, 4);
    // 400 for the slam plus 1000 for the wasted enemy.
    EXPECT_EQ(rig.game.campaign.score, 1400);
    EXPECT_EQ(rig.game.race.slamKillPending, 1);
    EXPECT_EQ(rig.messages(), std::vector<std::string>{"Enemy Vehicle Wasted!"});
    EXPECT_EQ(rig.game.messages.autoAdvanceTurn, 0);
}

// The message and the pending flag come with the slam, so other ways of wasting an enemy do not
// get them from here.
TEST(WasteEnemy, BooksTheEnemyWithoutMessageOrPendingFlag) {
    RaceRig rig;
    rig.game.campaign.score = 250;
    rig.placeEnemy(4, 130, 1);
    wasteEnemy(rig.game, 4);
    EXPECT_EQ(rig.game.enemies[4].alive, 0);
    EXPECT_EQ(rig.game.race.enemiesLeft, 4);
    EXPECT_EQ(rig.game.campaign.score, 1250);
    EXPECT_EQ(rig.game.race.slamKillPending, 0);
    EXPECT_TRUE(rig.messages().empty());
}

}  // namespace
}  // namespace dravenix
