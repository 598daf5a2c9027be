#pragma once
// The command prompt of a turn.

#include "state/game_context.h"

namespace dravenix {

enum class CommandResult { Moved, Fired, QuitGame };

// Prints the prompt on row 25 and reads keys until one ends the command.
CommandResult readCommand(GameContext& game);

}  // namespace dravenix
