#pragma once
// Car selection and the tips screen, shown before every race.

#include <string_view>

#include "state/campaign_state.h"
#include "console/console.h"

namespace dravenix {

enum class CarSelectionResult { StartRace, QuitGame };

// Draws the car selection screen from the campaign state.
void drawCarSelection(Console& console, const Catalogue& catalogue, const CampaignState& campaign);
// Runs the screen until key 0 (StartRace) or Escape (QuitGame); may change
// selectedCar and autoAdvance.
CarSelectionResult runCarSelection(Console& console, const Catalogue& catalogue, CampaignState& campaign);
// The opening of the car selection and tips screens: cleared in white on
// black, the header bar, and the heading centred on row 4 in light cyan.
void drawScreenHead(Console& console, const Catalogue& catalogue, const CampaignState& campaign,
                    std::string_view heading);
// The tips screen; returns after any key.
void showTips(Console& console, const Catalogue& catalogue, const CampaignState& campaign);

}  // namespace dravenix
