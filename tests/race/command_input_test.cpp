/*
 * Checks how readCommand turns typed keys into a move, a shot or a quit. Each case builds a fresh
 * RaceRig, sets the race state that decides which keys are allowed, queues the keys and only then
 * calls readCommand, which takes them from the in-memory console. The result, the changed race
 * state and any keys still queued show which key ended the prompt. In the two tables an Escape
 * follows the key under test, so a refusal comes back as QuitGame instead of an endless wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "race/command_input.h"
#include "race_rig.h"

namespace dravenix {
namespace {

// A key is passed to typeKey as a string, because some keys are several characters long; Escape is
// the one character alone.
const std::string kEscape(1, kEscapeKey);

// The digits act as a numeric keypad: 1, 4 and 7 slow down by one, 3, 6 and 9 speed up by one, the
// bottom row 1 to 3 adds one to the lane and the top row 7 to 9 takes one off. From speed 3 in
// lane 2, key 9 gives speed 4 in lane 1.
TEST(ReadCommand, MovementKeysFollowTheAllowedKeysOfThePanel) {
    struct Row {
        int speed;
        int lane;
        const char* commandKeys;  // as the panel builds them for this speed and lane
        // Nine places, one for each digit in order, with a blank where that digit is refused: " 23
        // 56   " allows 2, 3, 5 and 6.
        std::string key;
        bool taken;
        int speedAfter;
        int laneAfter;
    };
    const Row rows[] = {
        {3, 2, "123456789", "1", true, 2, 3},
        {3, 2, "123456789", "2", true, 3, 3},
        {3, 2, "123456789", "3", true, 4, 3},
        {3, 2, "123456789", "4", true, 2, 2},
        {3, 2, "123456789", "5", true, 3, 2},
        {3, 2, "123456789", "6", true, 4, 2},
        {3, 2, "123456789", "7", true, 2, 1},
        {3, 2, "123456789", "8", true, 3, 1},
        {3, 2, "123456789", "9", true, 4, 1},
        // Speed 1 in the top lane: slower and lane up are refused.
        {1, 0, " 23 56   ", "1", false, 1, 0},
        {1, 0, " 23 56   ", "4", false, 1, 0},
        {1, 0, " 23 56   ", "7", false, 1, 0},
        {1, 0, " 23 56   ", "8", false, 1, 0},
        {1, 0, " 23 56   ", "9", false, 1, 0},
        {1, 0, " 23 56   ", "3", true, 2, 1},
        // Top speed in the bottom lane: faster and lane down are refused.
        {8, 4, "   45 78 ", "2", false, 8, 4},
        {8, 4, "   45 78 ", "3", false, 8, 4},
        {8, 4, "   45 78 ", "6", false, 8, 4},
        {8, 4, "   45 78 ", "7", true, 7, 3},
        // A boost left the speed above 8; slowing down still works.
        {11, 2, "12 45 78 ", "6", false, 11, 2},
        {11, 2, "12 45 78 ", "4", true, 10, 2},
        {11, 2, "12 45 78 ", "1", true, 10, 3},
        {11, 2, "12 45 78 ", "5", true, 11, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "speed " << row.speed << " lane " << row.lane << " key " << row.key);
        RaceRig rig;
        rig.game.race.speed = row.speed;
        rig.game.race.lane = row.lane;
        rig.game.race.commandKeys = row.commandKeys;
        // A refused key leaves the prompt waiting; Escape then ends it.
        rig.console.typeKey(row.key);
        rig.console.typeKey(kEscape);

        const CommandResult result = readCommand(rig.game);

        EXPECT_EQ(result, row.taken ? CommandResult::Moved : CommandResult::QuitGame);
        EXPECT_EQ(rig.game.race.speed, row.speedAfter);
        EXPECT_EQ(rig.game.race.lane, row.laneAfter);
        // After an accepted key the Escape must still be queued, which shows that readCommand
        // stops reading at the first key it takes.
        EXPECT_EQ(rig.console.keysPending(), row.taken);
    }
}

// Each refused weapon row breaks a single condition of a row that fires, so a failure points at
// that condition. Where guns or missiles are lacking, the other weapon is loaded, to show that the
// key does not fall back on it.
TEST(ReadCommand, WeaponKeysNeedTheirConditions) {
    struct Row {
        const char* name;
        std::string key;
        int canFire;
        int target;
        int guns;
        int missiles;
        // Guns need at least 1 energy, not enough for every gun: with 3 guns and 1 energy the shot
        // is fired and the energy stops at 0. Missiles need none.
        int energy;
        CommandResult result;  // refused keys are followed by Escape
    };
    using R = CommandResult;
    const Row rows[] = {
        {"guns ready", "G", 1, 2, 1, 0, 90, R::Fired},
        {"lower case g", "g", 1, 2, 3, 0, 1, R::Fired},
        {"guns after a shot this turn", "G", 0, 2, 1, 1, 90, R::QuitGame},
        {"guns without target", "G", 1, 0, 1, 0, 90, R::QuitGame},
        {"guns without guns", "G", 1, 2, 0, 1, 90, R::QuitGame},
        {"guns without energy", "G", 1, 2, 1, 0, 0, R::QuitGame},
        {"missile ready", "M", 1, 2, 0, 1, 90, R::Fired},
        {"lower case m without energy", "m", 1, 2, 0, 3, 0, R::Fired},
        {"missile after a shot this turn", "M", 0, 2, 1, 1, 90, R::QuitGame},
        {"missile without target", "M", 1, 0, 1, 1, 90, R::QuitGame},
        {"missile without missiles", "M", 1, 2, 1, 0, 90, R::QuitGame},
        {"escape while both are ready", kEscape, 1, 2, 1, 1, 90, R::QuitGame},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RaceRig rig;
        // All blanks, so no digit can move the car and only a weapon key or Escape can end the
        // prompt.
        rig.game.race.commandKeys = "         ";
        rig.game.race.canFire = row.canFire;
        rig.game.race.targetEnemy = row.target;
        rig.game.race.hitChance = 0;  // the gun key does not look at it
        rig.game.playerGuns() = row.guns;
        rig.game.playerMissiles() = row.missiles;
        rig.game.race.energy = row.energy;
        rig.placeEnemy(2, 100, 2);
        rig.console.typeKey(row.key);
        rig.console.typeKey(kEscape);

        EXPECT_EQ(readCommand(rig.game), row.result);

        const bool fired = row.result == R::Fired;
        EXPECT_EQ(rig.messages().empty(), !fired);
        // Firing uses up the turn's shot, while a refused key must leave the flag as it was.
        EXPECT_EQ(rig.game.race.canFire, fired ? 0 : row.canFire);
        const bool missile = fired && (row.key == "M" || row.key == "m");
        EXPECT_EQ(rig.game.playerMissiles(), row.missiles - (missile ? 1 : 0));
        // Each of the Brodix's shots costs its attack, 1.
        EXPECT_EQ(rig.game.race.energy, fired && !missile ? std::max(row.energy - row.guns, 0) : row.energy);
    }
}

TEST(ReadCommand, PromptOnceAndOtherKeysIgnoredSilently) {
    RaceRig rig;
    rig.game.race.commandKeys = "123456789";
    // typeKeys queues every character as a key of its own, whereas typeKey below queues its whole
    // string as one key.
    rig.console.typeKeys("x0 \r\b*");
    rig.console.typeKey("\x1b[A");  // a cursor key is not Escape
    rig.console.typeKey("\x1bOP");
    rig.console.typeKey("5");

    EXPECT_EQ(readCommand(rig.game), CommandResult::Moved);

    // The prompt is 16 characters long and 64 blanks fill the row to 80, so an echoed key would
    // show here; the cursor rests just behind the prompt, in column 17.
    EXPECT_EQ(rig.console.rowText(25), "ENTER COMMAND > " + std::string(64, ' '));
    EXPECT_EQ(rig.console.screen().cursorRow(), 25);
    EXPECT_EQ(rig.console.screen().cursorColumn(), 17);
    // Key 5 changes neither speed nor lane, so these are the values the rig started with.
    EXPECT_EQ(rig.game.race.speed, 1);
    EXPECT_EQ(rig.game.race.lane, 2);
    EXPECT_FALSE(rig.console.keysPending());
    EXPECT_TRUE(rig.messages().empty());
}

TEST(ReadCommand, KeepsWaitingWhileNoKeyIsTaken) {
    RaceRig rig;
    rig.game.race.commandKeys = "         ";
    rig.console.typeKeys("5G");
    // Both keys are refused and the queue runs dry; the limit turns the endless polling into
    // ScriptExhausted, which proves that readCommand did not return.
    rig.console.setEmptyPollLimit(50);
    EXPECT_THROW(readCommand(rig.game), ScriptExhausted);
    EXPECT_EQ(rig.game.race.speed, 1);
}

}  // namespace
}  // namespace dravenix
