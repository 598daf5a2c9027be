/*
 * Checks the bar on row 1, whose score starts at the left edge and whose track name ends at the
 * right one.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "race/header_bar.h"

namespace dravenix {
namespace {

TEST(HeaderBar, ScoreLeftTrackNameRightAllYellowOnBlue) {
    MemoryConsole console;
    CampaignState campaign;
    drawHeaderBar(console, gameCatalogue(), campaign);
    // The score text takes 22 cells and the name 16, each with its outer space, which leaves 42
    // blanks between them.
    const std::string expected =
        " Enforcer's Score = 0 " + std::string(80 - 22 - 16, ' ') + "Harbor Raceline ";
    EXPECT_EQ(console.rowText(1), expected);
    for (int column = 1; column <= 80; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(console.screen().cell(1, column).foreground, 14);
        EXPECT_EQ(console.screen().cell(1, column).background, 1);
    }
}

TEST(HeaderBar, LargeScoreAndLongTrackName) {
    MemoryConsole console;
    CampaignState campaign;
    campaign.score = 123456;
    campaign.currentTrack = 8;
    drawHeaderBar(console, gameCatalogue(), campaign);
    // Six digits widen the score text to 27 cells; the 25-cell name must then start at column 56
    // to end at 80.
    EXPECT_EQ(console.textAt(1, 1, 27), " Enforcer's Score = 123456 ");
    EXPECT_EQ(console.textAt(1, 56, 80), "The Quantum Reactor Loop ");
}

}  // namespace
}  // namespace dravenix
