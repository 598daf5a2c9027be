#pragma once
// The player's guns and missiles.

#include "state/game_context.h"

namespace dravenix {

// A volley from every installed gun at targetEnemy with hitChance.
void fireGuns(GameContext& game);
// One missile at targetEnemy; it never misses.
void fireMissile(GameContext& game);

}  // namespace dravenix
