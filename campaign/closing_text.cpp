/*
 * Picks one of three farewells from how far the campaign got, then clears the screen and prints it
 * line by line.
 */
#include "campaign/closing_text.h"

#include <array>
#include <string_view>

namespace dravenix {

int closingTextNumber(const CampaignState& campaign) {
    // Tested before the cars, since a winner may hold every car too. A victory leaves currentTrack
    // at 15, one past the last of the 14 tracks; a race lost on track 14 leaves it at 14 and goes
    // on to the next test.
    if (campaign.currentTrack > kTrackCount) return 1;
    if (campaign.carsUnlocked >= kCarCount) return 2;
    return 3;
}

void showClosingText(Console& console, const CampaignState& campaign) {
    static constexpr std::array<std::string_view, 3> kWon{
        "It's time for our Enforcer to take a well deserved rest! Even tough guys need",
        "their beauty sleep! Tune in next time to Dravenix for more heat pounding,",
        "adrenaline pumping action!",
    };
    static constexpr std::array<std::string_view, 2> kAllCars{
        "Seems our Enforcer needs a bit of break after that last little skirmish. Tune",
        "in next time to Dravenix where our Enforcer takes it all the way!",
    };
    static constexpr std::array<std::string_view, 3> kLost{
        "Look at that loser crawl to die... I'm sorry people, but that's the end of",
        "the show. Tune in next time to Dravenix when we'll have a REAL Enforcer we can",
        "be proud of!",
    };

    console.setColour(PcColour::LightGrey, PcColour::Black);
    console.clearScreen();
    // Generic because the texts are arrays of different lengths.
    auto print = [&console](const auto& lines) {
        for (std::string_view line : lines) console.printLine(line);
    };
    switch (closingTextNumber(campaign)) {
        case 1: print(kWon); break;
        case 2: print(kAllCars); break;
        default: print(kLost); break;
    }
    console.printLine();
}

}  // namespace dravenix
