#include "race/enemies.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
void rampEnemySpeed(RaceState&) {}
void driftEnemyLane(GameContext&, int) {}
void enemyFire(GameContext&) {}

}  // namespace dravenix
