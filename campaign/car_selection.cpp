#include "campaign/car_selection.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
void drawCarSelection(Console&, const Catalogue&, const CampaignState&) {}
CarSelectionResult runCarSelection(Console&, const Catalogue&, CampaignState&) { return CarSelectionResult::QuitGame; }
void showTips(Console&, const Catalogue&, const CampaignState&) {}

}  // namespace dravenix
