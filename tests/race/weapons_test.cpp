#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/weapons.h"
#include "race_rig.h"

namespace dravenix {
namespace {

// The Rako (car 2: attack 2, up to three guns) against the Steel Bolts'
// Brodix (armour 20, attack 1), aiming at the last of the seven records with
// another enemy in front as well.
struct ArmedRig : RaceRig {
    explicit ArmedRig(int guns, int playerCar = 2) : RaceRig(playerCar, 6) {
        game.playerGuns() = guns;
        game.race.targetEnemy = 7;
        game.race.hitChance = 50;
        placeEnemy(7, 104, 2);
        placeEnemy(1, 102, 2);
    }
};

TEST(FireGuns, VolleyMessageScoreDamageAndEnergyByHits) {
    struct Row {
        int guns;
        int hitChance;
        std::vector<int> rolls;  // randomInt(1, 100) per firing gun
        int hits;
        const char* message;
    };
    // A roll hits when it is at most the hit chance; the rolls sit on both
    // sides of it and at the ends of the range.
    const Row rows[] = {
        {1, 50, {51}, 0, "Firing Guns... MISSED!"},
        {1, 50, {50}, 1, "Firing Guns... DIRECT HIT!"},
        {2, 50, {1, 100}, 1, "Firing Guns... ONE HIT!"},
        {3, 50, {99, 7, 51}, 1, "Firing Guns... ONE HIT!"},
        {2, 50, {50, 1}, 2, "Firing Guns... TWO HITS!"},
        {3, 50, {10, 60, 20}, 2, "Firing Guns... TWO HITS!"},
        {3, 50, {1, 2, 3}, 3, "Firing Guns... THREE HITS!"},
        {3, 50, {90, 80, 70}, 0, "Firing Guns... MISSED!"},
        {2, 95, {95, 96}, 1, "Firing Guns... ONE HIT!"},
        {3, 95, {100, 95, 94}, 2, "Firing Guns... TWO HITS!"},
        {2, 5, {5, 6}, 1, "Firing Guns... ONE HIT!"},
        {1, 5, {6}, 0, "Firing Guns... MISSED!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.message << " at " << row.hitChance << "%");
        ArmedRig rig(row.guns);
        rig.game.race.hitChance = row.hitChance;
        rig.game.campaign.score = 200;
        for (int roll : row.rolls) rig.forceRandom(roll, 1, 100);

        fireGuns(rig.game);

        EXPECT_EQ(rig.messages(), (std::vector<std::string>{row.message, "Press Spacebar..."}));
        EXPECT_EQ(rig.game.messages.autoAdvanceTurn, 0);
        EXPECT_EQ(rig.game.campaign.score, 200 + 50 * row.hits);
        EXPECT_EQ(rig.game.enemies[7].armour, 20 - 2 * row.hits);
        EXPECT_EQ(rig.game.enemies[7].alive, 1);
        EXPECT_EQ(rig.game.enemies[1].armour, 20);
        EXPECT_EQ(rig.game.race.energy, 90 - 2 * row.guns);
        EXPECT_EQ(rig.game.race.canFire, 0);
        EXPECT_EQ(rig.console.scriptedRandomLeft(), 0U);
    }
}

TEST(FireGuns, TargetLeftAtExactlyZeroIsWasted) {
    struct Row {
        int armour;
        bool wasted;
    };
    for (const Row& row : {Row{4, true}, Row{5, false}}) {
        SCOPED_TRACE(row.armour);
        ArmedRig rig(2);
        rig.game.enemies[7].armour = row.armour;
        for (int roll : {1, 50}) rig.forceRandom(roll, 1, 100);

        fireGuns(rig.game);

        EXPECT_EQ(rig.game.enemies[7].armour, row.armour - 4);
        EXPECT_EQ(rig.game.enemies[7].alive, row.wasted ? 0 : 1);
        EXPECT_EQ(rig.game.race.enemiesLeft, row.wasted ? 4 : 5);
        EXPECT_EQ(rig.messages().size(), row.wasted ? 3U : 2U);
    }
}

TEST(FireGuns, GunsFallSilentOnceEnergyRunsOut) {
    ArmedRig rig(2, 1);  // car 1's attack 3 costs more than the 2 left
    rig.game.race.energy = 2;
    rig.forceRandom(1, 1, 100);
    fireGuns(rig.game);
    EXPECT_EQ(rig.game.race.energy, 0);
    EXPECT_EQ(rig.console.randomDraws(), 1);
    EXPECT_EQ(rig.game.enemies[7].armour, 17);
    // One hit from a pair of guns is not a direct hit.
    EXPECT_EQ(rig.messages().front(), "Firing Guns... ONE HIT!");
}

TEST(FireGuns, ZeroHitChanceAlwaysMissesButCostsEnergy) {
    ArmedRig rig(3);
    rig.game.race.hitChance = 0;
    rig.console.scriptRandom({0.0, 0.0, 0.0});  // the lowest roll of all, 1
    fireGuns(rig.game);
    EXPECT_EQ(rig.messages().front(), "Firing Guns... MISSED!");
    EXPECT_EQ(rig.game.race.energy, 84);
    EXPECT_EQ(rig.game.enemies[7].armour, 20);
    EXPECT_EQ(rig.console.randomDraws(), 3);
}

TEST(FireGuns, VolleyThatWastesTheTargetKeepsFiringAndScoring) {
    ArmedRig rig(3);
    rig.game.enemies[7].armour = 3;
    for (int roll : {5, 5, 5}) rig.forceRandom(roll, 1, 100);

    fireGuns(rig.game);

    EXPECT_EQ(rig.messages(), (std::vector<std::string>{"Firing Guns... THREE HITS!", "Enemy Vehicle Wasted!",
                                                        "Press Spacebar..."}));
    EXPECT_EQ(rig.game.enemies[7].armour, -3);
    EXPECT_EQ(rig.game.enemies[7].alive, 0);
    EXPECT_EQ(rig.game.enemies[1].armour, 20);
    EXPECT_EQ(rig.game.enemies[1].alive, 1);
    EXPECT_EQ(rig.game.race.enemiesLeft, 4);
    EXPECT_EQ(rig.game.campaign.score, 150 + 1000);
    // Only slams hold the race open; a shot's messages are shown anyway.
    EXPECT_EQ(rig.game.race.slamKillPending, 0);
}

TEST(FireMissile, InstaKillsWhateverTheChanceOrEnergy) {
    ArmedRig rig(0, 4);  // the Varek has a launcher
    rig.game.playerMissiles() = 2;
    rig.game.race.hitChance = 0;
    rig.game.race.energy = 0;
    rig.game.campaign.score = 40;

    fireMissile(rig.game);

    EXPECT_EQ(rig.messages(), (std::vector<std::string>{"Firing Missile... INSTA-KILL!", "Press Spacebar..."}));
    EXPECT_EQ(rig.game.messages.autoAdvanceTurn, 0);
    EXPECT_EQ(rig.game.playerMissiles(), 1);
    EXPECT_EQ(rig.game.enemies[7].armour, 0);
    EXPECT_EQ(rig.game.enemies[7].alive, 0);
    EXPECT_EQ(rig.game.enemies[1].alive, 1);
    EXPECT_EQ(rig.game.race.enemiesLeft, 4);
    EXPECT_EQ(rig.game.campaign.score, 1040);
    EXPECT_EQ(rig.game.race.canFire, 0);
    EXPECT_EQ(rig.game.race.energy, 0);
    EXPECT_EQ(rig.console.randomDraws(), 0);
}

}  // namespace
}  // namespace dravenix
