/*
 * Resolves the player's shots at the current target, from damage and score to messages and booking
 * the wasted enemy. Both routines use targetEnemy as it stands, so a target must have been found
 * first; hitChance matters for guns alone. Both clear canFire.
 */
#include "race/weapons.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/text_helpers.h"
#include "race/message_queue.h"
#include "race/slams.h"

namespace dravenix {

namespace {

constexpr int kHitScore = 50;

// Indexed by hits; a single hit from a lone gun is a direct one.
constexpr std::array<std::string_view, 4> kVolleyMessages{
    "Firing Guns... MISSED!",
    "Firing Guns... ONE HIT!",
    "Firing Guns... TWO HITS!",
    "Firing Guns... THREE HITS!",
};

std::string_view volleyMessage(int hits, int guns) {
    if (hits == 1 && guns == 1) return "Firing Guns... DIRECT HIT!";
    return kVolleyMessages[static_cast<std::size_t>(std::min(hits, 3))];
}

}  // namespace

void fireGuns(GameContext& game) {
    RaceState& race = game.race;
    EnemyCar& target = game.enemies[race.targetEnemy];
    const int attack = game.playerCar().attack;
    const int guns = game.playerGuns();
    race.canFire = 0;
    int hits = 0;
    // With attack 4 and energy 5, the first gun leaves 1, the second still fires and leaves 0, and
    // the third stays silent without drawing a random number.
    for (int gun = 1; gun <= guns; ++gun) {
        // A gun without energy stays silent; the last shot may cost more than is left.
        if (race.energy <= 0) continue;
        race.energy -= attack;
        if (race.energy < 0) race.energy = 0;
        if (randomInt(game.console, 1, 100) <= race.hitChance) {
            hits += 1;
            game.campaign.score += kHitScore;
            target.armour -= attack;
        }
    }
    postMessage(game.messages, std::string(volleyMessage(hits, guns)), 1);
    // Tested after the volley, so an enemy destroyed by the first gun can still take and score
    // later hits, yet is wasted once.
    if (target.armour <= 0) {
        wasteEnemy(game, race.targetEnemy);
        postMessage(game.messages, "Enemy Vehicle Wasted!", 1);
    }
    postMessage(game.messages, "Press Spacebar...", 1);
}

void fireMissile(GameContext& game) {
    RaceState& race = game.race;
    race.canFire = 0;
    postMessage(game.messages, "Firing Missile... INSTA-KILL!", 1);
    // The count is not checked here; the caller must make sure a missile is loaded.
    game.playerMissiles() -= 1;
    // wasteEnemy leaves armour alone, so it is zeroed separately.
    game.enemies[race.targetEnemy].armour = 0;
    wasteEnemy(game, race.targetEnemy);
    postMessage(game.messages, "Press Spacebar...", 1);
}

}  // namespace dravenix
