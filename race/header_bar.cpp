/*
 * Paints all 80 columns of row 1 blue before writing the score and track name over them, so
 * nothing of an earlier screen shows between the two.
 */
#include "race/header_bar.h"

#include <string>

#include "console/text_helpers.h"

namespace dravenix {

void drawHeaderBar(Console& console, const Catalogue& catalogue, const CampaignState& campaign) {
    console.setColour(PcColour::Yellow, PcColour::Blue);
    console.moveCursor(1, 1);
    console.printText(std::string(80, ' '));
    console.moveCursor(1, 1);
    console.printText(" Enforcer's Score =");
    console.printNumber(campaign.score);
    printRightAligned(console, std::string(catalogue.tracks[campaign.currentTrack].name) + " ");
}

}  // namespace dravenix
