/*
 * Resets the race to its starting values and places enemies and symbols for the campaign's current
 * track. Steps feed later ones: the track number picks the gang, the gang picks the enemy car, and
 * that car gives the enemies' armour. Enemy lanes are drawn before the track, so swapping the two
 * would change what a given random sequence produces.
 */
#include "race/race_setup.h"

#include <algorithm>

#include "console/text_helpers.h"

namespace dravenix {

namespace {

constexpr int kMaxEnemies = 7;
constexpr int kStartSpeed = 1;
constexpr int kStartEnergy = 90;
constexpr int kStartLane = 2;

}  // namespace

void setUpRace(GameContext& game) {
    const CampaignState& campaign = game.campaign;
    RaceState& race = game.race;

    race.scoreAtStart = campaign.score;
    race.track = campaign.currentTrack;
    race.armour = game.playerCar().armour;
    race.speed = kStartSpeed;
    race.energy = kStartEnergy;
    race.lap = 1;
    race.position = 0;
    race.lane = kStartLane;
    // Track 1 has 4 enemies, track 4 and later have 7.
    race.enemyCount = std::min(race.track + 3, kMaxEnemies);
    race.enemiesLeft = race.enemyCount;
    race.shieldTurns = 0;
    race.playerStepsLeft = 0;
    race.enemyStepsLeft = 0;
    race.accuracyPenalty = 0;
    race.disruptTurns = 0;
    race.canFire = 1;

    game.messages.messages.clear();
    race.slamKillPending = 0;
    game.messages.autoAdvanceTurn = campaign.autoAdvance == 1 ? 1 : 0;

    const TrackSpec& track = game.catalogue.tracks[race.track];
    race.enemyCar = game.catalogue.gangs[track.gang].car;
    race.enemySpeed = 1;

    // The gang strings out ahead of the start line, a little wider on later tracks.
    const int spacing = race.track / 2 + 14;
    for (int i = 1; i <= kEnemyRecords; ++i) {
        EnemyCar& enemy = game.enemies[i];
        // On track 1 the spacing is 14, so enemies start at 8, 22, 36 and so on; on track 14 it is
        // 21 and the first stands at 15.
        enemy.position = spacing * i - 6;
        enemy.lane = randomInt(game.console, 0, kLaneCount - 1);
        enemy.laneDrift = 0;
        enemy.armour = game.enemyCarSpec().armour;
        enemy.alive = i <= race.enemyCount ? 1 : 0;
    }

    clearTrackGrid(game.grid);
    generateTrack(game.grid, track, game.console);
}

void clearTrackGrid(TrackGrid& grid) { grid.clear(); }

}  // namespace dravenix
