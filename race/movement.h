#pragma once
// A turn's movement, one sub-step per pass of the race loop.

#include "state/game_context.h"

namespace dravenix {

// After a movement command: step counters, enemy speed ramp, drift and side slams.
void startTurnMovement(GameContext& game);
// One cell for each side that has steps left, the symbol under the player,
// rams, and the end of the turn when both sides are done. Does nothing when
// no steps are left.
void runSubStep(GameContext& game);

}  // namespace dravenix
