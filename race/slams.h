#pragma once
// The two routines that hurt and remove enemies.

#include "state/game_context.h"

namespace dravenix {

// Enemy i (alive, in the player's cell) is shoved one cell ahead and damaged;
// the player slows to just below the enemies' speed.
void sideSlam(GameContext& game, int enemy);
// Books enemy i as wasted: 1000 points, not alive, one fewer left.
void wasteEnemy(GameContext& game, int enemy);

}  // namespace dravenix
