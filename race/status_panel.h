#pragma once
// Rows 18 to 21 of the race screen: the player's instruments and the target.

#include "state/game_context.h"

namespace dravenix {

// Draws the frame and every instrument, finding the target on the way, and
// lays the display disruption noise over the instruments while it lasts.
void drawStatusPanel(GameContext& game);

}  // namespace dravenix
