/*
 * Checks how a turn's movement plays out. startTurnMovement ramps the enemies' speed, drifts their
 * lanes, settles side slams and hands out steps; each runSubStep then spends at most one step per
 * side, handles rams and the symbol entered, and posts a message. The sub-step that uses up the
 * last steps also runs the end-of-turn rules. The step counters in the race state carry the turn
 * from call to call, so a test can play a whole turn through playTurn or set the counters itself
 * and run a single sub-step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/movement.h"
#include "race_rig.h"

namespace dravenix {
namespace {

const std::string kMoving = "Moving cars... Press Spacebar to Advance...";
const std::string kComplete = "Movement Complete! Press Spacebar to Advance...";

// How a whole turn played out, sub-step by sub-step, with one enemy to watch.
struct TurnLog {
    // Sub-steps counted by whose position changed; one in which neither the player nor the watched
    // enemy moved is counted nowhere.
    int both = 0;
    int playerAlone = 0;
    int enemiesAlone = 0;
    std::vector<std::string> messages;
    std::vector<int> autoAdvance;  // autoAdvanceTurn after each sub-step
};

// Plays one turn to its end. The watched enemy stands for its whole side, so it should be alive
// when the log's counts matter.
TurnLog playTurn(RaceRig& rig, int watchedEnemy) {
    TurnLog log;
    startTurnMovement(rig.game);
    // The bound only keeps a turn that fails to end from hanging the test; the fastest turn played
    // here takes 12 sub-steps.
    for (int pass = 0; pass < 40; ++pass) {
        const int player = rig.game.race.position;
        const int enemy = rig.game.enemies[watchedEnemy].position;
        runSubStep(rig.game);
        // Compared for change, not for growth, because a car crossing the start line goes from 499
        // to 0.
        const bool playerMoved = rig.game.race.position != player;
        const bool enemyMoved = rig.game.enemies[watchedEnemy].position != enemy;
        if (playerMoved && enemyMoved) ++log.both;
        if (playerMoved && !enemyMoved) ++log.playerAlone;
        if (!playerMoved && enemyMoved) ++log.enemiesAlone;
        for (const std::string& text : rig.game.messages.messages) log.messages.push_back(text);
        // A sub-step with no steps left posts nothing, and that silence marks the end of the turn.
        if (rig.game.messages.messages.empty()) break;
        log.autoAdvance.push_back(rig.game.messages.autoAdvanceTurn);
        // Does here what showing the messages does in a game: the queue is emptied and automatic
        // advance restored. Otherwise the next sub-step would log old texts again.
        rig.game.messages.messages.clear();
        rig.game.messages.autoAdvanceTurn = 1;
    }
    return log;
}

// Needs at least one sub-step: 0 would turn subSteps - 1 into a huge unsigned count.
std::vector<std::string> movingThenComplete(int subSteps) {
    std::vector<std::string> texts(static_cast<std::size_t>(subSteps - 1), kMoving);
    texts.push_back(kComplete);
    return texts;
}

TEST(TurnMovement, SubStepsMoveBothSidesThenWhoeverHasStepsLeft) {
    struct Row {
        int speed;
        int enemySpeedBefore;  // ramped by one at the start of the turn
        int both;
        int playerAlone;
        int enemiesAlone;
    };
    // The ramp comes first, so 5 before the turn means 6 enemy steps. Speed 8 then gives 6 shared
    // sub-steps and 2 for the player alone, and speed 3 gives 3 shared and 3 for the enemies. In
    // the last row the enemies are already at their top speed of 6 and stay there.
    const Row rows[] = {
        {8, 5, 6, 2, 0},
        {3, 5, 3, 0, 3},
        {1, 1, 1, 0, 1},
        {6, 6, 6, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "speed " << row.speed << " enemy speed " << row.enemySpeedBefore);
        RaceRig rig;
        rig.game.race.speed = row.speed;
        rig.game.race.enemySpeed = row.enemySpeedBefore;
        // 200 cells from the player, so no slam or ram disturbs the step counts.
        rig.placeEnemy(1, 300, 0);

        const TurnLog log = playTurn(rig, 1);

        EXPECT_EQ(log.both, row.both);
        EXPECT_EQ(log.playerAlone, row.playerAlone);
        EXPECT_EQ(log.enemiesAlone, row.enemiesAlone);
        const int subSteps = row.both + row.playerAlone + row.enemiesAlone;
        EXPECT_EQ(log.messages, movingThenComplete(subSteps));
        // Only the closing message holds the showing for the space bar.
        std::vector<int> expectedAdvance(static_cast<std::size_t>(subSteps - 1), 1);
        expectedAdvance.push_back(0);
        EXPECT_EQ(log.autoAdvance, expectedAdvance);
        EXPECT_EQ(rig.game.race.position, 100 + row.speed);
        EXPECT_EQ(rig.game.race.playerStepsLeft, 0);
        EXPECT_EQ(rig.game.race.enemyStepsLeft, 0);
    }
}

// Enemies drift before slams are judged, so what counts is where they end up. A level enemy in the
// player's new lane is slammed, and so is one that swapped lanes with the player, although the two
// finish side by side. Only laneAtCommand, the lane before steering, reveals that swap.
TEST(TurnMovement, SideSlamsBeforeTheMovement) {
    struct Row {
        const char* name;
        int laneAtCommand;
        int lane;  // after the command
        int enemyPosition;
        int enemyLane;
        int enemyDrift;
        int enemyArmour;  // full is 15
        int alive;
        int draw;  // randomInt(1, 2) for a drift that starts, 0 for none
        bool slam;
        int enemyLaneAfter;
        int enemyDriftAfter;
    };
    // A drift already under way goes on even at full armour, as in the third row. At 14 of 15 with
    // no drift yet, the enemy in lane 3 draws 1, moves to lane 2 and is slammed there in the same
    // call.
    const Row rows[] = {
        // The slam's damage makes the enemy drift only from the next turn on.
        {"steer into a level enemy", 1, 2, 100, 2, 0, 15, 1, 0, true, 2, 0},
        {"keep the lane of a level enemy", 2, 2, 100, 2, 0, 15, 1, 0, true, 2, 0},
        {"drifting enemy moves into the player's lane", 2, 2, 100, 1, 2, 15, 1, 0, true, 2, 2},
        {"the two cars swap lanes", 1, 2, 100, 2, 1, 15, 1, 0, true, 1, 1},
        {"enemy drifts away from the lane steered into", 1, 2, 100, 2, 2, 15, 1, 0, false, 3, 2},
        {"enemy damaged earlier starts drifting into the lane", 2, 2, 100, 3, 0, 14, 1, 1, true, 2, 1},
        {"level two lanes away", 2, 2, 100, 0, 0, 15, 1, 0, false, 0, 0},
        {"one cell ahead in the lane steered into", 1, 2, 101, 2, 0, 15, 1, 0, false, 2, 0},
        {"wasted enemy", 1, 2, 100, 2, 0, 15, 0, 0, false, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RaceRig rig;  // player weight 3: a slam takes 5
        rig.game.race.speed = 7;
        rig.game.race.laneAtCommand = row.laneAtCommand;
        rig.game.race.lane = row.lane;
        rig.game.race.enemySpeed = 4;
        // The reference points into the game's own array, so the checks below see the car as
        // startTurnMovement left it.
        EnemyCar& enemy = rig.placeEnemy(1, row.enemyPosition, row.enemyLane);
        enemy.laneDrift = row.enemyDrift;
        enemy.armour = row.enemyArmour;
        enemy.alive = row.alive;
        if (row.draw != 0) rig.forceRandom(row.draw, 1, 2);

        startTurnMovement(rig.game);

        EXPECT_EQ(rig.game.race.enemySpeed, 5);
        EXPECT_EQ(rig.game.race.enemyStepsLeft, 5);
        EXPECT_EQ(enemy.lane, row.enemyLaneAfter);
        EXPECT_EQ(enemy.laneDrift, row.enemyDriftAfter);
        // A forced draw still waiting here would mean that the drift never asked for it.
        EXPECT_EQ(rig.console.scriptedRandomLeft(), 0U);
        if (row.slam) {
            EXPECT_EQ(enemy.position, row.enemyPosition + 1);
            EXPECT_EQ(enemy.armour, row.enemyArmour - 5);
            // The slammed player drops to one below the enemies' speed after the ramp: 4 becomes
            // 5, and 5 - 1 = 4. The steps follow the new speed, not the 7 commanded.
            EXPECT_EQ(rig.game.race.speed, 4);
            EXPECT_EQ(rig.game.race.playerStepsLeft, 4);
            EXPECT_EQ(rig.game.campaign.score, 400);
        } else {
            EXPECT_EQ(enemy.position, row.enemyPosition);
            EXPECT_EQ(enemy.armour, row.enemyArmour);
            EXPECT_EQ(rig.game.race.speed, 7);
            EXPECT_EQ(rig.game.race.playerStepsLeft, 7);
            EXPECT_EQ(rig.game.campaign.score, 0);
        }
        EXPECT_TRUE(rig.messages().empty());
    }
}

// The enemies' speed ramps from 5 to 6, so the slam cuts the player from 8 to 5. The player ends
// at 100 + 5 = 105; the enemy is pushed one cell ahead and then takes its 6 steps, 100 + 1 + 6 =
// 107.
TEST(TurnMovement, AfterASideSlamThePlayerMovesOneCellLessThanTheEnemies) {
    RaceRig rig;
    rig.game.race.speed = 8;
    rig.game.race.laneAtCommand = 1;
    rig.game.race.enemySpeed = 5;
    rig.placeEnemy(1, 100, 2);

    const TurnLog log = playTurn(rig, 1);

    EXPECT_EQ(log.both, 5);
    EXPECT_EQ(log.enemiesAlone, 1);
    EXPECT_EQ(rig.game.race.position, 105);
    EXPECT_EQ(rig.game.enemies[1].position, 107);
    EXPECT_EQ(log.messages, movingThenComplete(6));
}

// Who moved alone decides who rammed whom. A player entering an enemy's cell loses armour unless
// shielded, pushes the enemy one cell on and forfeits the remaining steps. An enemy entering the
// player's cell is put back a cell, loses 5 armour and earns the player 400 points. When both
// moved, sharing a cell is no ram.
TEST(TurnMovement, RamsAfterASubStepInWhichOneSideMovedAlone) {
    struct Row {
        const char* name;
        int playerSteps;
        int enemySteps;
        int shieldTurns;
        int playerPosition;
        int enemyPosition;
        int enemyLane;
        int enemyArmour;
        // expected
        int playerPositionAfter;
        int lapAfter;
        int enemyPositionAfter;
        int speedAfter;
        int playerArmourAfter;
        int enemyArmourAfter;
        int stepsAfter;
        int score;
        std::vector<std::string> messages;
    };
    // enemySpeed 6 and speed 3; the player's car weighs 3 (armour 20), the
    // enemies' 4 (armour 15).
    const std::string wasted = "Enemy Vehicle Wasted!";
    // An enemy's ram gives the player one step more than the enemies still have: from 3 they keep
    // 2 and the player gets 3. Even an enemy's last step therefore leaves the player one, and the
    // message is the moving one, not the closing one. A wasted enemy adds 1000 to the 400 points,
    // and its message comes before the movement's.
    const Row rows[] = {
        {"player rams an enemy's back and stops", 2, 0, 0, 100, 101, 2, 15,  //
         101, 1, 102, 4, 14, 15, 0, 0, {kComplete}},
        {"shields take the ram's damage", 2, 0, 2, 100, 101, 2, 15,  //
         101, 1, 102, 4, 20, 15, 0, 0, {kComplete}},
        {"player rams across the start line", 1, 0, 0, 499, 0, 2, 15,  //
         0, 2, 1, 4, 14, 15, 0, 0, {kComplete}},
        {"enemy rams the player's back and shoves it on", 0, 3, 0, 100, 99, 2, 15,  //
         100, 1, 99, 7, 20, 10, 3, 400, {kMoving}},
        {"enemy ram that wastes the enemy at exactly 0", 0, 3, 0, 100, 99, 2, 5,  //
         100, 1, 99, 7, 20, 0, 3, 1400, {wasted, kMoving}},
        {"enemy ram that leaves the enemy 1", 0, 3, 0, 100, 99, 2, 6,  //
         100, 1, 99, 7, 20, 1, 3, 400, {kMoving}},
        {"enemy rams across the start line", 0, 1, 0, 0, 499, 2, 15,  //
         0, 1, 499, 7, 20, 10, 1, 400, {kMoving}},
        {"both moved: level cars do not ram", 2, 2, 0, 100, 100, 2, 15,  //
         101, 1, 101, 3, 20, 15, 1, 0, {kMoving}},
        {"enemy reaches the player's position in the next lane", 0, 2, 0, 100, 99, 3, 15,  //
         100, 1, 100, 3, 20, 15, 0, 0, {kMoving}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RaceRig rig;
        rig.game.race.speed = 3;
        rig.game.race.enemySpeed = 6;
        rig.game.race.playerStepsLeft = row.playerSteps;
        rig.game.race.enemyStepsLeft = row.enemySteps;
        rig.game.race.shieldTurns = row.shieldTurns;
        rig.game.race.position = row.playerPosition;
        rig.placeEnemy(1, row.enemyPosition, row.enemyLane).armour = row.enemyArmour;

        runSubStep(rig.game);

        const EnemyCar& enemy = rig.game.enemies[1];
        EXPECT_EQ(rig.game.race.position, row.playerPositionAfter);
        EXPECT_EQ(rig.game.race.lap, row.lapAfter);
        EXPECT_EQ(enemy.position, row.enemyPositionAfter);
        EXPECT_EQ(rig.game.race.speed, row.speedAfter);
        EXPECT_EQ(rig.game.race.armour, row.playerArmourAfter);
        EXPECT_EQ(enemy.armour, row.enemyArmourAfter);
        // Armour of exactly 0 already means wasted, which also lowers enemiesLeft from 5 to 4 and
        // sets slamKillPending.
        EXPECT_EQ(enemy.alive, row.enemyArmourAfter > 0 ? 1 : 0);
        EXPECT_EQ(rig.game.race.enemiesLeft, row.enemyArmourAfter > 0 ? 5 : 4);
        EXPECT_EQ(rig.game.race.slamKillPending, row.enemyArmourAfter > 0 ? 0 : 1);
        EXPECT_EQ(rig.game.race.playerStepsLeft, row.stepsAfter);
        EXPECT_EQ(rig.game.campaign.score, row.score);
        EXPECT_EQ(rig.messages(), row.messages);
    }
}

// Two enemies share a cell in each half, so a loop that stopped at the first ram would leave the
// second car unmoved or alive.
TEST(TurnMovement, EveryEnemyInThePlayersCellIsRammed) {
    RaceRig rig;
    rig.game.race.enemySpeed = 6;
    rig.game.race.playerStepsLeft = 1;
    rig.placeEnemy(2, 101, 2);
    rig.placeEnemy(7, 101, 2);
    runSubStep(rig.game);
    EXPECT_EQ(rig.game.enemies[2].position, 102);
    EXPECT_EQ(rig.game.enemies[7].position, 102);
    // Each ram costs 6 armour, so both together leave 8.
    EXPECT_EQ(rig.game.race.armour, 20 - 2 * 6);

    RaceRig behind;
    behind.game.race.enemySpeed = 6;
    behind.game.race.enemyStepsLeft = 4;
    behind.placeEnemy(3, 99, 2).armour = 5;
    behind.placeEnemy(7, 99, 2).armour = 2;
    runSubStep(behind.game);
    EXPECT_EQ(behind.game.enemies[3].alive, 0);
    EXPECT_EQ(behind.game.enemies[7].alive, 0);
    EXPECT_EQ(behind.game.enemies[3].position, 99);
    EXPECT_EQ(behind.game.enemies[7].position, 99);
    EXPECT_EQ(behind.game.race.enemiesLeft, 3);
    EXPECT_EQ(behind.game.campaign.score, 2 * 1400);
    // Both rams set the same step count, 3 enemy steps left plus 1; the second does not add to the
    // first.
    EXPECT_EQ(behind.game.race.playerStepsLeft, 4);
    EXPECT_EQ(behind.messages(), (std::vector<std::string>{"Enemy Vehicle Wasted!", "Enemy Vehicle Wasted!", kMoving}));
}

// The enemies fire before the shields count down, so a shield with one turn left still stops the
// shot. Speed above 8 falls by one per turn, 12 to 11 and 9 to 8, while 8 itself stays. Counters
// already at 0 do not go below it.
TEST(TurnMovement, EndOfTheTurnFiresCountsDownAndRearmsBeforeTheLastMessage) {
    struct Row {
        int shieldTurns;
        int speed;
        int armourAfter;
        int speedAfter;
        int shieldsAfter;
    };
    const Row rows[] = {
        {0, 12, 18, 11, 0},
        {1, 8, 20, 8, 0},  // the last shield turn still protects
        {5, 9, 20, 8, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "shields " << row.shieldTurns << " speed " << row.speed);
        RaceRig rig;  // the enemies' car attacks for 2
        rig.game.race.speed = row.speed;
        rig.game.race.shieldTurns = row.shieldTurns;
        rig.game.race.accuracyPenalty = 2;
        rig.game.race.disruptTurns = 1;
        rig.game.race.canFire = 0;
        rig.game.race.playerStepsLeft = 1;
        rig.game.race.enemyStepsLeft = 1;
        // The player moves to 101 and the enemy to 98 in the next lane, which is just inside the
        // range of fire.
        rig.placeEnemy(1, 97, 3);  // three behind after both have moved

        runSubStep(rig.game);

        EXPECT_EQ(rig.game.race.armour, row.armourAfter);
        EXPECT_EQ(rig.game.race.speed, row.speedAfter);
        EXPECT_EQ(rig.game.race.shieldTurns, row.shieldsAfter);
        EXPECT_EQ(rig.game.race.accuracyPenalty, 1);
        EXPECT_EQ(rig.game.race.disruptTurns, 0);
        EXPECT_EQ(rig.game.race.canFire, 1);
        EXPECT_EQ(rig.messages(), std::vector<std::string>{kComplete});
        EXPECT_EQ(rig.game.messages.autoAdvanceTurn, 0);
    }
}

// The end-of-turn rules belong to the sub-step that spends the last steps, not to any call that
// finds none. If they ran here, speed would fall to 11, shields to 2 and the penalty to 1, and the
// weapons would be rearmed too early.
TEST(TurnMovement, SubStepWithoutStepsLeftDoesNothing) {
    // As after a weapon pass: no steps yet, weapons spent.
    RaceRig rig;
    rig.game.race.canFire = 0;
    rig.game.race.speed = 12;
    rig.game.race.shieldTurns = 3;
    rig.game.race.accuracyPenalty = 2;
    rig.placeEnemy(1, 99, 2);
    // Lies under the player, so energy would drop from 90 to 84 if a symbol acted without a move.
    rig.game.grid.at(100, 2) = code(SymbolKind::EnergyDown);

    runSubStep(rig.game);

    EXPECT_TRUE(rig.messages().empty());
    EXPECT_EQ(rig.game.race.canFire, 0);
    EXPECT_EQ(rig.game.race.speed, 12);
    EXPECT_EQ(rig.game.race.shieldTurns, 3);
    EXPECT_EQ(rig.game.race.accuracyPenalty, 2);
    EXPECT_EQ(rig.game.race.position, 100);
    EXPECT_EQ(rig.game.race.energy, 90);
    EXPECT_EQ(rig.game.enemies[1].position, 99);
}

TEST(TurnMovement, SymbolActsOnlyInTheCellThePlayerEnters) {
    RaceRig rig;
    rig.game.race.playerStepsLeft = 1;
    rig.game.race.enemyStepsLeft = 1;
    // Two decoys surround the real symbol: this one lies in the cell being left, and the one in
    // lane 1 beside the cell entered. Acting on the first would change the score, and acting on
    // both EnergyDown cells would take energy to 78 instead of 84.
    rig.game.grid.at(100, 2) = code(SymbolKind::BonusPoints);
    rig.game.grid.at(101, 2) = code(SymbolKind::EnergyDown);
    rig.game.grid.at(101, 1) = code(SymbolKind::EnergyDown);
    runSubStep(rig.game);
    EXPECT_EQ(rig.game.race.energy, 84);
    EXPECT_EQ(rig.game.campaign.score, 0);
    EXPECT_EQ(rig.messages(), (std::vector<std::string>{"Energy Down!", kComplete}));

    // An enemies-only sub-step leaves the symbol under the player alone.
    rig.game.messages.messages.clear();
    rig.game.race.enemyStepsLeft = 1;
    runSubStep(rig.game);
    EXPECT_EQ(rig.game.race.energy, 84);
}

TEST(TurnMovement, SymbolActsAfterTheEnemiesHaveMadeTheirStep) {
    // A lane switch lands the player beside an enemy that has just moved level.
    RaceRig rig;
    rig.game.race.lane = 0;
    rig.game.race.enemySpeed = 3;
    rig.game.race.speed = 3;
    rig.game.race.playerStepsLeft = 3;
    rig.game.race.enemyStepsLeft = 3;
    rig.placeEnemy(1, 100, 1);
    // Lane 0 has a single neighbour, so the switch must lead to lane 1 and no draw has to be
    // forced.
    rig.game.grid.at(101, 0) = code(SymbolKind::LaneSwitch);

    runSubStep(rig.game);

    EXPECT_EQ(rig.game.race.lane, 1);
    // One cell from its own step and one from the slam. Had the symbol acted before the enemies
    // moved, this car would still have been at 100, one cell behind the player, and not level for
    // a slam.
    EXPECT_EQ(rig.game.enemies[1].position, 102);
    EXPECT_EQ(rig.game.enemies[1].armour, 10);
    EXPECT_EQ(rig.game.race.speed, 2);
    EXPECT_EQ(rig.game.race.playerStepsLeft, 2);
    EXPECT_EQ(rig.game.campaign.score, 400);
    EXPECT_EQ(rig.messages(), (std::vector<std::string>{"Lane Switched!", kMoving}));
}

// Crossing the start line counts one lap, however fast: from the slowest
// command through the top command speed to a boosted top speed.
TEST(TurnMovement, CrossingTheStartLineCountsOneLapAtEverySpeed) {
    struct Row {
        int speed;
        int from;
        int lapBefore;
    };
    // The rows land both on the line and beyond it: 499 + 1 gives position 0, which already
    // belongs to the new lap, and 499 + 8 gives 7. Speeds 9 and 12 are run in full, since the drop
    // towards 8 comes only at the end of the turn.
    const Row rows[] = {{1, 499, 1}, {2, 498, 2}, {7, 495, 1}, {8, 493, 2}, {8, 499, 3}, {9, 492, 1}, {12, 490, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE("speed " + std::to_string(row.speed) + " from " + std::to_string(row.from));
        RaceRig rig;
        rig.game.race.speed = row.speed;
        rig.game.race.position = row.from;
        rig.game.race.lap = row.lapBefore;
        // No enemy is placed and the log is ignored; the call only carries the player through the
        // whole turn.
        playTurn(rig, 1);
        EXPECT_EQ(rig.game.race.position, (row.from + row.speed) % 500);
        EXPECT_EQ(rig.game.race.lap, row.lapBefore + 1);
    }
}

}  // namespace
}  // namespace dravenix
