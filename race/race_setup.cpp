#include "race/race_setup.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
void setUpRace(GameContext&) {}
void clearTrackGrid(TrackGrid& grid) { grid.clear(); }
void generateTrack(TrackGrid&, const TrackSpec&, Console&) {}

}  // namespace dravenix
