#pragma once
// The spine of the program: start-up, the campaign loop and the race loop.

#include "campaign/race_outcome.h"
#include "state/game_context.h"

namespace dravenix {

// Seeds the random source, shows the title once, then runs car selection and
// races until the campaign ends, and leaves the closing text on the screen.
void runProgram(GameContext& game);

// The passes of one race after its set-up, until it ends: NextRace, or
// EndOfGame (also for Escape at the command prompt).
RaceEndResult runRace(GameContext& game);

}  // namespace dravenix
