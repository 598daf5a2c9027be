// Every line of every fixed text the player reads (the title, the tips, each
// race ending, the three closing texts), word for word and in its place, as
// the screens show it. One table, so that a slip in any line of any of them
// fails, not only in the first line of each.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/car_selection.h"
#include "campaign/closing_text.h"
#include "campaign/race_outcome.h"
#include "campaign/title_screen.h"
#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "console/text_helpers.h"
#include "tests/campaign/screen_rows.h"

namespace dravenix {
namespace {

using testing::kBlankRow;
using testing::rowOf;

// Real columns start at 1, so 0 is free to stand for "centred" and can't clash with a placed text.
constexpr int kCentred = 0;

// One expected row. Where a screen leaves its other rows unchecked, a row that must be blank needs
// an entry of its own with an empty text, as row 2 of the title has.
struct Line {
    // From 1 to 25: the test uses it unchecked as an index into a vector of 26 flags, so a larger
    // number would write past the end.
    int row;
    int column;  // where the text starts; kCentred for a centred text
    // A view, not a copy, so it must refer to text that outlives the table; the string literals
    // used below do.
    std::string_view text;  // empty: the row stays blank
};

// One case of the table: how to bring a screen up, and what the console must then hold. The test
// knows nothing else about a screen, so a new one needs only a new entry.
struct Screen {
    const char* name;
    // Runs the real screen code on the console it is given. It must type whatever keys that screen
    // waits for before calling it, because the test itself types none.
    std::function<void(MemoryConsole&)> show;
    // Every row the table does not name must be blank (a line added, lost or
    // moved shows there); false where a screen has more than fixed text.
    bool otherRowsBlank;
    // Order does not matter, as each entry is looked up by its own row.
    std::vector<Line> lines;
};

const std::string kKeyBackspace(1, kBackspaceKey);

// A race ended on `track` with the selected car (the Rako, not the first)
// in whatever state `set` leaves it; the ending's keys are typed ahead.
std::function<void(MemoryConsole&)> raceEnding(int track, std::string keys,
                                               std::function<void(GameContext&)> set) {
    // Captured by value: the returned function runs long after raceEnding has returned, when its
    // parameters are gone.
    return [=](MemoryConsole& console) {
        const Catalogue& catalogue = gameCatalogue();
        GameContext game(console, catalogue);
        // The track is kept both in the campaign and in the race; the two are set alike here and
        // at race.track below, so that no ending sees a mixture.
        game.campaign.currentTrack = track;
        game.campaign.selectedCar = 2;
        // Too few for some cases and enough for others: the track 3 case raises it to 5 and
        // expects a new car on row 8, while track 11 keeps 4 and expects that row blank.
        game.campaign.carsUnlocked = 4;
        game.race.track = track;
        // The opponents' car follows from the track by way of its gang, so a case names only its
        // track and the gang data agrees with it.
        game.race.enemyCar = catalogue.gangs[catalogue.tracks[track].gang].car;
        game.race.enemyCount = 7;
        // With two enemies left, armour above zero and lap 3 not yet over, this state has not met
        // the condition of any ending. Each case then changes just the values that bring about its
        // own.
        game.race.enemiesLeft = 2;
        game.race.armour = 9;
        game.race.lap = 3;
        set(game);
        // Must come before checkRaceEnd, which shows the ending and waits for its key within the
        // call.
        console.typeKeys(keys);
        // Guards against a case whose state ends nothing. The check is not fatal, so the row
        // comparisons still follow and show what was on the screen.
        EXPECT_NE(checkRaceEnd(game), RaceEndResult::RaceGoesOn);
    };
}

// Builds the closing text from two values alone, the rest of the campaign staying at its defaults.
// The cases separate the choices: (15, 6) is past the last track with fewer than 8 cars, (9, 8)
// has the 8 cars but tracks still to go, and (1, 3) has neither.
std::function<void(MemoryConsole&)> closing(int currentTrack, int carsUnlocked) {
    return [=](MemoryConsole& console) {
        CampaignState campaign;
        campaign.currentTrack = currentTrack;
        campaign.carsUnlocked = carsUnlocked;
        showClosingText(console, campaign);
    };
}

// Built on the first call and kept for the rest of the run, so the reference returned stays valid.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> kScreens{
        {"title", [](MemoryConsole& console) { console.typeKeys(" "); showTitleScreen(console); }, false, {
            {1, kCentred, "Orvandelquist Presents - A Text Mode Remake of..."},
            {2, 1, ""},
            {8, 1, ""},
            {9, 1, "The goal of the game is to survive QZRN's 14 amazing, virtual world racetracks"},
            {10, 1, "where the action is intense and death isn't real! You'll be going up against"},
            {11, 1, "five VICIOUS speed gangs, each with a packleader you don't ever want to meet,"},
            {12, 1, "but if you virtually kill them, you get their car!"},
            {13, 1, ""},
            {14, 1, "In each race you will be going down a track with the singular goal of taking"},
            {15, 1, "out each opponent before completing three laps. On each turn you can switch"},
            {16, 1, "lanes, accelerate, decelerate, stay at speed, and fire your weapons if you wish."},
            {17, 1, ""},
            {18, 1, "Also, pay very close attention to the track symbols as these can greatly"},
            {19, 1, "affect your car's status!"},
            {20, 1, ""},
            {21, 1, "Please Note: Orvandelquist is not affiliated with the creators of Dravenix in"},
            {22, 1, "any way. This is simply a freeware (and open source) fan game meant mostly as"},
            {23, 1, "a programming challenge."},
            {24, 1, ""},
            {25, kCentred, "Press any key to begin"},
        }},
        // The header bar on row 1 is the game's state, not fixed text.
        {"tips", [](MemoryConsole& console) {
             CampaignState campaign;
             // The expected rows do not depend on this track: row 1, which shows the state, is
             // neither named nor required to be blank.
             campaign.currentTrack = 5;
             console.typeKeys("x");
             showTips(console, gameCatalogue(), campaign);
         }, false, {
            {2, 1, ""},
            {3, 1, ""},
            {4, kCentred, "Tips for New Enforcers!"},
            {5, 1, ""},
            {6, 1, ""},
            {7, 1, "  * Your natural top speed is two spaces per turn faster than your opponents."},
            {8, 1, "    Control of your speed is essential to survival!"},
            {9, 1, ""},
            {10, 1, "  * Slamming enemies from the side or having them slam into you from behind"},
            {11, 1, "    hurts them. Slamming into THEIR backside hurts you!"},
            {12, 1, ""},
            {13, 1, "  * Enemies will shoot you if you let them get behind you! If you're going to"},
            {14, 1, "    overtake them unintentionally, stay out of their line of fire!"},
            {15, 1, ""},
            {16, 1, "  * Don't recognize the track symbols? Basically, the brighter colours are"},
            {17, 1, "    often the better ones! (Though sometimes a speed down can save you from"},
            {18, 1, "    rear-ending an opponent!)"},
            {19, 1, ""},
            {20, 1, "  * Always remember the order of events: You shoot first, then lane changes,"},
            {21, 1, "    then forward movement, then enemy shoots you if you're in front!"},
            {22, 1, ""},
            {23, 1, ""},
            {24, 1, ""},
            {25, kCentred, "Press any key to continue"},
        }},
        {"track 3 complete in lap 1, untouched and unarmed",
         raceEnding(3, kKeyBackspace, [](GameContext& game) {
             // Tracks 1 and 2 were won, so the car that becomes selectable is
             // this gang's.
             game.campaign.carsUnlocked = 5;
             // The bonuses are added before the score is shown: 4321 + 2500 + 1000 + 2500 = 10321,
             // as row 15 expects.
             game.campaign.score = 4321;
             game.race.enemiesLeft = 0;
             // Finishing in lap 1 leaves two laps, worth 2,500; the track 11 case finishes in lap
             // 2 and gets 1,000 for the one left.
             game.race.lap = 1;
             // Replaces the 9 of the common state, with which the track 11 case expects no damage
             // bonus on row 12.
             game.race.armour = 15;
             // Both weapons have to be off for the bonus on row 13. They are set on the selected
             // car, so this relies on selectedCar having been set before.
             game.playerGuns() = 0;
             game.playerMissiles() = 0;
         }), true, {
            {2, kCentred, "----------------------"},
            {3, kCentred, "RACE COMPLETE!"},
            {4, kCentred, "----------------------"},
            {6, kCentred, "The Steel Bolts have all been wasted!"},
            {8, kCentred, "Congratulations! You are now able to drive their Brodix cars!"},
            {10, kCentred, "2,500 Point Bonus for 2 Laps Remaining!"},
            {12, kCentred, "1,000 Point Bonus for taking No Damage!"},
            {13, kCentred, "2,500 Point Bonus for a No Weapons Clear!"},
            {15, kCentred, "Current Score = 10321"},
            {24, kCentred, "Press Backspace to Continue"},
        }},
        {"track 11 complete in lap 2", raceEnding(11, kKeyBackspace, [](GameContext& game) {
             // Only the lap bonus applies: 7000 + 1000 = 8000. Rows 8, 12 and 13 are not named and
             // so must be blank, which shows that no new car or other bonus is announced.
             game.campaign.score = 7000;
             game.race.enemiesLeft = 0;
             game.race.lap = 2;
         }), true, {
            {2, kCentred, "----------------------"},
            {3, kCentred, "RACE COMPLETE!"},
            {4, kCentred, "----------------------"},
            {6, kCentred, "The Cobras have all been wasted!"},
            {11, kCentred, "1,000 Point Bonus for 1 Lap Remaining!"},
            {15, kCentred, "Current Score = 8000"},
            {24, kCentred, "Press Backspace to Continue"},
        }},
        {"track 14 won", raceEnding(14, kKeyBackspace, [](GameContext& game) {
             // Still 56789 on the final screen: the race ends in lap 3, so no laps remain to be
             // paid for, and the common state earns no other bonus.
             game.campaign.score = 56789;
             game.race.enemiesLeft = 0;
         }), true, {
            {2, kCentred, "----------------------"},
            {3, kCentred, "RACE COMPLETE!"},
            {4, kCentred, "----------------------"},
            {6, kCentred, "The Grand Elites have all been wasted!"},
            {15, kCentred, "Congratulations, Enforcer! You have successfully fought your way through all"},
            {16, kCentred, "fourteen of QZRN's virtual speedways and have brought peace and justice to the"},
            {17, kCentred, "streets for our law abiding citizens to once again enjoy!"},
            {19, kCentred, "Final Score = 56789"},
            {24, kCentred, "Press Backspace to Continue"},
        }},
        {"wasted below the retry's price", raceEnding(5, kKeyBackspace, [](GameContext& game) {
             // One point short of the 20,000 a retry costs, so no question appears and the screen
             // waits for Backspace instead.
             game.campaign.score = 19999;
             game.race.armour = 0;
         }), true, {
            {2, kCentred, "----------------------"},
            {3, kCentred, "GAME OVER!"},
            {4, kCentred, "----------------------"},
            {6, kCentred, "The Grubs have wasted you!"},
            {15, kCentred, "Final Score = 19999"},
            {24, kCentred, "Press Backspace to Continue"},
        }},
        {"wasted with the retry offered", raceEnding(1, "n", [](GameContext& game) {
             // Exactly the price is enough for the offer. The "n" typed ahead declines it, and the
             // score is shown undiminished.
             game.campaign.score = 20000;
             // Below zero rather than at it, as a last hit can take more than is left; this must
             // count as wasted too.
             game.race.armour = -2;
         }), true, {
            {2, kCentred, "----------------------"},
            {3, kCentred, "GAME OVER!"},
            {4, kCentred, "----------------------"},
            {6, kCentred, "The Ravagers have wasted you!"},
            {15, kCentred, "Final Score = 20000"},
            {18, kCentred, "Spend 20,000 points to try this track again? (y/n)"},
        }},
        {"three laps survived with enough points", raceEnding(2, kKeyBackspace, [](GameContext& game) {
             // What counts is the gain in this race: 11000 - 1000 = 10000, just enough to advance.
             game.race.scoreAtStart = 1000;
             game.campaign.score = 11000;
             // The counter shows the lap being driven, so 4 means that three are complete, here
             // with two enemies still alive.
             game.race.lap = 4;
         }), true, {
            {2, kCentred, "----------------------"},
            {3, kCentred, "THAT WAS CLOSE!!"},
            {4, kCentred, "----------------------"},
            {6, kCentred, "The Cobras are still alive after 3 laps!"},
            {8, kCentred, "Fortunately, you earned enough points to be allowed to advance!"},
            {15, kCentred, "Current Score = 11000"},
            {24, kCentred, "Press Backspace to Continue"},
        }},
        {"three laps survived without", raceEnding(6, kKeyBackspace, [](GameContext& game) {
             // A gain of 14999 - 5000 = 9999, one point too few, although the total is higher than
             // in the case above that advances.
             game.race.scoreAtStart = 5000;
             game.campaign.score = 14999;
             game.race.lap = 4;
         }), true, {
            {2, kCentred, "----------------------"},
            {3, kCentred, "GAME OVER!"},
            {4, kCentred, "----------------------"},
            {6, kCentred, "The Ravagers are still alive after 3 laps!"},
            {8, kCentred, "Alas, you did not earn enough points to be allowed to advance!"},
            {15, kCentred, "Final Score = 14999"},
            {24, kCentred, "Press Backspace to Continue"},
        }},
        {"closing text 1: the campaign won", closing(15, 6), true, {
            {1, 1, "It's time for our Enforcer to take a well deserved rest! Even tough guys need"},
            {2, 1, "their beauty sleep! Tune in next time to Dravenix for more heat pounding,"},
            {3, 1, "adrenaline pumping action!"},
        }},
        {"closing text 2: every car unlocked", closing(9, 8), true, {
            {1, 1, "Seems our Enforcer needs a bit of break after that last little skirmish. Tune"},
            {2, 1, "in next time to Dravenix where our Enforcer takes it all the way!"},
        }},
        {"closing text 3: the rest", closing(1, 3), true, {
            {1, 1, "Look at that loser crawl to die... I'm sorry people, but that's the end of"},
            {2, 1, "the show. Tune in next time to Dravenix when we'll have a REAL Enforcer we can"},
            {3, 1, "be proud of!"},
        }},
    };
    return kScreens;
}

// Goes through the table in two passes for each screen: first the named rows against their texts,
// then, where the screen allows it, the remaining rows against blank. The checks are not fatal, so
// one run reports every wrong row.
TEST(FixedTexts, EveryLineWordForWordInItsPlace) {
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        // A new console for each screen, so that neither text nor unread keys carry over from the
        // one before.
        MemoryConsole console(7);
        screen.show(console);
        // Indexed by the row number itself, 1 to 25; entry 0 stays unused.
        std::vector<bool> named(26, false);
        for (const Line& line : screen.lines) {
            SCOPED_TRACE(::testing::Message() << "row " << line.row);
            // Marked whether or not the comparison below succeeds, so a wrong row is reported once
            // and not again as one that should be blank.
            named[static_cast<std::size_t>(line.row)] = true;
            const int length = static_cast<int>(line.text.size());
            // A centred text's column follows from its length, so rewording it in the table needs
            // no new column.
            const int column = line.column == kCentred ? centredColumn(length) : line.column;
            // Compares the whole row, blanks included, so a text shifted by one column or followed
            // by stray characters fails as well.
            EXPECT_EQ(console.rowText(line.row), line.text.empty() ? kBlankRow : rowOf(column, line.text));
        }
        // The title and the tips stop here, since they show more than their table names.
        if (!screen.otherRowsBlank) continue;
        for (int row = 1; row <= 25; ++row) {
            if (named[static_cast<std::size_t>(row)]) continue;
            SCOPED_TRACE(::testing::Message() << "row " << row << ", which holds no text");
            EXPECT_EQ(console.rowText(row), kBlankRow);
        }
    }
}

}  // namespace
}  // namespace dravenix
