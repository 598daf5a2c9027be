/*
 * Moves and arms the enemy cars around a turn. The speed ramp and the lane drift run as movement
 * starts, enemy fire once both sides have used up their steps. One speed in RaceState serves all
 * enemies, while drift is kept per car.
 */
#include "race/enemies.h"

#include <cstdlib>

#include "console/text_helpers.h"

namespace dravenix {

namespace {
constexpr int kTopEnemySpeed = 6;
constexpr int kTopLane = 0;
constexpr int kBottomLane = kLaneCount - 1;
constexpr int kKeepsLane = 0;
constexpr int kDriftsUp = 1;
constexpr int kDriftsDown = 2;
constexpr int kFireDepth = 3;  // cells behind the player
}  // namespace

void rampEnemySpeed(RaceState& race) {
    if (race.enemySpeed < kTopEnemySpeed) race.enemySpeed += 1;
}

void driftEnemyLane(GameContext& game, int enemy) {
    EnemyCar& car = game.enemies[enemy];
    // Any armour loss starts the drift, and nothing here returns a car to keeping its lane. At an
    // edge only one direction is open.
    if (car.laneDrift == kKeepsLane && car.armour < game.enemyCarSpec().armour) {
        if (car.lane == kTopLane) {
            car.laneDrift = kDriftsDown;
        } else if (car.lane == kBottomLane) {
            car.laneDrift = kDriftsUp;
        } else {
            car.laneDrift = randomInt(game.console, kDriftsUp, kDriftsDown);
        }
    }
    // A drift that has just started already moves the car this turn.
    if (car.laneDrift == kDriftsUp) {
        car.lane -= 1;
        // Turning round on arrival keeps the next step on the track: from lane 1 the car goes to
        // 0, then back to 1.
        if (car.lane == kTopLane) car.laneDrift = kDriftsDown;
    } else if (car.laneDrift == kDriftsDown) {
        car.lane += 1;
        if (car.lane == kBottomLane) car.laneDrift = kDriftsUp;
    }
}

void enemyFire(GameContext& game) {
    RaceState& race = game.race;
    for (const EnemyCar& car : game.enemies) {
        if (car.alive <= 0) continue;
        int behind = race.position - car.position;
        // The track is a loop: a player at 1 and an enemy at kTrackLength - 1 are 2 cells apart,
        // within reach.
        if (behind < 0) behind += kTrackLength;
        const int gap = std::abs(car.lane - race.lane);
        if (behind >= 1 && behind <= kFireDepth && gap <= 1 && race.shieldTurns <= 0)
            race.armour -= game.enemyCarSpec().attack;
    }
}

}  // namespace dravenix
