#pragma once
// Enemy behaviour: the shared speed ramp, lane drift and fire.

#include "state/game_context.h"

namespace dravenix {

// enemySpeed grows by 1 while below 6.
void rampEnemySpeed(RaceState& race);
// A damaged enemy starts drifting and moves one lane per turn, edge to edge.
void driftEnemyLane(GameContext& game, int enemy);
// Enemies 1 to 3 cells behind the player, within one lane, hit it unless shields are up.
void enemyFire(GameContext& game);

}  // namespace dravenix
