/*
 * Puts the race into words for the line mode, building each line afresh from the GameContext and
 * keeping nothing between calls. viewOf lays track symbols and cars out in a table of lanes and
 * cells around the player; aheadLine and wholeView take what the lanes hold from it, while the
 * other lines read the race's fields directly. Distances are counted in cells from the player:
 * negative behind, 0 beside, positive ahead. The track is a ring, so positions go through
 * wrapped() before they are used.
 */
#include "lines/race_report.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "lines/spoken_names.h"

namespace dravenix::lines {

namespace {

// The player's own cell is the one in the middle of the sum, at index kCellsBehind. With three
// cells behind, index 3 is distance 0 and index 5 is 2 ahead.
constexpr int kViewCells = kCellsBehind + 1 + kCellsAhead;
constexpr int kMarkerSpacing = 10;

enum class Occupant { None, Player, Enemy };

// Both fields can be set, as a car may stand on a symbol; readers look at the occupant first.
struct ViewCell {
    int symbol = 0;
    Occupant occupant = Occupant::None;
};

// The view as the track view draws it: index 0 is three cells behind the player.
using LaneView = std::array<ViewCell, kViewCells>;
using View = std::array<LaneView, kLaneCount>;

// The remainder of a negative number is negative or 0 in C++, so a lap is added: -2 becomes
// kTrackLength - 2, the last cell but one.
int wrapped(int position) {
    position %= kTrackLength;
    return position < 0 ? position + kTrackLength : position;
}

View viewOf(const GameContext& game) {
    const RaceState& race = game.race;
    const int start = race.position - kCellsBehind;
    View view{};
    for (int lane = 0; lane < kLaneCount; ++lane)
        for (int j = 0; j < kViewCells; ++j) view[lane][j].symbol = game.grid.at(wrapped(start + j), lane);
    // Placed before the enemies, so an enemy on the same cell takes the player's place in the
    // table.
    if (race.lane >= 0 && race.lane < kLaneCount) view[race.lane][kCellsBehind].occupant = Occupant::Player;
    // Enemy records count from 1, which leaves targetEnemy free to use 0 for no target.
    for (int i = 1; i <= kEnemyRecords; ++i) {
        const EnemyCar& enemy = game.enemies[i];
        // Counted from the view's first cell and wrapped, so one comparison with kViewCells rules
        // out cars on both sides. With the player at 0 and three cells behind, an enemy on the
        // track's last cell gets index 2, which is 1 behind.
        const int j = wrapped(enemy.position - start);
        if (enemy.alive == 0 || j >= kViewCells || enemy.lane < 0 || enemy.lane >= kLaneCount) continue;
        view[enemy.lane][j].occupant = Occupant::Enemy;
    }
    return view;
}

std::string laneName(int lane) { return "lane " + std::to_string(lane + 1); }

// "4 ahead", "2 behind", "beside you".
std::string distance(int cells) {
    if (cells == 0) return "beside you";
    return std::to_string(std::abs(cells)) + (cells > 0 ? " ahead" : " behind");
}

// What one lane holds nearest: its nearest enemy (either way) and its
// nearest symbol ahead that no car covers.
std::string nearestIn(const LaneView& lane) {
    std::optional<int> enemy;
    std::optional<int> symbol;
    for (int j = 0; j < kViewCells; ++j) {
        const int cells = j - kCellsBehind;
        // Only a strictly nearer enemy replaces the one found, so of two equally far the one
        // behind is told, as the scan starts there.
        if (lane[j].occupant == Occupant::Enemy && (!enemy || std::abs(cells) < std::abs(*enemy))) enemy = cells;
        // The scan runs forwards, so the first symbol past the player is the nearest. Symbols
        // beside or behind the player are not told here.
        if (lane[j].occupant == Occupant::None && lane[j].symbol > 0 && cells > 0 && !symbol) symbol = cells;
    }
    std::string text;
    if (enemy) text = "enemy " + distance(*enemy);
    if (symbol) {
        const int j = *symbol + kCellsBehind;
        text += (text.empty() ? "" : ", ") + std::string(symbolName(lane[j].symbol)) + " " + distance(*symbol);
    }
    return text;
}

// Turns "lane 2: enemy 4 ahead" into "Lane 2: enemy 4 ahead." An empty text would still get its
// full stop, so callers check for that first where it can happen.
std::string sentence(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".";
}

// Guns need energy as well as a target and leave to fire; commandLine offers G on this test.
bool gunsOffered(const GameContext& game) {
    const RaceState& race = game.race;
    return race.canFire > 0 && race.targetEnemy > 0 && game.playerGuns() > 0 && race.energy > 0;
}

// Unlike the guns, a missile is offered with no energy left.
bool missileOffered(const GameContext& game) {
    const RaceState& race = game.race;
    return race.canFire > 0 && race.targetEnemy > 0 && game.playerMissiles() > 0;
}

}  // namespace

std::string raceStartLine(const GameContext& game) {
    const TrackSpec& track = game.catalogue.tracks[game.race.track];
    // The track's gang is an index into the catalogue's gangs, so both tables must fit together.
    return "Race on track " + std::to_string(game.race.track) + ", " + spokenText(track.name) + ", against " +
           spokenText(game.catalogue.gangs[track.gang].name) + ", " + counted(game.race.enemyCount, "car", "cars") +
           ".";
}

std::string stateLine(const GameContext& game) {
    const RaceState& race = game.race;
    const std::string place = laneName(race.lane) + ", score " + std::to_string(game.campaign.score);
    // During a disruption only the lane and score are told; the other values are held back.
    if (race.disruptTurns > 0) return sentence(place + ", the instruments show noise");
    std::string text = "lap " + std::to_string(race.lap) + " of " + std::to_string(kRaceLaps) + ", " + place +
                       ", speed " + std::to_string(race.speed) + ", armour " + std::to_string(race.armour) + " of " +
                       std::to_string(game.playerCar().armour) + ", energy " + std::to_string(race.energy) + ", " +
                       counted(game.playerGuns(), "gun", "guns");
    if (race.accuracyPenalty > 0) text += " (accuracy down)";
    const CarSpec& car = game.playerCar();
    // Missiles and shields are named only for a car that has the equipment: an empty launcher is
    // told as a count of 0, a missing one not at all.
    if (car.hasLauncher > 0) text += ", " + counted(game.playerMissiles(), "missile", "missiles");
    if (car.hasShield > 0) text += race.shieldTurns > 0 ? ", shields " + std::to_string(race.shieldTurns) : ", shields off";
    return sentence(text + ", enemies left " + std::to_string(race.enemiesLeft) + " of " +
                    std::to_string(race.enemyCount));
}

std::string aheadLine(const GameContext& game) {
    const View view = viewOf(game);
    const int own = game.race.lane;
    std::string text;
    // Adds one sentence for a lane, or nothing for a lane with nothing to tell. Lanes are numbered
    // from 0 inside and from 1 in words, so own lane 2 gives "Your lane 3: enemy 4 ahead."
    const auto add = [&](int lane, const std::string& what) {
        if (what.empty()) return;
        text += (text.empty() ? "" : " ") + sentence((lane == own ? "your " + laneName(lane) : laneName(lane)) + ": " + what);
    };
    // The player's lane comes first, being the most pressing to hear; the loop then takes the
    // others in rising order and skips it.
    if (own >= 0 && own < kLaneCount) add(own, nearestIn(view[own]));
    for (int lane = 0; lane < kLaneCount; ++lane)
        if (lane != own) add(lane, nearestIn(view[lane]));
    return text.empty() ? "Nothing in view." : text;
}

std::string fireLine(const GameContext& game) {
    const RaceState& race = game.race;
    // No target gives an empty string, which turnReport leaves out.
    if (race.targetEnemy <= 0) return "";
    const EnemyCar& enemy = game.enemies[race.targetEnemy];
    // Wrapped, so never negative: the target is told as ahead or beside. From two cells before the
    // end of the ring, an enemy at position 1 is 3 ahead.
    const int cells = wrapped(enemy.position - race.position);
    std::string text = "line of fire: enemy " + distance(cells) + " in " +
                       (enemy.lane == race.lane ? "your lane" : laneName(enemy.lane));
    // The enemy's armour is an instrument reading as well and is held back during a disruption.
    if (race.disruptTurns <= 0)
        text += ", armour " + std::to_string(enemy.armour) + " of " + std::to_string(game.enemyCarSpec().armour);
    // The same conditions as gunsOffered, the target having been checked above, so a hit chance is
    // told just when G is offered. With two guns it reads "hit chance 40% times 2".
    if (race.canFire > 0 && race.energy > 0 && game.playerGuns() > 0) {
        text += ", hit chance " + std::to_string(race.hitChance) + "%";
        if (game.playerGuns() > 1) text += " times " + std::to_string(game.playerGuns());
    }
    return sentence(text);
}

std::string commandLine(const GameContext& game) {
    const std::string& keys = game.race.commandKeys;
    const auto group = [&](std::string_view name, std::string_view digits) {
        std::string found;
        for (const char digit : digits) {
            // A digit is allowed when it stands at its own place in commandKeys: '1' at index 0,
            // '7' at index 6. The keys "12 45" give "same lane 4 5, lane down 1 2". The size check
            // lets the string be shorter than nine.
            const auto slot = static_cast<std::size_t>(digit - '1');
            if (slot < keys.size() && keys[slot] == digit) found += (found.empty() ? "" : " ") + std::string(1, digit);
        }
        return found.empty() ? std::string() : std::string(name) + " " + found;
    };
    std::string text = "Command?";
    bool first = true;
    // Groups run from the upper keypad row to the lower; one without an allowed digit is left out.
    for (const std::string& part : {group("lane up", "789"), group("same lane", "456"), group("lane down", "123")}) {
        if (part.empty()) continue;
        text += (first ? " " : ", ") + part;
        first = false;
    }
    if (gunsOffered(game)) text += ", G fire guns";
    if (missileOffered(game)) text += ", M fire missile";
    return text + ".";
}

std::vector<std::string> wholeView(const GameContext& game) {
    const View view = viewOf(game);
    std::vector<std::string> lines;
    lines.push_back("The view from " + std::to_string(kCellsBehind) + " behind to " + std::to_string(kCellsAhead) +
                    " ahead, you in " + laneName(game.race.lane) + ".");
    for (int lane = 0; lane < kLaneCount; ++lane) {
        std::string text;
        for (int j = 0; j < kViewCells; ++j) {
            const ViewCell& cell = view[lane][j];
            const int cells = j - kCellsBehind;
            std::string what;
            // A car hides the symbol under it, so only the car is told for that cell.
            if (cell.occupant == Occupant::Player) {
                what = "you";
            } else if (cell.occupant == Occupant::Enemy) {
                what = "enemy " + distance(cells);
            } else if (cell.symbol > 0) {
                what = std::string(symbolName(cell.symbol)) + " " + distance(cells);
            }
            if (!what.empty()) text += (text.empty() ? "" : ", ") + what;
        }
        lines.push_back(sentence(laneName(lane) + ": " + (text.empty() ? "empty" : text)));
    }
    // The borders mark every tenth cell: the one just before a multiple of 10.
    std::string markers;
    // More than one marker can be in view, hence the "and". With the player at position 8,
    // position 9 carries a marker (9 + 1 is a multiple of 10) and is told as "1 ahead".
    for (int j = 0; j < kViewCells; ++j) {
        const int position = wrapped(game.race.position - kCellsBehind + j);
        if ((position + 1) % kMarkerSpacing == 0)
            markers += (markers.empty() ? "" : " and ") + distance(j - kCellsBehind);
    }
    // Without a marker in view the line is left out. The 10 in the replacement is the length of
    // "beside you" and has nothing to do with kMarkerSpacing.
    if (!markers.empty()) {
        // A marker over the player's own cell reads "beside you"; say "at you".
        if (const std::size_t at = markers.find("beside you"); at != std::string::npos)
            markers.replace(at, 10, "at your cell");
        lines.push_back("Distance markers " + markers + ".");
    }
    return lines;
}

}  // namespace dravenix::lines
