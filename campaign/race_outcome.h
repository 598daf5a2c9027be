#pragma once
// The end of a race: complete, wasted, or three laps survived.

#include "console/console.h"
#include "state/game_context.h"

namespace dravenix {

enum class RaceEndResult { RaceGoesOn, NextRace, EndOfGame };

// Decides whether the race goes on; when it has ended, shows its ending,
// awards bonuses, unlocks, offers the paid retry and sets the next track.
RaceEndResult checkRaceEnd(GameContext& game);
// Blinks "Press Backspace to Continue" on row 24 until Backspace, drawing its
// colours as blinkPromptUntilAnyKey does.
void waitForBackspace(Console& console);

}  // namespace dravenix
