#pragma once
// The text left on the screen when the program ends.

#include "state/campaign_state.h"
#include "console/console.h"

namespace dravenix {

// 1 after the last track is won, 2 with every car unlocked, otherwise 3.
int closingTextNumber(const CampaignState& campaign);
// Clears the screen in 7 on 0 and prints the chosen closing text.
void showClosingText(Console& console, const CampaignState& campaign);

}  // namespace dravenix
