/*
 * Damages enemies in a slam and books the destroyed ones, both through the shared game context.
 */
#include "race/slams.h"

#include "race/message_queue.h"
#include "race/track_loop.h"

namespace dravenix {

namespace {
constexpr int kSlamScore = 400;
constexpr int kWastedScore = 1000;
}  // namespace

void sideSlam(GameContext& game, int enemy) {
    EnemyCar& car = game.enemies[enemy];
    RaceState& race = game.race;
    car.position = nextPosition(car.position);
    car.armour -= game.playerCar().weight + 2;
    // At enemy speed 1 this gives 0, which leaves the player without steps.
    race.speed = race.enemySpeed - 1;
    race.playerStepsLeft = race.speed;
    game.campaign.score += kSlamScore;
    if (car.armour <= 0) {
        wasteEnemy(game, enemy);
        // Holds back the race-complete screen until this message has been seen.
        race.slamKillPending = 1;
        postMessage(game.messages, "Enemy Vehicle Wasted!", 1);
    }
}

// Call once per enemy: alive is not checked, so a repeat would score and count down again.
void wasteEnemy(GameContext& game, int enemy) {
    game.campaign.score += kWastedScore;
    game.enemies[enemy].alive = 0;
    game.race.enemiesLeft -= 1;
}

}  // namespace dravenix
