#include "race/weapons.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
void fireGuns(GameContext&) {}
void fireMissile(GameContext&) {}

}  // namespace dravenix
