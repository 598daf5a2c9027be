/*
 * Shows a fixed page of advice under the same head as the car selection screen, then blinks a
 * prompt until a key arrives. The campaign is only read, and control goes back to the car
 * selection loop, which redraws its own screen over this one.
 */
#include <array>
#include <string_view>

#include "campaign/blinking_prompt.h"
#include "campaign/car_selection.h"

namespace dravenix {
namespace {

constexpr std::array<std::string_view, 15> kTips{
    "  * Your natural top speed is two spaces per turn faster than your opponents.",
    "    Control of your speed is essential to survival!",
    "",
    "  * Slamming enemies from the side or having them slam into you from behind",
    "    hurts them. Slamming into THEIR backside hurts you!",
    "",
    "  * Enemies will shoot you if you let them get behind you! If you're going to",
    "    overtake them unintentionally, stay out of their line of fire!",
    "",
    "  * Don't recognize the track symbols? Basically, the brighter colours are",
    "    often the better ones! (Though sometimes a speed down can save you from",
    "    rear-ending an opponent!)",
    "",
    "  * Always remember the order of events: You shoot first, then lane changes,",
    "    then forward movement, then enemy shoots you if you're in front!",
};

}  // namespace

void showTips(Console& console, const Catalogue& catalogue, const CampaignState& campaign) {
    drawScreenHead(console, catalogue, campaign, "Tips for New Enforcers!");

    console.setColour(PcColour::LightGrey, PcColour::Black);
    console.moveCursor(7, 1);
    // The 15 lines fill rows 7 to 21 and leave the cursor on row 22, clear of the prompt on row
    // 25.
    for (std::string_view line : kTips) console.printLine(line);

    blinkPromptUntilAnyKey(console, "Press any key to continue");
}

}  // namespace dravenix
