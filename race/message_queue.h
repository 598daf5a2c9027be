#pragma once
// Race events are queued here and shown at the next pass.

#include <string>

#include "state/game_context.h"

namespace dravenix {

// Appends the text; a pause above 0 makes the coming showing wait for space.
void postMessage(MessageQueue& queue, std::string text, int pause);
// Shows the queued messages on rows 22 to 25 (page by page when there are more
// than four), waits for space or the automatic 0.1 s, then empties the queue,
// clears slamKillPending and resets autoAdvanceTurn.
void showMessages(GameContext& game);

}  // namespace dravenix
