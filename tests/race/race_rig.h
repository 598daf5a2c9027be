#pragma once
// A hand-set race for rule tests: an empty track, no enemy alive, the
// player's Brodix (car 6) against the Cobras' Ilsen (car 5), and helpers to
// place enemies and force random draws. The two cars and car 1 differ in
// armour (20, 15, 10), attack (1, 2, 3) and weight (3, 4, 1), and car 1
// carries other weapons than the selected car, so a rule that reads the
// wrong car gets a wrong number.

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "state/game_context.h"

namespace dravenix {

struct RaceRig {
    MemoryConsole console;
    GameContext game{console, gameCatalogue()};

    explicit RaceRig(int playerCar = 6, int enemyCar = 5) {
        game.campaign.gunsInstalled[1] = 3;
        game.campaign.missilesLoaded[1] = 3;
        game.campaign.selectedCar = playerCar;
        game.race.enemyCar = enemyCar;
        game.race.armour = game.playerCar().armour;
        game.race.position = 100;
        game.race.lane = 2;
        game.race.laneAtCommand = 2;
        // Seven in the gang, two of them wasted before: the counts differ.
        game.race.enemyCount = 7;
        game.race.enemiesLeft = 5;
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
