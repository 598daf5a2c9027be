#include "campaign/race_outcome.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
RaceEndResult checkRaceEnd(GameContext&) { return RaceEndResult::EndOfGame; }
void waitForBackspace(Console&) {}

}  // namespace dravenix
