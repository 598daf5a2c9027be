#include "race/track_view.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
void drawTrackView(Console&, const Catalogue&, const TrackGrid&, const Enemies&, int, int, int, int, int) {}

}  // namespace dravenix
