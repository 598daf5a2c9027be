/*
 * Checks the tips screen that showTips() draws from the catalogue and the campaign state. A
 * MemoryConsole supplies scripted keys and prompt colours and keeps the resulting screen, which is
 * compared row by row and glyph by glyph with rows built by rowOf(). A second test watches the
 * prompt while it waits for a key.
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

TEST(TipsScreen, EveryRowAndItsColours) {
    MemoryConsole console;
    CampaignState campaign;
    campaign.score = 2500;
    campaign.currentTrack = 3;
    // Fixes the one colour draw of the prompt at 13, which the check of row 25 relies on.
    console.scriptDecoration({MemoryConsole::unitFor(13, 1, 15)});
    console.typeKeys("0");
    showTips(console, gameCatalogue(), campaign);

    // Row 1 depends on the state set above: the score 2500 and the name of track 3, whose 16
    // characters from column 65 end exactly in column 80.
    const std::vector<std::string> expected{
        rowOf({{1, " Enforcer's Score = 2500 "}, {65, "Foundry Quarter "}}),
        kBlankRow,
        kBlankRow,
        rowOf(30, "Tips for New Enforcers!"),
        kBlankRow,
        kBlankRow,
        rowOf(1, "  * Your natural top speed is two spaces per turn faster than your opponents."),
        rowOf(1, "    Control of your speed is essential to survival!"),
        kBlankRow,
        rowOf(1, "  * Slamming enemies from the side or having them slam into you from behind"),
        rowOf(1, "    hurts them. Slamming into THEIR backside hurts you!"),
        kBlankRow,
        rowOf(1, "  * Enemies will shoot you if you let them get behind you! If you're going to"),
        rowOf(1, "    overtake them unintentionally, stay out of their line of fire!"),
        kBlankRow,
        rowOf(1, "  * Don't recognize the track symbols? Basically, the brighter colours are"),
        rowOf(1, "    often the better ones! (Though sometimes a speed down can save you from"),
        rowOf(1, "    rear-ending an opponent!)"),
        kBlankRow,
        rowOf(1, "  * Always remember the order of events: You shoot first, then lane changes,"),
        rowOf(1, "    then forward movement, then enemy shoots you if you're in front!"),
        kBlankRow,
        kBlankRow,
        kBlankRow,
        rowOf(28, "Press any key to continue"),
    };
    for (int row = 1; row <= 25; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(console.rowText(row), expected[static_cast<std::size_t>(row - 1)]);
        for (int column = 1; column <= 80; ++column) {
            const Cell& cell = console.screen().cell(row, column);
            // Row 1 is a bar with its own colours, checked separately below. Blanks are skipped
            // because their foreground cannot be seen.
            if (row == 1 || cell.glyph == ' ') continue;
            SCOPED_TRACE(column);
            const int colour = row == 4 ? 11 : row == 25 ? 13 : 7;
            EXPECT_EQ(cell.foreground, colour);
            EXPECT_EQ(cell.background, 0);
        }
    }
    EXPECT_EQ(console.screen().cell(1, 1).background, 1);
    EXPECT_EQ(console.pollCount(), 1);
    EXPECT_FALSE(console.keysPending());
    EXPECT_EQ(console.screen().droppedOutput(), 0);
}

// The first poll finds no key and must lead to a redraw in the next colour. The second returns the
// Down arrow, which ends the wait, so exactly the colours 2 and 14 are seen.
TEST(TipsScreen, PromptBlinksUntilAKey) {
    MemoryConsole console;
    console.scriptDecoration({MemoryConsole::unitFor(2, 1, 15), MemoryConsole::unitFor(14, 1, 15)});
    std::vector<int> colours;
    console.setKeySource([&] {
        colours.push_back(console.screen().cell(25, 28).foreground);
        return colours.size() == 2 ? std::string("\x1b[B") : std::string();
    });
    showTips(console, gameCatalogue(), CampaignState{});
    EXPECT_EQ(colours, (std::vector<int>{2, 14}));
}

}  // namespace
}  // namespace dravenix
