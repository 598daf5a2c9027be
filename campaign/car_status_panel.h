#pragma once
// The status panel of the car selection screen: rows 7 to 14 from column 28.

#include "state/campaign_state.h"
#include "console/console.h"

namespace dravenix {

// The car's name and ratings, its guns and missiles as the campaign holds
// them for car `carIndex`.
void drawCarStatusPanel(Console& console, const Catalogue& catalogue, const CampaignState& campaign, int carIndex);

}  // namespace dravenix
