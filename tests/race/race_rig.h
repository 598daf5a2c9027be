#pragma once
// A hand-set race for rule tests: an empty track, no enemy alive, the
// default campaign (car 1) against the Ravagers' car, and helpers to place
// enemies and force random draws.

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "race/game_context.h"

namespace dravenix {

struct RaceRig {
    MemoryConsole console;
    GameContext game{console, gameCatalogue()};

    explicit RaceRig(int playerCar = 1, int enemyCar = 4) {
        game.campaign.selectedCar = playerCar;
        game.race.enemyCar = enemyCar;
        game.race.armour = game.playerCar().armour;
        game.race.position = 100;
        game.race.lane = 2;
        game.race.laneAtCommand = 2;
        game.race.enemyCount = 4;
        game.race.enemiesLeft = 4;
    }

    // Enemy i alive at (position, lane) with the full armour of its car.
    EnemyCar& placeEnemy(int i, int position, int lane) {
        EnemyCar& car = game.enemies[i];
        car = EnemyCar{position, lane, 0, game.enemyCarSpec().armour, 1};
        return car;
    }

    // The next randomInt(lo, hi) returns `result`.
    void forceRandom(int result, int lo, int hi) { console.scriptRandom({MemoryConsole::unitFor(result, lo, hi)}); }

    const std::vector<std::string>& messages() const { return game.messages.messages; }
};

}  // namespace dravenix
