#include "race/track_symbols.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
void applyTrackSymbol(GameContext&, int) {}

}  // namespace dravenix
