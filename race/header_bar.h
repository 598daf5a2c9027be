#pragma once
// Row 1 of the car selection, tips and race screens.

#include "state/campaign_state.h"
#include "console/console.h"

namespace dravenix {

// A yellow-on-blue bar: " Enforcer's Score =" and the score at the left, the
// current track's name and one blank ending in column 80.
void drawHeaderBar(Console& console, const Catalogue& catalogue, const CampaignState& campaign);

}  // namespace dravenix
