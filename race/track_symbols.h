#pragma once
// What the symbol under the player's car does to it.

#include "state/game_context.h"

namespace dravenix {

// Applies the cell code the player has just entered; 0, 17 and unknown codes do nothing.
void applyTrackSymbol(GameContext& game, int cellCode);

}  // namespace dravenix
