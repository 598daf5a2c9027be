// The screens as lines: each said once when it appears, a screen drawn again
// saying only what changed, a waiting prompt said once however long it
// blinks; the race's messages in order, a showing that goes on by itself
// silent; the line mode's own keys never reaching the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign/car_selection.h"
#include "campaign/race_outcome.h"
#include "campaign/title_screen.h"
#include "race/message_queue.h"
#include "race/race_screen.h"
#include "tests/lines/line_rig.h"

namespace dravenix::lines {
namespace {

using Lines = std::vector<std::string>;

long count(const Lines& lines, const std::string& line) { return std::count(lines.begin(), lines.end(), line); }

// Keys handed out one per poll after `waits` polls that find none, so that
// every prompt blinks a while before it is answered.
void feed(LineRig& rig, std::vector<std::string> keys, int waits = 30) {
    rig.keys.setKeySource([keys = std::move(keys), waits, next = std::size_t{0}, polls = 0]() mutable {
        if (next == keys.size() || ++polls <= waits) return std::string();
        polls = 0;
        return keys[next++];
    });
}

TEST(LineScreens, TheTitleIsSaidOnceWithTheLineModesKeysFirst) {
    LineRig rig;
    feed(rig, {"x"});
    showTitleScreen(rig.console);
    ASSERT_GE(rig.said.size(), 4u);
    EXPECT_EQ(rig.said[0], kLineModeKeys);
    EXPECT_EQ(rig.said[1], "Orvandelquist Presents - A Text Mode Remake of... DRAVENIX.");
    EXPECT_EQ(rig.said.back(), "Press any key to begin.");
    EXPECT_EQ(count(rig.said, "Press any key to begin."), 1);
    // Four paragraphs of introduction, each one line.
    EXPECT_EQ(rig.said.size(), 7u) << rig.text();
}

TEST(LineScreens, RepeatAndDescribeKeysNeverReachTheGame) {
    LineRig rig;
    // The title takes any key: had R or D reached it, it would have ended.
    feed(rig, {"r", "D"});
    EXPECT_THROW(showTitleScreen(rig.console), ScriptExhausted);
    const Lines said = rig.said;
    ASSERT_EQ(said.size(), 7u + 7u + 6u) << rig.text();
    // R: the last report again, the line mode's keys included.
    EXPECT_EQ(Lines(said.begin() + 7, said.begin() + 14), Lines(said.begin(), said.begin() + 7));
    // D: the whole screen.
    EXPECT_EQ(Lines(said.begin() + 14, said.end()), Lines(said.begin() + 1, said.begin() + 7));
}

TEST(LineScreens, CarSelectionSaysItselfThenOnlyWhatEachKeyChanged) {
    LineRig rig;
    CampaignState& campaign = rig.game.campaign;
    campaign.score = 31415;
    campaign.currentTrack = 5;
    campaign.carsUnlocked = 4;
    campaign.selectedCar = 2;
    campaign.missilesLoaded[3] = 2;
    // 6 is locked and changes nothing; A switches auto advance; 3 selects Tevo.
    // marks[k]: the lines said when key k is read.
    std::size_t marks[4] = {};
    int key = 0;
    rig.keys.setKeySource([&]() -> std::string {
        static const char* kKeys[] = {"6", "a", "3", "0"};
        marks[key] = rig.said.size();
        return kKeys[key++];
    });
    EXPECT_EQ(runCarSelection(rig.console, rig.game.catalogue, campaign), CarSelectionResult::StartRace);
    const Lines first(rig.said.begin(), rig.said.begin() + static_cast<std::ptrdiff_t>(marks[0]));
    EXPECT_EQ(first, (Lines{kLineModeKeys, "Score 31415, next track: Dustbowls.",
                            "Cars: 1 Tarsik, 2 Rako (selected), 3 Tevo, 4 Varek, 5 locked, 6 locked, 7 locked, 8 locked.",
                            "Selected car Rako: armour Medium Protection, attack Medium Damage, guns 1 of 3, shield yes, "
                            "missiles no launcher, weight Light Weight.",
                            "Auto advance is on: car movement only is advanced automatically.",
                            "Keys: 1 to 8 select a car, A switches auto advance, T shows the tips, 0 begins the race, "
                            "Escape quits."}));
    EXPECT_EQ(marks[1], marks[0]) << "the locked car said something";
    EXPECT_EQ(Lines(rig.said.begin() + static_cast<std::ptrdiff_t>(marks[1]),
                    rig.said.begin() + static_cast<std::ptrdiff_t>(marks[2])),
              Lines{"Auto advance is off: car movement only is advanced manually."});
    EXPECT_EQ(rig.since(marks[2]),
              (Lines{"Cars: 1 Tarsik, 2 Rako, 3 Tevo (selected), 4 Varek, 5 locked, 6 locked, 7 locked, 8 locked.",
                     "Selected car Tevo: armour Heavy Protection, attack Low Damage, guns 1 of 1, shield yes, "
                     "missiles 2 of 3, weight Heavy Weight."}));
}

TEST(LineScreens, ARaceEndSaysEveryLineOfItsScreenAndItsPromptOnce) {
    LineRig rig;
    GameContext& game = rig.game;
    game.campaign.score = 23456;
    game.campaign.currentTrack = 9;
    game.race.track = 9;
    game.race.armour = 0;
    game.race.enemiesLeft = 2;
    feed(rig, {std::string(1, kBackspaceKey), "x", "n"});
    EXPECT_EQ(checkRaceEnd(game), RaceEndResult::EndOfGame);
    EXPECT_EQ(rig.said, (Lines{kLineModeKeys, "GAME OVER!", "The Steel Bolts have wasted you!", "Final Score = 23456",
                               "Spend 20,000 points to try this track again? Y or N."}));
}

struct Page {
    std::vector<std::pair<std::string, int>> messages;  // text, pause
};

// Shows the pages one after the other as race passes do, answering a wait
// for Space after some empty polls.
LineRig& showPages(LineRig& rig, const std::vector<Page>& pages) {
    GameContext& game = rig.game;
    game.race.enemyCount = 4;
    game.race.enemiesLeft = 4;
    game.race.armour = game.playerCar().armour;
    feed(rig, {" ", " ", " ", " ", " "}, 20);
    for (const Page& page : pages) {
        for (const auto& [text, pause] : page.messages) postMessage(game.messages, text, pause);
        drawRaceScreen(game);
        showMessages(game);
    }
    return rig;
}

TEST(LineScreens, RaceMessagesAreSaidInOrderWithTheWaitOnceAndAnAutomaticShowingSilent) {
    LineRig rig;
    showPages(rig, {{{{"Moving cars... Press Spacebar to Advance...", 0}}},
                    {{{"Spikes!", 1}, {"Enemy Vehicle Wasted!", 1}, {"Moving cars... Press Spacebar to Advance...", 0}}},
                    {{{"Moving cars... Press Spacebar to Advance...", 0}}}});
    EXPECT_EQ(rig.said, (Lines{kLineModeKeys, "Drove over Spikes.", "Enemy wasted.", "Cars moving, press Space."}));
}

TEST(LineScreens, MoreThanFourMessagesAreSaidPageByPage) {
    LineRig rig;
    showPages(rig, {{{{"Energy Up!", 1},
                      {"Triple Gun Not Available - Double Gun Equipped!", 1},
                      {"Shields Activated!", 1},
                      {"Enemy Vehicle Wasted!", 1},
                      {"Enemy Vehicle Wasted!", 1},
                      {"Movement Complete! Press Spacebar to Advance...", 1}}}});
    EXPECT_EQ(rig.said, (Lines{kLineModeKeys, "Drove over Energy Up.",
                               "Drove over Triple Gun: this car takes a double gun.", "Drove over Shields: shields up.",
                               "Enemy wasted.", "Press Space.", "Enemy wasted.", "Movement complete, press Space."}));
}

}  // namespace
}  // namespace dravenix::lines
