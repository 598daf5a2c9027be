#pragma once
// The 13-position window of the track on rows 2 to 17.

#include "state/game_context.h"

namespace dravenix {

// Draws borders, lanes, symbols, distance markers, the player's car and the
// alive enemies; windowStart may be any integer (it is brought into 0..499).
void drawTrackView(Console& console, const Catalogue& catalogue, const TrackGrid& grid, const Enemies& enemies,
                   int windowStart, int playerPosition, int playerLane, int playerCar, int enemyCar);

}  // namespace dravenix
