/*
 * Draws the car selection once per case, with no keys involved, and compares the result with the
 * text and colours expected at fixed rows and columns. The first test covers the whole screen at
 * the start of a campaign; the later ones vary the selected car, the catalogue's ratings and auto
 * advance, and look only at the rows these change. Rows and columns count from 1, while the
 * vectors and strings holding the expected values count from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/car_selection.h"
#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "tests/campaign/screen_rows.h"

namespace dravenix {
namespace {

using testing::kBlankRow;
using testing::rowOf;

// From column 28, 44 hyphens end in column 71; from column 11, 61 hyphens end there too.
const std::string kHyphens44(44, '-');
const std::string kHyphens61(61, '-');
constexpr const char* kCommands = " (0) BEGIN RACE!                                (T) View Tips!";

// Checks every cell from `first` to `last`, both included. Calls that leave out `background` still
// require 0, so a highlight that spills into its neighbours fails.
void expectColours(const MemoryConsole& console, int row, int first, int last, int foreground, int background = 0) {
    for (int column = first; column <= last; ++column) {
        SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column);
        EXPECT_EQ(console.screen().cell(row, column).foreground, foreground);
        EXPECT_EQ(console.screen().cell(row, column).background, background);
    }
}

TEST(CarSelectionScreen, StartOfTheCampaign) {
    MemoryConsole console;
    const CampaignState campaign;
    drawCarSelection(console, gameCatalogue(), campaign);

    const std::vector<std::string> expected{
        rowOf({{1, " Enforcer's Score = 0 "}, {65, "Harbor Raceline "}}),
        kBlankRow,
        kBlankRow,
        rowOf(15, "It's time to choose your Dravenix machine, Enforcer!"),
        kBlankRow,
        kBlankRow,
        rowOf({{10, " (1) Tarsik   "}, {28, "Tarsik   - Car Status"}}),
        rowOf({{10, " (2) Rako     "}, {28, kHyphens44}}),
        rowOf({{10, " (3) Tevo     "}, {28, "Armour Rating     = Light Protection"}}),
        rowOf({{10, " (4) ???"}, {28, "Attack Power      = High Damage"}}),
        rowOf({{10, " (5) ???"}, {28, "Guns Installed    = 1 / 3"}}),
        rowOf({{10, " (6) ???"}, {28, "Shield Capability = Yes"}}),
        rowOf({{10, " (7) ???"}, {28, "Missiles Loaded   = 0 / 3"}}),
        rowOf({{10, " (8) ???"}, {28, "Weight Rating     = Light Weight"}}),
        kBlankRow,
        rowOf(10, kCommands),
        kBlankRow,
        kBlankRow,
        rowOf(11, kHyphens61),
        kBlankRow,
        rowOf(28, "(A) - Auto Advance is ON"),
        rowOf(20, "Car movement only is advanced automatically"),
        kBlankRow,
        kBlankRow,
        kBlankRow,
    };
    for (int row = 1; row <= 25; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(console.rowText(row), expected[static_cast<std::size_t>(row - 1)]);
    }

    // The bar on row 1 is coloured over all 80 columns, the blanks between its two texts included.
    expectColours(console, 1, 1, 80, 14, 1);
    expectColours(console, 4, 15, 66, 11);
    // The highlight covers the selected car's whole entry and no more.
    expectColours(console, 7, 10, 23, 14, 4);
    expectColours(console, 7, 24, 27, 15);
    expectColours(console, 8, 10, 23, 15);
    expectColours(console, 9, 10, 23, 15);
    for (int row = 10; row <= 14; ++row) expectColours(console, row, 10, 17, 8);
    expectColours(console, 16, 10, 71, 15);
    expectColours(console, 7, 28, 48, 15);
    expectColours(console, 8, 28, 71, 7);
    expectColours(console, 19, 11, 71, 7);
    EXPECT_EQ(console.screen().droppedOutput(), 0);
}

// The panel rows 9 to 14 from column 28, and the colour each value is shown in.
struct PanelCase {
    int car;
    int guns;
    int missiles;
    std::vector<std::string> rows;
    std::vector<int> valueColours;
};

TEST(CarSelectionScreen, StatusPanelOfTheSelectedCar) {
    // Between them the cases show each rating in its colour: for armour, attack and weight, 12, 14
    // and 10 run from the lowest to the highest, with 11 for Ultra Weight. The gun count is 11
    // whatever its value. Missiles are 14 at none loaded, 10 above that, and 12 for a car that
    // cannot carry them.
    const std::vector<PanelCase> cases{
        {1, 1, 0,
         {"Armour Rating     = Light Protection", "Attack Power      = High Damage", "Guns Installed    = 1 / 3 ",
          "Shield Capability = Yes", "Missiles Loaded   = 0 / 3 ", "Weight Rating     = Light Weight"},
         {12, 10, 11, 10, 14, 12}},
        {2, 2, 0,
         {"Armour Rating     = Medium Protection", "Attack Power      = Medium Damage", "Guns Installed    = 2 / 3 ",
          "Shield Capability = Yes", "Missiles Loaded   = Not Possible", "Weight Rating     = Light Weight"},
         {14, 14, 11, 10, 12, 12}},
        {3, 0, 2,
         {"Armour Rating     = Heavy Protection", "Attack Power      = Low Damage", "Guns Installed    = 0 / 1 ",
          "Shield Capability = Yes", "Missiles Loaded   = 2 / 3 ", "Weight Rating     = Heavy Weight"},
         {10, 12, 11, 10, 10, 10}},
        {5, 2, 0,
         {"Armour Rating     = Medium Protection", "Attack Power      = Medium Damage", "Guns Installed    = 2 / 2 ",
          "Shield Capability = Yes", "Missiles Loaded   = Not Possible", "Weight Rating     = Ultra Weight"},
         {14, 14, 11, 10, 12, 11}},
        {6, 1, 3,
         {"Armour Rating     = Heavy Protection", "Attack Power      = Low Damage", "Guns Installed    = 1 / 2 ",
          "Shield Capability = No", "Missiles Loaded   = 3 / 3 ", "Weight Rating     = Heavy Weight"},
         {10, 12, 11, 12, 10, 10}},
        {8, 2, 0,
         {"Armour Rating     = Heavy Protection", "Attack Power      = High Damage", "Guns Installed    = 2 / 2 ",
          "Shield Capability = No", "Missiles Loaded   = Not Possible", "Weight Rating     = Medium Weight"},
         {10, 10, 11, 12, 12, 14}},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "car " << c.car);
        MemoryConsole console;
        CampaignState campaign;
        campaign.carsUnlocked = 8;
        campaign.selectedCar = c.car;
        // Both arrays are indexed by car number, so car 1 uses element 1. Only the selected car's
        // counts are set, and the panel has to read that car's elements.
        campaign.gunsInstalled[c.car] = c.guns;
        campaign.missilesLoaded[c.car] = c.missiles;
        drawCarSelection(console, gameCatalogue(), campaign);

        const std::string name(gameCatalogue().cars[c.car].name);
        EXPECT_EQ(console.textAt(7, 28, 48), name + " - Car Status");
        for (int i = 0; i < 6; ++i) {
            const int row = 9 + i;
            const std::string& text = c.rows[static_cast<std::size_t>(i)];
            SCOPED_TRACE(row);
            // The comparison runs to column 80, so anything left standing after the value fails as
            // well.
            EXPECT_EQ(console.textAt(row, 28, 80), rowOf(28, text).substr(27));
            // Labels end in column 46 ("=") or 47 (the blank after it).
            expectColours(console, row, 28, 46, 15);
            // The text starts in column 28. "Guns Installed    = 1 / 3 " has 26 characters, so its
            // value ends in column 53, and the blank after the 3 must have the value's colour too.
            const int lastValueColumn = 27 + static_cast<int>(text.size());
            expectColours(console, row, 48, lastValueColumn, c.valueColours[static_cast<std::size_t>(i)]);
        }
    }
}

// Ratings above and below the known ones must draw the label and leave the rest of the row blank.
// The changes are made to a copy, so the catalogue the other tests use keeps its values.
TEST(CarSelectionScreen, RatingMissingFromItsTableLeavesTheLabelAlone) {
    Catalogue catalogue = gameCatalogue();
    catalogue.cars[1].armour = 12;
    catalogue.cars[1].attack = 4;
    catalogue.cars[1].weight = 0;
    MemoryConsole console;
    drawCarSelection(console, catalogue, CampaignState{});
    EXPECT_EQ(console.textAt(9, 28, 80), rowOf(28, "Armour Rating     = ").substr(27));
    EXPECT_EQ(console.textAt(10, 28, 80), rowOf(28, "Attack Power      = ").substr(27));
    EXPECT_EQ(console.textAt(14, 28, 80), rowOf(28, "Weight Rating     = ").substr(27));
}

TEST(CarSelectionScreen, AutoAdvanceRows) {
    struct Case {
        int autoAdvance;
        std::string row21;
        int colour21;
        std::string row22;
    };
    const std::vector<Case> cases{
        {1, rowOf(28, "(A) - Auto Advance is ON"), 10, rowOf(20, "Car movement only is advanced automatically")},
        {0, rowOf(28, "(A) - Auto Advance is OFF"), 12, rowOf(22, "Car movement only is advanced manually")},
        // Only 1 means on.
        {2, rowOf(28, "(A) - Auto Advance is OFF"), 12, rowOf(22, "Car movement only is advanced manually")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoAdvance);
        MemoryConsole console;
        CampaignState campaign;
        campaign.autoAdvance = c.autoAdvance;
        drawCarSelection(console, gameCatalogue(), campaign);
        EXPECT_EQ(console.rowText(21), c.row21);
        EXPECT_EQ(console.rowText(22), c.row22);
        // Column 51 ends the "ON" text; the last F of "OFF" in column 52 is not checked for
        // colour.
        expectColours(console, 21, 28, 51, c.colour21);
        // Columns 22 to 59 hold the shorter "manually" text in full and lie inside the longer one,
        // which runs from 20 to 62, so one range serves both.
        expectColours(console, 22, 22, 59, 15);
    }
}

}  // namespace
}  // namespace dravenix
