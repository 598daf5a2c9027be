#include "race/movement.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
void startTurnMovement(GameContext&) {}
void runSubStep(GameContext&) {}

}  // namespace dravenix
