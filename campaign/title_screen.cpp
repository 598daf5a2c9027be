#include "campaign/title_screen.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
void showTitleScreen(Console&) {}

}  // namespace dravenix
