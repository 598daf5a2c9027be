#include "race/movement.h"

#include "race/enemies.h"
#include "race/message_queue.h"
#include "race/slams.h"
#include "race/track_loop.h"
#include "race/track_symbols.h"

namespace dravenix {

namespace {

constexpr int kTopCommandSpeed = 8;
constexpr int kRamScore = 400;

// What happened in one sub-step; rams need to know which side moved alone.
struct SubStepMoves {
    bool anything = false;
    bool player = false;
    bool enemies = false;
};

bool inPlayersCell(const GameContext& game, const EnemyCar& car) {
    return car.alive > 0 && car.position == game.race.position && car.lane == game.race.lane;
}

void moveEnemies(GameContext& game) {
    for (EnemyCar& car : game.enemies)
        if (car.alive > 0) car.position = nextPosition(car.position);
}

// The player ran into an enemy's back: the player takes the blow and stops.
void playerRamsEnemies(GameContext& game) {
    RaceState& race = game.race;
    for (EnemyCar& car : game.enemies) {
        if (!inPlayersCell(game, car)) continue;
        car.position = nextPosition(car.position);
        race.speed = race.enemySpeed - 2;
        if (race.shieldTurns <= 0) race.armour -= game.enemyCarSpec().weight + 2;
        race.playerStepsLeft = 0;
    }
}

// An enemy ran into the player's back: it takes the blow, the player is shoved on.
void enemiesRamPlayer(GameContext& game) {
    RaceState& race = game.race;
    for (int i = 1; i <= kEnemyRecords; ++i) {
        EnemyCar& car = game.enemies[i];
        if (!inPlayersCell(game, car)) continue;
        car.position = previousPosition(car.position);
        race.speed = race.enemySpeed + 1;
        car.armour -= game.playerCar().weight + 2;
        race.playerStepsLeft = race.enemyStepsLeft + 1;
        game.campaign.score += kRamScore;
        if (car.armour <= 0) {
            wasteEnemy(game, i);
            race.slamKillPending = 1;
            postMessage(game.messages, "Enemy Vehicle Wasted!", 1);
        }
    }
}

void endTurn(GameContext& game) {
    RaceState& race = game.race;
    // Fire comes before the countdown, so shields still counted protect.
    enemyFire(game);
    if (race.speed > kTopCommandSpeed) race.speed -= 1;
    if (race.accuracyPenalty > 0) race.accuracyPenalty -= 1;
    if (race.disruptTurns > 0) race.disruptTurns -= 1;
    if (race.shieldTurns > 0) race.shieldTurns -= 1;
    race.canFire = 1;
    postMessage(game.messages, "Movement Complete! Press Spacebar to Advance...", 1);
}

}  // namespace

void startTurnMovement(GameContext& game) {
    RaceState& race = game.race;
    race.playerStepsLeft = race.speed;
    rampEnemySpeed(race);
    race.enemyStepsLeft = race.enemySpeed;
    for (int i = 1; i <= kEnemyRecords; ++i) {
        const EnemyCar& car = game.enemies[i];
        if (car.alive <= 0) continue;
        int contact = car.position == race.position && car.lane == race.lane ? 1 : 0;
        driftEnemyLane(game, i);
        // In the player's new lane before the drift and in its old lane after
        // it: the two cars crossed side by side.
        if (contact == 1 && car.lane == race.laneAtCommand) contact = 2;
        if (car.position == race.position && (contact == 2 || car.lane == race.lane)) sideSlam(game, i);
    }
}

void runSubStep(GameContext& game) {
    RaceState& race = game.race;
    SubStepMoves moved;
    if (race.playerStepsLeft > 0) {
        moved.anything = true;
        moved.player = true;
        race.position += 1;
        if (race.position >= kTrackLength) {
            race.position -= kTrackLength;
            race.lap += 1;
        }
        race.playerStepsLeft -= 1;
        if (race.enemyStepsLeft > 0) {
            moved.enemies = true;
            moveEnemies(game);
            race.enemyStepsLeft -= 1;
        }
        // The enemies have made this sub-step's move before the symbol acts.
        applyTrackSymbol(game, game.grid.at(race.position, race.lane));
    } else if (race.enemyStepsLeft > 0) {
        moved.anything = true;
        moved.enemies = true;
        moveEnemies(game);
        race.enemyStepsLeft -= 1;
    }

    // When both sides moved their distance did not change: no ram.
    if (moved.player && !moved.enemies) playerRamsEnemies(game);
    if (moved.enemies && !moved.player) enemiesRamPlayer(game);

    if (!moved.anything) return;
    if (race.playerStepsLeft == 0 && race.enemyStepsLeft == 0) {
        endTurn(game);
    } else {
        postMessage(game.messages, "Moving cars... Press Spacebar to Advance...", 0);
    }
}

}  // namespace dravenix
