#pragma once
// The race screen: header, track view, status panel and command panel.

#include "state/game_context.h"

namespace dravenix {

// Clears the screen and draws rows 1 to 21; finds the target on the way.
void drawRaceScreen(GameContext& game);
// Sets targetEnemy (0 for none) and hitChance from the current positions.
void findTarget(RaceState& race, const Enemies& enemies);
// Draws rows 22 to 24 with the allowed commands, builds commandKeys and
// notes laneAtCommand. Only called when no message is queued.
void drawCommandPanel(GameContext& game);

}  // namespace dravenix
