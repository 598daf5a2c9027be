/*
 * Draws the command panel on an in-memory console and checks both results: the text on rows 22 to
 * 24 and what the drawing stores in the race state. Drawing also settles which of the nine
 * steering keys are open, keeps them in commandKeys and notes the lane in laneAtCommand. Both
 * tests set the shared game by hand, draw, then read the cells back.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "race/race_screen.h"
#include "screen_text.h"

namespace dravenix {
namespace {

// The Xylon selected while car 1 carries three guns and three missiles: the
// panel must offer the selected car's weapons.
struct CommandPanel : ::testing::Test {
    MemoryConsole console;
    GameContext game{console, gameCatalogue()};

    void SetUp() override {
        game.campaign.selectedCar = 7;
        game.campaign.gunsInstalled[1] = 3;
        game.campaign.missilesLoaded[1] = 3;
    }
};

TEST_F(CommandPanel, RefusedCommandsAreBlankedAndLeftOutOfTheKeys) {
    struct Place {
        int row;
        int column;
    };
    // Where the digits of keys 1 to 9 stand on the panel.
    constexpr std::array<Place, 9> kDigits = {{
        {24, 17}, {24, 23}, {24, 29}, {23, 17}, {23, 23}, {23, 29}, {22, 17}, {22, 23}, {22, 29},
    }};
    // Key n stands at keys[n - 1], with a blank for a refused command. Speed 1 refuses slowing
    // down (1, 4, 7), speeds 8 and 12 refuse speeding up (3, 6, 9), lane 0 refuses 7 to 9 and lane
    // 4 refuses 1 to 3. Speed 8 in lane 4 therefore leaves 4, 5, 7 and 8.
    struct Case {
        int speed;
        int lane;
        const char* keys;
    };
    const Case cases[] = {
        {1, 0, " 23 56   "}, {1, 4, "    56 89"}, {8, 4, "   45 78 "},
        {8, 0, "12 45    "}, {4, 2, "123456789"}, {12, 2, "12 45 78 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", lane " + std::to_string(c.lane));
        console.clearScreen();
        game.race.speed = c.speed;
        game.race.lane = c.lane;
        // Stale values that no case expects, so the checks below hold only if the drawing writes
        // both fields itself.
        game.race.laneAtCommand = -1;
        game.race.commandKeys = "xxxxxxxxx";
        drawCommandPanel(game);
        EXPECT_EQ(game.race.commandKeys, c.keys);
        EXPECT_EQ(game.race.laneAtCommand, c.lane);
        for (int key = 1; key <= 9; ++key) {
            SCOPED_TRACE(key);
            const Place& place = kDigits[static_cast<std::size_t>(key - 1)];
            EXPECT_EQ(console.screen().cell(place.row, place.column).glyph, c.keys[key - 1]);
        }
    }
}

TEST_F(CommandPanel, FireLinesOnlyWhenArmed) {
    struct Case {
        const char* name;
        int canFire;
        int target;
        int guns;
        int energy;
        int missiles;
        int hitChance;
        const char* guns22;    // from column 63
        const char* chance23;  // from column 58
        const char* missile24; // from column 60
    };
    // Both weapons need canFire and a target. Guns also need energy, while a missile goes without
    // it. The multiplier is written only for more than one gun: "85% x2", but "0% " for a single
    // gun.
    const Case cases[] = {
        {"two guns and a missile", 1, 3, 2, 90, 1, 85, "Fire Guns = [G]", "Gun Hit Chance = 85% x2", "Fire Missile = [M]"},
        {"one gun, level target", 1, 1, 1, 1, 0, 0, "Fire Guns = [G]", "Gun Hit Chance = 0% ", ""},
        {"three guns at the minimum", 1, 7, 3, 30, 0, 5, "Fire Guns = [G]", "Gun Hit Chance = 5% x3", ""},
        {"already fired this turn", 0, 3, 2, 90, 1, 85, "", "", ""},
        {"no target", 1, 0, 3, 90, 3, 85, "", "", ""},
        {"no energy leaves the missile", 1, 2, 2, 0, 2, 85, "", "", "Fire Missile = [M]"},
        {"no guns", 1, 2, 0, 90, 1, 85, "", "", "Fire Missile = [M]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.clearScreen();
        // Speed 4 in lane 2 refuses no command, so the steering text stays the same in each case.
        game.race.speed = 4;
        game.race.lane = 2;
        game.race.canFire = c.canFire;
        game.race.targetEnemy = c.target;
        game.race.energy = c.energy;
        game.race.hitChance = c.hitChance;
        game.playerGuns() = c.guns;
        game.playerMissiles() = c.missiles;
        drawCommandPanel(game);
        EXPECT_EQ(console.textAt(22, 1, 62), cp437("   Lane Up ──\\ [7] ↑ [8] ↑ [9] /── Lane Up                    "));
        // Columns 63 to 80 are 18 cells. Padding to that width makes an empty text demand blanks
        // up to the screen's edge.
        EXPECT_EQ(console.textAt(22, 63, 80), padded(c.guns22, 18));
        EXPECT_EQ(console.textAt(23, 1, 57), cp437("Decelerate ─── [4] < [5] > [6] ─── Accelerate            "));
        EXPECT_EQ(console.textAt(23, 58, 80), padded(c.chance23, 23));
        EXPECT_EQ(console.textAt(24, 1, 59), cp437(" Lane Down ──/ [1] ↓ [2] ↓ [3] \\── Lane Down               "));
        EXPECT_EQ(console.textAt(24, 60, 80), padded(c.missile24, 21));
    }
}

}  // namespace
}  // namespace dravenix
