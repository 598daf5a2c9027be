#pragma once
// Setting up a race: the player's state, the enemies and a freshly generated track.

#include "state/game_context.h"

namespace dravenix {

// Fills the race state, the seven enemies, the message queue and the track
// grid for the campaign's current track and selected car.
void setUpRace(GameContext& game);
// Every one of the 2,500 cells becomes 0.
void clearTrackGrid(TrackGrid& grid);
// Scatters the track's symbols over a cleared grid, drawing from the console's
// random source in the fixed order a replay relies on.
void generateTrack(TrackGrid& grid, const TrackSpec& track, Console& console);

}  // namespace dravenix
