#include "race/command_input.h"

#include <array>
#include <string>

#include "console/keys.h"
#include "race/weapons.h"

namespace dravenix {

namespace {

struct MoveEffect {
    int speedChange;
    int laneChange;
};

// Keys 1..9 laid out like a numeric keypad: top row a lane up, bottom row a
// lane down, left column slower, right column faster.
constexpr OneBased<MoveEffect, 9> kMoveEffects{{{
    // speed lane
    {-1, +1},  // 1
    {0, +1},   // 2
    {+1, +1},  // 3
    {-1, 0},   // 4
    {0, 0},    // 5
    {+1, 0},   // 6
    {-1, -1},  // 7
    {0, -1},   // 8
    {+1, -1},  // 9
}}};

bool gunsReady(const GameContext& game) {
    const RaceState& race = game.race;
    return race.canFire > 0 && race.targetEnemy > 0 && game.playerGuns() > 0 && race.energy > 0;
}

bool missileReady(const GameContext& game) {
    const RaceState& race = game.race;
    return race.canFire > 0 && race.targetEnemy > 0 && game.playerMissiles() > 0;
}

}  // namespace

CommandResult readCommand(GameContext& game) {
    game.console.moveCursor(25, 1);
    game.console.printText("ENTER COMMAND > ");
    RaceState& race = game.race;
    for (;;) {
        const std::string key = waitForKey(game.console);
        const char upper = upperKey(key);
        if (upper >= '1' && upper <= '9') {
            const int command = upper - '0';
            // The panel has already decided which moves are allowed this turn.
            const auto slot = static_cast<std::size_t>(command - 1);
            if (slot < race.commandKeys.size() && race.commandKeys[slot] == upper) {
                race.speed += kMoveEffects[command].speedChange;
                race.lane += kMoveEffects[command].laneChange;
                return CommandResult::Moved;
            }
        } else if (upper == 'G' && gunsReady(game)) {
            fireGuns(game);
            return CommandResult::Fired;
        } else if (upper == 'M' && missileReady(game)) {
            fireMissile(game);
            return CommandResult::Fired;
        } else if (key == std::string(1, kEscapeKey)) {
            return CommandResult::QuitGame;
        }
    }
}

}  // namespace dravenix
