/*
 * Draws the three keypad rows of the command prompt and decides which moves the turn allows. The
 * full keypad is printed first, then the digits of forbidden moves are blanked out. The same pass
 * fills race.commandKeys, which readCommand checks, so this must run before it each turn.
 */
#include <array>
#include <string>
#include <string_view>

#include "console/text_helpers.h"
#include "race/race_screen.h"

namespace dravenix {

namespace {

constexpr int kTopSpeedByCommand = 8;
constexpr int kBottomLane = kLaneCount - 1;

// What command key k does, and where its digit stands on the panel. The keys
// form a keypad: the top row moves a lane up, the left column decelerates.
struct Command {
    int speedChange;
    int laneChange;
    int row;
    int column;
};

// Index k holds key k + 1. Lane 0 is the top lane, so moving up is -1.
constexpr std::array<Command, 9> kCommands = {{
    // speed lane row column
    {-1, +1, 24, 17},
    {0, +1, 24, 23},
    {+1, +1, 24, 29},
    {-1, 0, 23, 17},
    {0, 0, 23, 23},
    {+1, 0, 23, 29},
    {-1, -1, 22, 17},
    {0, -1, 22, 23},
    {+1, -1, 22, 29},
}};

bool commandAllowed(const Command& command, int speed, int lane) {
    if (command.speedChange < 0 && speed <= 1) return false;
    // Speed can stand above the limit, after a ram for instance, hence >= and not ==.
    if (command.speedChange > 0 && speed >= kTopSpeedByCommand) return false;
    if (command.laneChange < 0 && lane <= 0) return false;
    if (command.laneChange > 0 && lane >= kBottomLane) return false;
    return true;
}

void printRow(Console& console, int row, std::string_view text) {
    console.moveCursor(row, 1);
    console.printText(text);
}

}  // namespace

void drawCommandPanel(GameContext& game) {
    Console& console = game.console;
    RaceState& race = game.race;
    const int guns = game.playerGuns();
    const bool armed = race.canFire > 0 && race.targetEnemy > 0;

    console.setColour(PcColour::LightGrey, PcColour::Black);
    printRow(console, 22, "   Lane Up \xC4\xC4\\ [7] \x18 [8] \x18 [9] /\xC4\xC4 Lane Up                    ");
    // Continues where printRow left the cursor, so the padding in the row's text sets the column
    // of the weapon text.
    if (armed && guns > 0 && race.energy > 0) console.printText("Fire Guns = [G]");

    printRow(console, 23, "Decelerate \xC4\xC4\xC4 [4] < [5] > [6] \xC4\xC4\xC4 Accelerate            ");
    if (armed && race.energy > 0) {
        if (guns > 0) console.printText("Gun Hit Chance = " + numberText(race.hitChance) + "% ");
        if (guns > 1) console.printText("x" + numberText(guns));
    }

    printRow(console, 24, " Lane Down \xC4\xC4/ [1] \x19 [2] \x19 [3] \\\xC4\xC4 Lane Down               ");
    if (armed && game.playerMissiles() > 0) console.printText("Fire Missile = [M]");

    // Slot k holds the digit of key k + 1, or a blank if refused. At speed 8 in lane 0 keys 1, 2,
    // 4 and 5 remain: "12 45    ".
    race.commandKeys.assign(kCommands.size(), ' ');
    for (std::size_t index = 0; index < kCommands.size(); ++index) {
        const Command& command = kCommands[index];
        if (commandAllowed(command, race.speed, race.lane)) {
            race.commandKeys[index] = static_cast<char>('1' + index);
            continue;
        }
        console.moveCursor(command.row, command.column);
        console.printText(" ");
    }
    // Kept before the command changes race.lane; startTurnMovement compares it with an enemy's
    // drifted lane to detect two cars crossing side by side.
    race.laneAtCommand = race.lane;
}

}  // namespace dravenix
