/*
 * Draws the car selection screen whole from the campaign state and turns each key into a change of
 * that state, a visit to the tips or a result for the caller. A key that changes the campaign is
 * followed by a full redraw, so the drawing functions keep nothing between calls. The selected
 * car's number drives both the highlighted list entry and the status panel.
 */
#include "campaign/car_selection.h"

#include <string>
#include <string_view>

#include "campaign/car_status_panel.h"
#include "console/text_helpers.h"
#include "console/keys.h"
#include "race/header_bar.h"

namespace dravenix {
namespace {

constexpr int kListColumn = 10;

void drawCarList(Console& console, const Catalogue& catalogue, const CampaignState& campaign) {
    // Car k goes on row k + 6, so cars 1 to 8 fill rows 7 to 14, level with the status panel.
    for (int k = 1; k <= kCarCount; ++k) {
        std::string entry = " (" + numberText(k) + ") ";
        if (k <= campaign.carsUnlocked) {
            if (k == campaign.selectedCar) {
                console.setColour(PcColour::Yellow, PcColour::Red);
            } else {
                console.setColour(PcColour::White, PcColour::Black);
            }
            entry += std::string(catalogue.cars[k].name) + " ";
        } else {
            console.setColour(PcColour::DarkGrey, PcColour::Black);
            entry += "???";
        }
        console.moveCursor(k + 6, kListColumn);
        console.printText(entry);
    }
}

void drawAutoAdvance(Console& console, const CampaignState& campaign) {
    // Only 1 counts as on; another value is drawn as OFF, and the A key then turns it into 1.
    const bool on = campaign.autoAdvance == 1;
    console.setColour(on ? PcColour::LightGreen : PcColour::LightRed, PcColour::Black);
    console.moveCursor(21, 28);
    console.printText(on ? "(A) - Auto Advance is ON" : "(A) - Auto Advance is OFF");
    console.setColour(PcColour::White, PcColour::Black);
    console.moveCursor(22, std::nullopt);
    printCentred(console, on ? "Car movement only is advanced automatically" : "Car movement only is advanced manually");
}

// Only a one-character key "1".."9" has a number; every other key has 0.
int keyNumber(std::string_view key) {
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') return key[0] - '0';
    return 0;
}

}  // namespace

void drawScreenHead(Console& console, const Catalogue& catalogue, const CampaignState& campaign,
                    std::string_view heading) {
    console.setColour(PcColour::White, PcColour::Black);
    // clearScreen fills with the current background, so the colours must be set before it.
    console.clearScreen();
    drawHeaderBar(console, catalogue, campaign);
    console.setColour(PcColour::LightCyan, PcColour::Black);
    console.moveCursor(4, std::nullopt);
    printCentred(console, heading);
}

void drawCarSelection(Console& console, const Catalogue& catalogue, const CampaignState& campaign) {
    drawScreenHead(console, catalogue, campaign, "It's time to choose your Dravenix machine, Enforcer!");

    drawCarList(console, catalogue, campaign);

    console.setColour(PcColour::White, PcColour::Black);
    console.moveCursor(16, kListColumn);
    console.printText(" (0) BEGIN RACE!                                (T) View Tips!");

    drawCarStatusPanel(console, catalogue, campaign, campaign.selectedCar);

    console.setColour(PcColour::LightGrey, PcColour::Black);
    console.moveCursor(19, 11);
    // 61 dashes from column 11 end in column 71, where the panel's own 44 dashes from column 28
    // end too.
    console.printText(std::string(61, '-'));

    drawAutoAdvance(console, campaign);
}

CarSelectionResult runCarSelection(Console& console, const Catalogue& catalogue, CampaignState& campaign) {
    drawCarSelection(console, catalogue, campaign);
    for (;;) {
        const std::string key = waitForKey(console);
        const int number = keyNumber(key);
        if (upperKey(key) == 'A') {
            campaign.autoAdvance = campaign.autoAdvance == 1 ? 0 : 1;
        } else if (key == "0") {
            return CarSelectionResult::StartRace;
        } else if (upperKey(key) == 'T') {
            showTips(console, catalogue, campaign);
        } else if (key == std::string(1, kEscapeKey)) {
            return CarSelectionResult::QuitGame;
        } else if (number <= 0) {
            // The keys A, 0, T and Escape have number 0 as well, so they must be tested above this
            // branch. What is left here has no meaning and needs no redraw.
            continue;
        } else if (number <= campaign.carsUnlocked) {
            // A locked number, such as 5 with three cars unlocked, misses this branch and only
            // causes a redraw, so no key can select a locked car.
            campaign.selectedCar = number;
        }
        drawCarSelection(console, catalogue, campaign);
    }
}

}  // namespace dravenix
