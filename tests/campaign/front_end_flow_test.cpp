/*
 * Runs the whole program from the title to the closing text, with all keys typed in advance, and
 * checks what is left on the screen when the player quits at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "tests/campaign/screen_rows.h"

namespace dravenix {
namespace {

TEST(FrontEndFlow, EscapeAtTheFirstCarSelectionLeavesClosingTextThree) {
    MemoryConsole console;
    console.setEmptyPollLimit(10);
    GameContext game(console, gameCatalogue());
    // The "0" ends the title; were it passed on, car selection would start a race.
    console.typeKeys("0\x1b");
    runProgram(game);

    // No key may be left over: one ends the title, the other quits car selection.
    EXPECT_FALSE(console.keysPending());
    EXPECT_EQ(console.rowText(1),
              testing::rowOf(1, "Look at that loser crawl to die... I'm sorry people, but that's the end of"));
    EXPECT_EQ(console.rowText(2),
              testing::rowOf(1, "the show. Tune in next time to Dravenix when we'll have a REAL Enforcer we can"));
    EXPECT_EQ(console.rowText(3), testing::rowOf(1, "be proud of!"));
    EXPECT_EQ(console.rowText(4), testing::kBlankRow);
    EXPECT_EQ(game.campaign.currentTrack, 1);
}

}  // namespace
}  // namespace dravenix
