#include "race/command_input.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
CommandResult readCommand(GameContext&) { return CommandResult::QuitGame; }

}  // namespace dravenix
