/*
 * Draws the race screen from the top down and picks the enemy that the player can shoot at. The
 * status panel calls back into findTarget while it draws, so a full redraw also refreshes
 * targetEnemy and hitChance in the race state.
 */
#include "race/race_screen.h"

#include <cstdlib>

#include "race/header_bar.h"
#include "race/status_panel.h"
#include "race/track_view.h"

namespace dravenix {

namespace {

constexpr int kPlayerWindowColumn = 3;
constexpr int kFireRange = 9;
constexpr int kMinimumHitChance = 5;

// Percent chance, falling by 10 per cell: 95 at distance 1, 15 at distance 9. An adjacent lane and
// an accuracy penalty each halve it, so 15 becomes 7, then 3, which the minimum lifts to 5. A
// shared cell gives 0.
int hitChanceAgainst(const RaceState& race, const EnemyCar& enemy) {
    const int gap = std::abs(enemy.lane - race.lane);
    int distance = enemy.position - race.position;
    if (gap > 1 || distance == 0) return 0;
    if (distance < 0) distance += kTrackLength;
    int chance = 105 - 10 * distance;
    if (gap == 1) chance /= 2;
    if (race.accuracyPenalty > 0) chance /= 2;
    return chance < kMinimumHitChance ? kMinimumHitChance : chance;
}

bool inFront(int player, int enemy) {
    const auto within = [player](int e) { return player <= e && e <= player + kFireRange; };
    // The second test sees an enemy just past the start line while the player nears 499.
    return within(enemy) || within(enemy + kTrackLength);
}

}  // namespace

void drawRaceScreen(GameContext& game) {
    Console& console = game.console;
    console.setColour(PcColour::White, PcColour::Black);
    console.clearScreen();
    drawHeaderBar(console, game.catalogue, game.campaign);
    const RaceState& race = game.race;
    drawTrackView(console, game.catalogue, game.grid, game.enemies, race.position - kPlayerWindowColumn,
                  race.position, race.lane, game.campaign.selectedCar, race.enemyCar);
    drawStatusPanel(game);
}

void findTarget(RaceState& race, const Enemies& enemies) {
    // With no enemy in front, hitChance keeps its old value, so targetEnemy must be tested first.
    race.targetEnemy = 0;
    // Every enemy in front overwrites the one before: the highest index is the target.
    for (int i = 1; i <= race.enemyCount; ++i) {
        const EnemyCar& enemy = enemies[i];
        if (enemy.alive == 0 || !inFront(race.position, enemy.position)) continue;
        race.targetEnemy = i;
        race.hitChance = hitChanceAgainst(race, enemy);
    }
}

}  // namespace dravenix
