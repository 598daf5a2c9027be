#include "race/slams.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
void sideSlam(GameContext&, int) {}
void wasteEnemy(GameContext&, int) {}

}  // namespace dravenix
