/*
 * Returns the macro DRAVENIX_GAME_VERSION as a view, without copying the text.
 */
#include "journal/game_version.h"

namespace dravenix::journal {

std::string_view gameVersion() { return DRAVENIX_GAME_VERSION; }

}  // namespace dravenix::journal
