#pragma once
// A race turn in words, read from the race as it stands at a command prompt
// (what the game's observer hands over): the same fields the race screen
// shows, in the same terms, hidden where the screen hides them (a car covers
// the symbol of its cell; a disrupted display shows noise).

#include <string>
#include <vector>

#include "state/game_context.h"

namespace dravenix::lines {

// The view's reach: three cells behind the player, nine ahead.
inline constexpr int kCellsBehind = 3;
inline constexpr int kCellsAhead = 9;

// "Track 3, Neon Alley, against the Night Razors."
std::string raceStartLine(const GameContext& game);
// Lap, lane, speed, score, armour, energy, guns, missiles, shields, enemies.
std::string stateLine(const GameContext& game);
// Your lane, then every other lane that holds something: its nearest enemy
// and its nearest symbol ahead, with their distances in cells.
std::string aheadLine(const GameContext& game);
// The enemy in the line of fire with its armour and the hit chance the
// command panel shows; "" when there is none.
std::string fireLine(const GameContext& game);
// The commands the command panel offers now.
std::string commandLine(const GameContext& game);
// The whole view, lane by lane, every cell that is not empty, and where the
// distance markers stand.
std::vector<std::string> wholeView(const GameContext& game);

}  // namespace dravenix::lines
