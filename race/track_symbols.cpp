/*
 * Turns the cell code under the player into an effect on energy, speed, score, weapons or a timed
 * condition. Simple kinds are handled in place; guns, missiles and lane switches go to helpers.
 * Guns, missiles and score live in the campaign state and so outlast the race, while the other
 * effects change the race state. A lane switch can lead on into sideSlam, which sets speed and
 * steps again.
 */
#include "race/track_symbols.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "console/text_helpers.h"
#include "race/message_queue.h"
#include "race/slams.h"

namespace dravenix {

namespace {

constexpr int kEnergyCeiling = 90;
constexpr int kEnergyStep = 6;
constexpr int kGunPickupEnergy = 30;
constexpr int kBoostSpeed = 12;
constexpr int kSpeedAfterSpeedDown = 1;
constexpr int kScoreStep = 100;
constexpr int kMissileRoom = 3;
constexpr int kShieldTurns = 21;
constexpr int kAccuracyPenaltyStep = 6;
constexpr int kDisruptStep = 6;
constexpr int kSpikeDamage = 1;

// Indexed by the number of guns a pickup offers or installs.
constexpr std::array<std::string_view, 4> kGunNames{"", "Single", "Double", "Triple"};

void post(GameContext& game, std::string text) { postMessage(game.messages, std::move(text), 1); }

// Limits the top end only: 75 plus a gun's 30 stops at 90. A loss needs its own floor at 0, as
// EnergyDown has.
void addEnergy(RaceState& race, int amount) { race.energy = std::min(race.energy + amount, kEnergyCeiling); }

// A pickup sets the gun count (never adds to it), down to what the car can carry.
void pickUpGuns(GameContext& game, int offered) {
    // A triple pickup on a car for two guns installs 2; a single pickup on a car with three leaves
    // 1. The lower limit gives one gun even where maxGuns is 0, and it requires offered to be at
    // least 1.
    const int installed = std::clamp(game.playerCar().maxGuns, 1, offered);
    game.playerGuns() = installed;
    addEnergy(game.race, kGunPickupEnergy);
    std::string text;
    if (installed < offered) text = std::string(kGunNames[offered]) + " Gun Not Available - ";
    text += std::string(kGunNames[installed]) + " Gun Equipped!";
    post(game, text);
}

void pickUpMissile(GameContext& game) {
    // The launcher is checked first, so a car without one never reports a lack of space.
    if (game.playerCar().hasLauncher == 0) {
        post(game, "No Missile Launcher Available!");
    } else if (game.playerMissiles() >= kMissileRoom) {
        post(game, "No Space Remaining for Extra Missile!");
    } else {
        game.playerMissiles() += 1;
        post(game, "Missile Acquired!");
    }
}

void switchLane(GameContext& game) {
    RaceState& race = game.race;
    // On an edge lane there is one way to go and no random number is drawn; elsewhere the draw
    // picks the side.
    if (race.lane == 0) {
        race.lane = 1;
    } else if (race.lane == kLaneCount - 1) {
        race.lane = kLaneCount - 2;
    } else {
        race.lane += randomInt(game.console, 0, 1) == 1 ? 1 : -1;
    }
    post(game, "Lane Switched!");
    // The player may land on enemies in the new lane. Each is shoved a cell ahead, which leaves
    // the player's cell free. The symbol in the new cell is not applied here.
    for (int i = 1; i <= kEnemyRecords; ++i) {
        const EnemyCar& car = game.enemies[i];
        if (car.alive > 0 && car.position == race.position && car.lane == race.lane) sideSlam(game, i);
    }
}

}  // namespace

void applyTrackSymbol(GameContext& game, int cellCode) {
    RaceState& race = game.race;
    switch (static_cast<SymbolKind>(cellCode)) {
        case SymbolKind::EnergyUp:
            addEnergy(race, kEnergyStep);
            post(game, "Energy Up!");
            break;
        case SymbolKind::EnergyDown:
            race.energy = std::max(race.energy - kEnergyStep, 0);
            post(game, "Energy Down!");
            break;
        case SymbolKind::SpeedBoost:
            // The steps already taken this turn count against the boosted speed.
            race.playerStepsLeft = race.playerStepsLeft - race.speed + kBoostSpeed;
            // Must follow the step calculation, which needs the old speed: at speed 5 with 2 steps
            // left, 3 are used up and 9 remain.
            race.speed = kBoostSpeed;
            post(game, "Speed Boost!");
            break;
        case SymbolKind::SpeedDown:
            race.playerStepsLeft = 0;
            race.speed = kSpeedAfterSpeedDown;
            post(game, "Speed Down!");
            break;
        case SymbolKind::BonusPoints:
            game.campaign.score += kScoreStep;
            post(game, "Bonus Points!");
            break;
        case SymbolKind::ScoreReduced:
            game.campaign.score = std::max(game.campaign.score - kScoreStep, 0);
            post(game, "Score Reduced!");
            break;
        case SymbolKind::WeaponsDeleted:
            // setUpRace does not restore guns or missiles, so the loss carries past this race.
            game.playerGuns() = 0;
            game.playerMissiles() = 0;
            race.energy = 0;
            post(game, "All Weapons Deleted!");
            break;
        case SymbolKind::SingleGun:
            pickUpGuns(game, 1);
            break;
        case SymbolKind::DoubleGun:
            pickUpGuns(game, 2);
            break;
        case SymbolKind::TripleGun:
            pickUpGuns(game, 3);
            break;
        case SymbolKind::MissilePickup:
            pickUpMissile(game);
            break;
        case SymbolKind::AccuracyDown:
            // Repeated pickups add up, but hitChanceAgainst halves the chance just once however
            // large the count is.
            race.accuracyPenalty += kAccuracyPenaltyStep;
            post(game, "Accuracy Down!");
            break;
        case SymbolKind::Shields:
            if (game.playerCar().hasShield != 0) {
                // Set rather than added: a second pickup refills to 21 turns.
                race.shieldTurns = kShieldTurns;
                post(game, "Shields Activated!");
            } else {
                post(game, "No Shield System Available!");
            }
            break;
        case SymbolKind::LaneSwitch:
            switchLane(game);
            break;
        case SymbolKind::DisplayDisrupt:
            race.disruptTurns += kDisruptStep;
            post(game, "Info Display Disrupted!");
            break;
        case SymbolKind::Spikes:
            // Shields stop the damage, but the message is posted either way.
            if (race.shieldTurns <= 0) race.armour -= kSpikeDamage;
            post(game, "Spikes!");
            break;
        case SymbolKind::Empty:
        case SymbolKind::StartLine:
        default:
            break;
    }
}

}  // namespace dravenix
