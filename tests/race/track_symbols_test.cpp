/*
 * Checks what applyTrackSymbol does to the race state, the messages and the random source for a
 * given symbol code. The first test is a table: each row loads a PlayerSide into a fresh RaceRig
 * with setSide, applies one code, then reads the state back with sideOf and compares it whole. The
 * lane switch has two tests of its own, because it moves the player, may draw a random number and
 * can hit enemies in the cell it reaches.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "race/track_symbols.h"
#include "race_rig.h"

namespace dravenix {
namespace {

// Everything a symbol may change on the player's side.
struct PlayerSide {
    // Energy and score start away from their limits, so a row built on these defaults shows the
    // full change, such as energy 50 to 56.
    int energy = 50;
    int speed = 5;
    int steps = 2;
    int score = 1000;
    int armour = 10;
    int shields = 0;
    int accuracy = 0;
    int disrupt = 0;
    int guns = 1;
    int missiles = 0;
    // Compares all ten fields, so a symbol that also changes something its row does not mention
    // fails the test.
    friend bool operator==(const PlayerSide&, const PlayerSide&) = default;
    // GoogleTest prints both sides with this when a comparison fails, and the trace line of each
    // row uses it too.
    friend std::ostream& operator<<(std::ostream& out, const PlayerSide& s) {
        return out << "energy " << s.energy << " speed " << s.speed << " steps " << s.steps << " score " << s.score
                   << " armour " << s.armour << " shields " << s.shields << " accuracy " << s.accuracy << " disrupt "
                   << s.disrupt << " guns " << s.guns << " missiles " << s.missiles;
    }
};

// Overwrites every value that sideOf reads, so no starting value of the rig reaches the
// comparison.
void setSide(GameContext& game, const PlayerSide& side) {
    game.race.energy = side.energy;
    game.race.speed = side.speed;
    game.race.playerStepsLeft = side.steps;
    game.campaign.score = side.score;
    game.race.armour = side.armour;
    game.race.shieldTurns = side.shields;
    game.race.accuracyPenalty = side.accuracy;
    game.race.disruptTurns = side.disrupt;
    game.playerGuns() = side.guns;
    game.playerMissiles() = side.missiles;
}

// The values are given by position and must stay in the order PlayerSide declares its fields. All
// are ints, so a swapped pair would still compile.
PlayerSide sideOf(const GameContext& game) {
    return {game.race.energy,       game.race.speed,          game.race.playerStepsLeft, game.campaign.score,
            game.race.armour,       game.race.shieldTurns,    game.race.accuracyPenalty, game.race.disruptTurns,
            game.playerGuns(),      game.playerMissiles()};
}

// Works on a copy, so base stays as it is and calls can be nested to change two fields at once.
PlayerSide with(PlayerSide side, int PlayerSide::*field, int value) {
    side.*field = value;
    return side;
}

TEST(TrackSymbol, EffectAndMessageOfEachCode) {
    struct Row {
        int code;
        // 2: three guns, shields, no launcher; 3: one gun; 4: two guns and a
        // launcher; 6: no shields. Car 1 carries other weapons meanwhile.
        int car;
        PlayerSide before;
        PlayerSide after;
        const char* message;  // nullptr: the code does nothing
    };
    using S = PlayerSide;
    const S base;
    // Energy gains 6 but stops at 90 (88 gives 90) and loses 6 but stops at 0 (4 gives 0); a score
    // of 60 loses 100 and ends at 0. For speed, base has taken 5 - 2 = 3 steps: speed 12 leaves 12
    // - 3 = 9, while speed 1 would leave less than nothing, so 0. A gun symbol fits as many of its
    // guns as the car can take, even if that is fewer than before, and adds 30 energy up to the
    // same 90.
    const Row rows[] = {
        {1, 2, base, with(base, &S::energy, 56), "Energy Up!"},
        {1, 2, with(base, &S::energy, 88), with(base, &S::energy, 90), "Energy Up!"},
        {1, 2, with(base, &S::energy, 90), with(base, &S::energy, 90), "Energy Up!"},
        {2, 2, base, with(base, &S::energy, 44), "Energy Down!"},
        {2, 2, with(base, &S::energy, 4), with(base, &S::energy, 0), "Energy Down!"},
        // Steps already taken at the old speed count against the boost.
        {3, 2, base, with(with(base, &S::speed, 12), &S::steps, 9), "Speed Boost!"},
        {3, 2, with(with(base, &S::speed, 12), &S::steps, 3), with(with(base, &S::speed, 12), &S::steps, 3),
         "Speed Boost!"},
        {4, 2, base, with(with(base, &S::speed, 1), &S::steps, 0), "Speed Down!"},
        {5, 2, base, with(base, &S::score, 1100), "Bonus Points!"},
        {6, 2, base, with(base, &S::score, 900), "Score Reduced!"},
        {6, 2, with(base, &S::score, 60), with(base, &S::score, 0), "Score Reduced!"},
        {7, 2, with(with(base, &S::guns, 3), &S::missiles, 2), with(with(base, &S::guns, 0), &S::energy, 0),
         "All Weapons Deleted!"},
        {8, 2, with(base, &S::guns, 3), with(base, &S::energy, 80), "Single Gun Equipped!"},
        {8, 2, with(base, &S::energy, 70), with(base, &S::energy, 90), "Single Gun Equipped!"},
        {9, 2, base, with(with(base, &S::guns, 2), &S::energy, 80), "Double Gun Equipped!"},
        {9, 2, with(base, &S::guns, 3), with(with(base, &S::guns, 2), &S::energy, 80), "Double Gun Equipped!"},
        {9, 3, base, with(base, &S::energy, 80), "Double Gun Not Available - Single Gun Equipped!"},
        {10, 2, with(base, &S::energy, 0), with(with(base, &S::guns, 3), &S::energy, 30), "Triple Gun Equipped!"},
        {10, 4, base, with(with(base, &S::guns, 2), &S::energy, 80),
         "Triple Gun Not Available - Double Gun Equipped!"},
        {10, 3, with(base, &S::guns, 0), with(base, &S::energy, 80), "Triple Gun Not Available - Single Gun Equipped!"},
        {11, 4, with(base, &S::missiles, 2), with(base, &S::missiles, 3), "Missile Acquired!"},
        {11, 4, with(base, &S::missiles, 3), with(base, &S::missiles, 3), "No Space Remaining for Extra Missile!"},
        // The launcher is asked about before the room.
        {11, 2, with(base, &S::missiles, 3), with(base, &S::missiles, 3), "No Missile Launcher Available!"},
        {11, 2, base, base, "No Missile Launcher Available!"},
        {12, 2, with(base, &S::accuracy, 30), with(base, &S::accuracy, 36), "Accuracy Down!"},
        {13, 2, with(base, &S::shields, 5), with(base, &S::shields, 21), "Shields Activated!"},
        {13, 6, with(base, &S::shields, 5), with(base, &S::shields, 5), "No Shield System Available!"},
        {15, 2, with(base, &S::disrupt, 4), with(base, &S::disrupt, 10), "Info Display Disrupted!"},
        {16, 2, base, with(base, &S::armour, 9), "Spikes!"},
        {16, 2, with(base, &S::armour, 0), with(base, &S::armour, -1), "Spikes!"},
        {16, 2, with(base, &S::shields, 3), with(base, &S::shields, 3), "Spikes!"},
        {0, 2, base, base, nullptr},
        {17, 2, base, base, nullptr},
        {18, 2, base, base, nullptr},
        {-1, 2, base, base, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "code " << row.code << " car " << row.car << ": " << row.before);
        // A new rig for each row keeps the messages and draws of one code out of the next.
        RaceRig rig(row.car);
        setSide(rig.game, row.before);

        applyTrackSymbol(rig.game, row.code);

        EXPECT_EQ(sideOf(rig.game), row.after);
        if (row.message != nullptr) {
            EXPECT_EQ(rig.messages(), std::vector<std::string>{row.message});
            // A symbol with a message must leave this at 0, and a code that does nothing must
            // leave it at 1.
            EXPECT_EQ(rig.game.messages.autoAdvanceTurn, 0);
        } else {
            EXPECT_TRUE(rig.messages().empty());
            EXPECT_EQ(rig.game.messages.autoAdvanceTurn, 1);
        }
        EXPECT_EQ(rig.game.race.lane, 2);
        EXPECT_EQ(rig.console.randomDraws(), 0);
    }
}

TEST(TrackSymbol, LaneSwitchMovesOneLaneDrawingOnlyInTheMiddleLanes) {
    struct Row {
        int lane;
        int draw;  // randomInt(0, 1), or -1 when none is drawn
        int laneAfter;
    };
    // Lanes 0 and 4 have a single neighbour, so the move is fixed and nothing is drawn. In lanes 1
    // to 3 a draw of 0 goes to the lower lane and 1 to the higher: lane 2 with 1 gives 3.
    const Row rows[] = {
        {0, -1, 1}, {4, -1, 3}, {2, 1, 3}, {2, 0, 1}, {1, 0, 0}, {3, 1, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "lane " << row.lane << " draw " << row.draw);
        RaceRig rig;
        rig.game.race.lane = row.lane;
        if (row.draw >= 0) rig.forceRandom(row.draw, 0, 1);
        // The symbol in the lane arrived at does not act in this step.
        rig.game.grid.at(100, row.laneAfter) = code(SymbolKind::EnergyUp);

        applyTrackSymbol(rig.game, code(SymbolKind::LaneSwitch));

        EXPECT_EQ(rig.game.race.lane, row.laneAfter);
        EXPECT_EQ(rig.game.race.position, 100);
        EXPECT_EQ(rig.game.race.energy, 90);
        // The list is exact: an energy symbol acting on arrival would add its own message here.
        EXPECT_EQ(rig.messages(), std::vector<std::string>{"Lane Switched!"});
        EXPECT_EQ(rig.console.randomDraws(), row.draw >= 0 ? 1 : 0);
    }
}

TEST(TrackSymbol, LaneSwitchSlamsEveryEnemyInTheCellArrivedAt) {
    RaceRig rig;  // player weight 3: each slam takes 5
    rig.game.race.lane = 0;
    rig.game.race.speed = 8;
    rig.game.race.playerStepsLeft = 6;
    rig.game.race.enemySpeed = 5;
    // Its armour equals what one slam takes, so it drops to 0 and is wasted, while enemy 5 goes
    // from 15 to 10 and lives.
    rig.placeEnemy(2, 100, 1).armour = 5;
    rig.placeEnemy(5, 100, 1);
    rig.placeEnemy(6, 100, 0);   // the lane left behind
    rig.placeEnemy(7, 101, 1);   // one cell ahead
    rig.placeEnemy(3, 100, 1).alive = 0;

    applyTrackSymbol(rig.game, code(SymbolKind::LaneSwitch));

    EXPECT_EQ(rig.messages(), (std::vector<std::string>{"Lane Switched!", "Enemy Vehicle Wasted!"}));
    EXPECT_EQ(rig.game.enemies[2].alive, 0);
    // A slammed enemy is pushed one cell ahead, whether or not it survives.
    EXPECT_EQ(rig.game.enemies[2].position, 101);
    EXPECT_EQ(rig.game.enemies[2].armour, 0);
    EXPECT_EQ(rig.game.enemies[5].armour, 10);
    EXPECT_EQ(rig.game.enemies[5].position, 101);
    EXPECT_EQ(rig.game.enemies[6].armour, 15);
    EXPECT_EQ(rig.game.enemies[7].armour, 15);
    EXPECT_EQ(rig.game.enemies[3].armour, 15);
    EXPECT_EQ(rig.game.enemies[3].position, 100);
    // 400 for each of the two slams and 1000 for the one kill.
    EXPECT_EQ(rig.game.campaign.score, 400 + 1000 + 400);
    EXPECT_EQ(rig.game.race.enemiesLeft, 4);
    EXPECT_EQ(rig.game.race.slamKillPending, 1);
    // The speed ends one below the enemies' 5, and the steps left come down from 6 to no more than
    // that speed.
    EXPECT_EQ(rig.game.race.speed, 4);
    EXPECT_EQ(rig.game.race.playerStepsLeft, 4);
}

}  // namespace
}  // namespace dravenix
