#include "race/race_screen.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
void drawRaceScreen(GameContext&) {}
void findTarget(RaceState&, const Enemies&) {}
void drawCommandPanel(GameContext&) {}

}  // namespace dravenix
