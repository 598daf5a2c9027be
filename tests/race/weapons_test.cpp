#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/weapons.h"
#include "race_rig.h"

namespace dravenix {
namespace {

// Car 1 (attack 3, up to three guns) against the Steel Bolts' car (armour 20).
struct ArmedRig : RaceRig {
    explicit ArmedRig(int guns) : RaceRig(1, 6) {
        game.playerGuns() = guns;
        game.race.targetEnemy = 3;
        game.race.hitChance = 50;
        placeEnemy(3, 104, 2);
    }
};

TEST(FireGuns, VolleyMessageScoreDamageAndEnergyByHits) {
    struct Row {
        int guns;
        std::vector<int> rolls;  // randomInt(1, 100) per firing gun; at most 50 hits
        int hits;
        const char* message;
    };
    const Row rows[] = {
        {1, {51}, 0, "Firing Guns... MISSED!"},
        {1, {50}, 1, "Firing Guns... DIRECT HIT!"},
        {2, {1, 100}, 1, "Firing Guns... ONE HIT!"},
        {3, {99, 7, 51}, 1, "Firing Guns... ONE HIT!"},
        {2, {50, 1}, 2, "Firing Guns... TWO HITS!"},
        {3, {10, 60, 20}, 2, "Firing Guns... TWO HITS!"},
        {3, {1, 2, 3}, 3, "Firing Guns... THREE HITS!"},
        {3, {90, 80, 70}, 0, "Firing Guns... MISSED!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        ArmedRig rig(row.guns);
        rig.game.campaign.score = 200;
        for (int roll : row.rolls) rig.forceRandom(roll, 1, 100);

        fireGuns(rig.game);

        EXPECT_EQ(rig.messages(), (std::vector<std::string>{row.message, "Press Spacebar..."}));
        EXPECT_EQ(rig.game.messages.autoAdvanceTurn, 0);
        EXPECT_EQ(rig.game.campaign.score, 200 + 50 * row.hits);
        EXPECT_EQ(rig.game.enemies[3].armour, 20 - 3 * row.hits);
        EXPECT_EQ(rig.game.enemies[3].alive, 1);
        EXPECT_EQ(rig.game.race.energy, 90 - 3 * row.guns);
        EXPECT_EQ(rig.game.race.canFire, 0);
        EXPECT_EQ(rig.console.scriptedRandomLeft(), 0U);
    }
}

TEST(FireGuns, GunsFallSilentOnceEnergyRunsOut) {
    ArmedRig rig(2);
    rig.game.race.energy = 2;
    rig.forceRandom(1, 1, 100);
    fireGuns(rig.game);
    EXPECT_EQ(rig.game.race.energy, 0);
    EXPECT_EQ(rig.console.randomDraws(), 1);
    EXPECT_EQ(rig.game.enemies[3].armour, 17);
    // One hit from a pair of guns is not a direct hit.
    EXPECT_EQ(rig.messages().front(), "Firing Guns... ONE HIT!");
}

TEST(FireGuns, ZeroHitChanceAlwaysMissesButCostsEnergy) {
    ArmedRig rig(3);
    rig.game.race.hitChance = 0;
    rig.console.scriptRandom({0.0, 0.0, 0.0});  // the lowest roll of all, 1
    fireGuns(rig.game);
    EXPECT_EQ(rig.messages().front(), "Firing Guns... MISSED!");
    EXPECT_EQ(rig.game.race.energy, 81);
    EXPECT_EQ(rig.game.enemies[3].armour, 20);
    EXPECT_EQ(rig.console.randomDraws(), 3);
}

TEST(FireGuns, VolleyThatWastesTheTargetKeepsFiringAndScoring) {
    ArmedRig rig(3);
    rig.placeEnemy(1, 102, 2);  // in front as well, but not the target
    rig.game.enemies[3].armour = 3;
    for (int roll : {5, 5, 5}) rig.forceRandom(roll, 1, 100);

    fireGuns(rig.game);

    EXPECT_EQ(rig.messages(), (std::vector<std::string>{"Firing Guns... THREE HITS!", "Enemy Vehicle Wasted!",
                                                        "Press Spacebar..."}));
    EXPECT_EQ(rig.game.enemies[3].armour, -6);
    EXPECT_EQ(rig.game.enemies[3].alive, 0);
    EXPECT_EQ(rig.game.enemies[1].armour, 20);
    EXPECT_EQ(rig.game.enemies[1].alive, 1);
    EXPECT_EQ(rig.game.race.enemiesLeft, 3);
    EXPECT_EQ(rig.game.campaign.score, 150 + 1000);
    // Only slams hold the race open; a shot's messages are shown anyway.
    EXPECT_EQ(rig.game.race.slamKillPending, 0);
}

TEST(FireMissile, InstaKillsWhateverTheChanceOrEnergy) {
    ArmedRig rig(0);
    rig.game.playerMissiles() = 2;
    rig.game.race.hitChance = 0;
    rig.game.race.energy = 0;
    rig.game.campaign.score = 40;

    fireMissile(rig.game);

    EXPECT_EQ(rig.messages(), (std::vector<std::string>{"Firing Missile... INSTA-KILL!", "Press Spacebar..."}));
    EXPECT_EQ(rig.game.messages.autoAdvanceTurn, 0);
    EXPECT_EQ(rig.game.playerMissiles(), 1);
    EXPECT_EQ(rig.game.enemies[3].armour, 0);
    EXPECT_EQ(rig.game.enemies[3].alive, 0);
    EXPECT_EQ(rig.game.race.enemiesLeft, 3);
    EXPECT_EQ(rig.game.campaign.score, 1040);
    EXPECT_EQ(rig.game.race.canFire, 0);
    EXPECT_EQ(rig.game.race.energy, 0);
    EXPECT_EQ(rig.console.randomDraws(), 0);
}

}  // namespace
}  // namespace dravenix
