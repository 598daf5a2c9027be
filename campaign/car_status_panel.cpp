/*
 * Fills the status panel row by row from two sources: the catalogue gives what a car can have, the
 * campaign gives the guns and missiles it has now. startRow places the label and leaves the cursor
 * behind it, and the value is then printed in its own colour, so each label must come directly
 * before its value. Ratings go through small tables that turn a catalogue number into words and a
 * colour.
 */
#include "campaign/car_status_panel.h"

#include <span>
#include <string>
#include <string_view>

namespace dravenix {
namespace {

constexpr int kPanelColumn = 28;
constexpr int kLabelColour = 15;

// One line of a rating table. The value is matched exactly, not as a threshold: armour 15 gives
// "Medium Protection", while 16 would match nothing.
struct Rating {
    int value;
    std::string_view text;
    int colour;
};

//                                value  text                 colour
constexpr Rating kArmourRatings[]{{10, "Light Protection", 12},
                                  {15, "Medium Protection", 14},
                                  {20, "Heavy Protection", 10}};
constexpr Rating kAttackRatings[]{{1, "Low Damage", 12},
                                  {2, "Medium Damage", 14},
                                  {3, "High Damage", 10}};
constexpr Rating kWeightRatings[]{{1, "Light Weight", 12},
                                  {2, "Medium Weight", 14},
                                  {3, "Heavy Weight", 10},
                                  {4, "Ultra Weight", 11}};

void startRow(Console& console, int row, std::string_view label) {
    console.setColour(kLabelColour, 0);
    console.moveCursor(row, kPanelColumn);
    console.printText(label);
}

// A value missing from its table leaves the row with its label only.
void printRating(Console& console, std::span<const Rating> ratings, int value) {
    for (const Rating& rating : ratings) {
        if (rating.value != value) continue;
        console.setColour(rating.colour, 0);
        console.printText(rating.text);
        return;
    }
}

// printNumber gives each count its blanks: " 2 / 3 ".
void printFraction(Console& console, int colour, int count, int most) {
    console.setColour(colour, 0);
    console.printNumber(count);
    console.printText("/");
    console.printNumber(most);
}

}  // namespace

void drawCarStatusPanel(Console& console, const Catalogue& catalogue, const CampaignState& campaign, int carIndex) {
    const CarSpec& car = catalogue.cars[carIndex];

    // Catalogue names are padded to 8 characters, so the suffix starts at column 36 for each car.
    startRow(console, 7, std::string(car.name) + " - Car Status");
    console.setColour(7, 0);
    console.moveCursor(8, kPanelColumn);
    console.printText(std::string(44, '-'));

    startRow(console, 9, "Armour Rating     = ");
    printRating(console, kArmourRatings, car.armour);

    startRow(console, 10, "Attack Power      = ");
    printRating(console, kAttackRatings, car.attack);

    // This label and the missile label end at the equals sign, because printNumber brings its own
    // leading blank; the other labels carry one themselves.
    startRow(console, 11, "Guns Installed    =");
    printFraction(console, 11, campaign.gunsInstalled[carIndex], car.maxGuns);

    startRow(console, 12, "Shield Capability = ");
    if (car.hasShield == 1) {
        console.setColour(10, 0);
        console.printText("Yes");
    } else if (car.hasShield == 0) {
        console.setColour(12, 0);
        console.printText("No");
    }

    startRow(console, 13, "Missiles Loaded   =");
    if (car.hasLauncher != 0) {
        const int missiles = campaign.missilesLoaded[carIndex];
        // An empty launcher shows its zero in 14 instead of 10, to set it apart from a car that
        // cannot carry missiles at all.
        printFraction(console, missiles > 0 ? 10 : 14, missiles, campaign.missileCapacity);
    } else {
        console.setColour(12, 0);
        console.printText(" Not Possible");
    }

    startRow(console, 14, "Weight Rating     = ");
    printRating(console, kWeightRatings, car.weight);
}

}  // namespace dravenix
