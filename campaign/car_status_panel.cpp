/*
 * Writes the panel row by row, each starting in the label colour and then switching colour for its
 * value. Fixed properties come from the catalogue, while guns and missiles come from the
 * campaign's counts for the same car index. Ratings are looked up in small tables that pair a
 * value with words and a colour. Nothing is erased here, so the caller must have cleared the
 * screen first.
 */
#include "campaign/car_status_panel.h"

#include <span>
#include <string>
#include <string_view>

namespace dravenix {
namespace {

constexpr int kPanelColumn = 28;
constexpr PcColour kLabelColour = PcColour::White;

struct Rating {
    int value;
    std::string_view text;
    PcColour colour;
};

//                                value  text                 colour
constexpr Rating kArmourRatings[]{{10, "Light Protection", PcColour::LightRed},
                                  {15, "Medium Protection", PcColour::Yellow},
                                  {20, "Heavy Protection", PcColour::LightGreen}};
constexpr Rating kAttackRatings[]{{1, "Low Damage", PcColour::LightRed},
                                  {2, "Medium Damage", PcColour::Yellow},
                                  {3, "High Damage", PcColour::LightGreen}};
constexpr Rating kWeightRatings[]{{1, "Light Weight", PcColour::LightRed},
                                  {2, "Medium Weight", PcColour::Yellow},
                                  {3, "Heavy Weight", PcColour::LightGreen},
                                  {4, "Ultra Weight", PcColour::LightCyan}};

// Sets the colour each time, since the value printed on the row before has left its own colour in
// force.
void startRow(Console& console, int row, std::string_view label) {
    console.setColour(kLabelColour, PcColour::Black);
    console.moveCursor(row, kPanelColumn);
    console.printText(label);
}

// A value missing from its table leaves the row with its label only.
void printRating(Console& console, std::span<const Rating> ratings, int value) {
    // Values match exactly, not by range: armour 15 prints "Medium Protection", while 17 would
    // match no entry and print nothing.
    for (const Rating& rating : ratings) {
        if (rating.value != value) continue;
        console.setColour(rating.colour, PcColour::Black);
        console.printText(rating.text);
        return;
    }
}

// printNumber gives each count its blanks: " 2 / 3 ".
void printFraction(Console& console, PcColour colour, int count, int most) {
    console.setColour(colour, PcColour::Black);
    console.printNumber(count);
    console.printText("/");
    console.printNumber(most);
}

}  // namespace

void drawCarStatusPanel(Console& console, const Catalogue& catalogue, const CampaignState& campaign, int carIndex) {
    // carIndex counts from 1 to kCarCount; the catalogue's operator[] asserts that range.
    const CarSpec& car = catalogue.cars[carIndex];

    // Names are padded to 8 characters, so " - Car Status" starts in column 36 whatever the car.
    startRow(console, 7, std::string(car.name) + " - Car Status");
    console.setColour(PcColour::LightGrey, PcColour::Black);
    console.moveCursor(8, kPanelColumn);
    console.printText(std::string(44, '-'));

    startRow(console, 9, "Armour Rating     = ");
    printRating(console, kArmourRatings, car.armour);

    startRow(console, 10, "Attack Power      = ");
    printRating(console, kAttackRatings, car.attack);

    // This label has no blank after "=" because printNumber puts a sign place before the digits.
    startRow(console, 11, "Guns Installed    =");
    printFraction(console, PcColour::LightCyan, campaign.gunsInstalled[carIndex], car.maxGuns);

    startRow(console, 12, "Shield Capability = ");
    if (car.hasShield == 1) {
        console.setColour(PcColour::LightGreen, PcColour::Black);
        console.printText("Yes");
    } else if (car.hasShield == 0) {
        console.setColour(PcColour::LightRed, PcColour::Black);
        console.printText("No");
    }

    startRow(console, 13, "Missiles Loaded   =");
    if (car.hasLauncher != 0) {
        const int missiles = campaign.missilesLoaded[carIndex];
        // Three colours tell the states apart: green with missiles loaded, yellow for an empty
        // launcher, and red below for a car without one. The capacity is one figure for the
        // campaign, not one per car.
        printFraction(console, missiles > 0 ? PcColour::LightGreen : PcColour::Yellow, missiles,
                      campaign.missileCapacity);
    } else {
        console.setColour(PcColour::LightRed, PcColour::Black);
        console.printText(" Not Possible");
    }

    startRow(console, 14, "Weight Rating     = ");
    printRating(console, kWeightRatings, car.weight);
}

}  // namespace dravenix
