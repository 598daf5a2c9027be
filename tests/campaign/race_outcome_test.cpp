/*
 * Exercises checkRaceEnd(), which decides whether a race goes on, leads to the next race or ends
 * the game, and waitForBackspace(), the prompt that closes an ending screen. The race tests build
 * a Race, overwrite the few fields that decide the ending, script the player's keys on its
 * MemoryConsole, call checkRaceEnd() once, and then compare the result, the campaign state and the
 * screen. The keys have to be scripted before the call, because the prompts poll for them while it
 * runs. Expected rows are built by centred() and checked by expectScreen(), so stray output on an
 * unlisted row fails too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/race_outcome.h"
#include "console/memory_console.h"
#include "console/text_helpers.h"

namespace dravenix {
namespace {

const std::string kBlankRow(80, ' ');
const std::string kBackspace(1, kBackspaceKey);

// A full 80-column row holding `text` centred, as a player would see it.
std::string centred(std::string_view text) {
    // centredColumn() counts columns from 1, so the number of leading blanks is one less than the
    // column: the 27 characters of kPrompt start in column 28, after 27 blanks.
    std::string row(static_cast<std::size_t>(centredColumn(static_cast<int>(text.size())) - 1), ' ');
    row += text;
    // rowText() returns a row with its trailing blanks, so the expected row needs them as well;
    // kPrompt gets 26, which makes 27 + 27 + 26 = 80.
    row.resize(80, ' ');
    return row;
}

using Rows = std::map<int, std::string>;

// Every row of the screen: the listed ones must hold exactly their text
// centred, all others must be blank.
void expectScreen(const MemoryConsole& console, const Rows& rows) {
    for (int row = 1; row <= 25; ++row) {
        // The trace lives for one pass of the loop, so a failure names the row it belongs to.
        SCOPED_TRACE("row " + std::to_string(row));
        const auto found = rows.find(row);
        EXPECT_EQ(console.rowText(row), found == rows.end() ? kBlankRow : centred(found->second));
    }
}

// The foreground and background of every glyph of the text centred on a row.
void expectTextColour(const MemoryConsole& console, int row, std::string_view text, int foreground,
                      int background = 0) {
    SCOPED_TRACE("colour of row " + std::to_string(row));
    // The start is worked out from the length of the text, not searched for on the screen. The
    // caller must therefore pass the complete centred line, since a part of it would be looked for
    // in the wrong columns.
    const int first = centredColumn(static_cast<int>(text.size()));
    for (int column = first; column < first + static_cast<int>(text.size()); ++column) {
        EXPECT_EQ(console.screen().cell(row, column).foreground, foreground) << "column " << column;
        EXPECT_EQ(console.screen().cell(row, column).background, background) << "column " << column;
    }
}

const std::string kRule = "----------------------";
const std::string kPrompt = "Press Backspace to Continue";
const std::string kRetry = "Spend 20,000 points to try this track again? (y/n)";

// A race in its middle on the given track: lap 2, the selected car's full
// armour, two enemies alive, the gang's car as the enemies' car. The Rako
// (armour 15) is selected by default; car 1 (armour 10) carries weapons the
// selected car has not.
struct Race {
    // Must stay declared before game: members are built in declaration order, and the initialiser
    // of game is handed this console.
    MemoryConsole console;
    GameContext game{console, gameCatalogue()};

    // The track number alone picks the opposition, through the track's gang to that gang's car.
    // selectedCar is set before playerCar() is asked for its armour, so the race starts undamaged
    // in the chosen car. With these values no ending applies yet; a test has to change the
    // enemies, the armour or the lap to bring one about.
    explicit Race(int track, int selectedCar = 2) {
        const Catalogue& catalogue = gameCatalogue();
        game.campaign.currentTrack = track;
        game.campaign.selectedCar = selectedCar;
        // Weapons on a car that is not being driven. Code that looked at car 1 instead of the
        // selected car would refuse the No Weapons bonus or miss that the guns are lost.
        game.campaign.gunsInstalled[1] = 3;
        game.campaign.missilesLoaded[1] = 2;
        game.race.track = track;
        game.race.enemyCar = catalogue.gangs[catalogue.tracks[track].gang].car;
        game.race.armour = game.playerCar().armour;
        game.race.lap = 2;
        // Grows with the track and stops at seven: track 1 gives 4 enemies, track 3 gives 6, and
        // from track 4 on it is 7.
        game.race.enemyCount = std::min(track + 3, 7);
        game.race.enemiesLeft = 2;
    }
};

// Pins the priority of the endings by making several conditions true at once. A wasted gang wins
// over a wasted player and over finished laps, and a wasted player wins over finished laps. The
// exact results are left to the later tests; here the line on row 6 tells which ending was chosen.
TEST(RaceOutcome, EndingIsChosenInOrderCompleteWastedThreeLaps) {
    struct Case {
        const char* name;
        int enemiesLeft;
        int slamKillPending;
        int armour;
        int lap;
        const char* gangLine;  // nullptr: the race goes on and nothing is shown
    };
    // Lap 4 stands for three finished laps, so lap 3 still races on. Zero and negative counts are
    // both listed because enemies and armour can drop below zero and must end the race just as
    // zero does.
    const Case cases[] = {
        {"race on", 2, 0, 5, 3, nullptr},
        {"gang wasted", 0, 0, 5, 2, "The Cobras have all been wasted!"},
        {"gang wasted below zero", -1, 0, 5, 2, "The Cobras have all been wasted!"},
        {"gang wasted while wasted too", 0, 0, 0, 2, "The Cobras have all been wasted!"},
        {"gang wasted after three laps", 0, 0, 5, 4, "The Cobras have all been wasted!"},
        {"slam kill not yet shown", 0, 1, 5, 2, nullptr},
        // Until the last slam kill has been seen nothing ends the race: not
        // the player's armour, not the laps (the next pass completes it).
        {"slam kill pending, player wasted", 0, 1, 0, 2, nullptr},
        {"slam kill pending, three laps", 0, 1, 5, 4, nullptr},
        {"slam kill pending, wasted after three laps", 0, 1, -3, 4, nullptr},
        {"player wasted", 3, 0, 0, 2, "The Cobras have wasted you!"},
        {"player below zero after three laps", 3, 0, -2, 4, "The Cobras have wasted you!"},
        {"three laps", 3, 0, 1, 4, "The Cobras are still alive after 3 laps!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Race race(2);
        MemoryConsole& console = race.console;
        GameContext& game = race.game;
        game.race.enemiesLeft = c.enemiesLeft;
        game.race.slamKillPending = c.slamKillPending;
        game.race.armour = c.armour;
        game.race.lap = c.lap;
        // Scripted for the cases without an ending too. There the key has to stay unread, which
        // the poll count of 0 confirms.
        console.typeKeys(kBackspace);

        const RaceEndResult result = checkRaceEnd(game);
        if (c.gangLine == nullptr) {
            EXPECT_EQ(result, RaceEndResult::RaceGoesOn);
            EXPECT_EQ(console.pollCount(), 0);
            for (int row = 1; row <= 25; ++row) EXPECT_EQ(console.rowText(row), kBlankRow);
        } else {
            EXPECT_NE(result, RaceEndResult::RaceGoesOn);
            EXPECT_EQ(console.rowText(6), centred(c.gangLine));
        }
    }
}

// Earns every bonus together. Winning in lap 1 leaves 2 laps for 2,500 points, full armour gives
// 1,000 and empty weapons give 2,500, so 4321 grows by 6000 to 10321.
TEST(RaceOutcome, CompletingTrackThreeInLapOneUntouchedAndUnarmedEarnsEverything) {
    Race race(3, 2);
    MemoryConsole& console = race.console;
    GameContext& game = race.game;
    game.campaign.carsUnlocked = 5;  // tracks 1 and 2 were won
    game.campaign.score = 4321;
    game.race.lap = 1;
    game.race.enemiesLeft = 0;
    // The bonus needs both guns and missiles at zero when the race ends. playerGuns() and
    // playerMissiles() hand out references, so assigning to them changes the selected car's stock.
    game.playerGuns() = 0;
    game.playerMissiles() = 0;
    console.typeKeys(kBackspace);

    EXPECT_EQ(checkRaceEnd(game), RaceEndResult::NextRace);

    const std::string unlock = "Congratulations! You are now able to drive their Brodix cars!";
    // The score line already includes the bonuses, so they must be added before it is printed.
    expectScreen(console, {
        {2, kRule},
        {3, "RACE COMPLETE!"},
        {4, kRule},
        {6, "The Steel Bolts have all been wasted!"},
        {8, unlock},
        {10, "2,500 Point Bonus for 2 Laps Remaining!"},
        {12, "1,000 Point Bonus for taking No Damage!"},
        {13, "2,500 Point Bonus for a No Weapons Clear!"},
        {15, "Current Score = 10321"},
        {24, kPrompt},
    });
    expectTextColour(console, 2, kRule, 15);
    expectTextColour(console, 3, "RACE COMPLETE!", 10);
    expectTextColour(console, 4, kRule, 15);
    expectTextColour(console, 6, "The Steel Bolts have all been wasted!", 7);
    expectTextColour(console, 8, unlock, 14);
    expectTextColour(console, 10, "2,500 Point Bonus for 2 Laps Remaining!", 11);
    expectTextColour(console, 13, "2,500 Point Bonus for a No Weapons Clear!", 11);
    expectTextColour(console, 15, "Current Score = 10321", 7);

    EXPECT_EQ(game.campaign.score, 4321 + 6000);
    EXPECT_EQ(game.campaign.carsUnlocked, 6);
    EXPECT_EQ(game.campaign.currentTrack, 4);
    // The bonus was judged on 0 guns, yet the car leaves with 1. The free gun has to be handed out
    // after the weapons check, or the No Weapons bonus could not be earned this way.
    EXPECT_EQ(game.playerGuns(), 1);
    EXPECT_EQ(game.playerMissiles(), 0);
}

// Varies lap, armour and weapons separately so that no bonus can hide behind another. Each bonus
// keeps its own row, 10 or 11 for the laps, 12 for the armour and 13 for the weapons, and the row
// of a missed bonus stays blank instead of closing up. One missile left is enough to lose the
// weapons bonus.
TEST(RaceOutcome, EachBonusIsEarnedOnItsOwn) {
    struct Case {
        const char* name;
        int lap;
        int armourLost;
        int guns;
        int missiles;
        int points;
        Rows bonusRows;
    };
    const Case cases[] = {
        {"lap 2, damaged, armed", 2, 1, 1, 0, 1000, {{11, "1,000 Point Bonus for 1 Lap Remaining!"}}},
        {"lap 3, untouched, armed", 3, 0, 2, 0, 1000, {{12, "1,000 Point Bonus for taking No Damage!"}}},
        {"lap 3, damaged, missiles only", 3, 4, 0, 1, 0, {}},
        {"lap 1, damaged, unarmed", 1, 9, 0, 0, 5000,
         {{10, "2,500 Point Bonus for 2 Laps Remaining!"}, {13, "2,500 Point Bonus for a No Weapons Clear!"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Track 9 lies beyond the tracks that unlock cars, so row 8 stays empty and the screen
        // differs between cases only in its bonuses and score.
        Race race(9);
        MemoryConsole& console = race.console;
        GameContext& game = race.game;
        game.campaign.score = 700;
        game.race.enemiesLeft = 0;
        game.race.lap = c.lap;
        // Damage is counted from the car's full armour. The largest loss here, 9 of 15, still
        // leaves the player alive with 6.
        game.race.armour = game.playerCar().armour - c.armourLost;
        game.playerGuns() = c.guns;
        game.playerMissiles() = c.missiles;
        console.typeKeys(kBackspace);

        EXPECT_EQ(checkRaceEnd(game), RaceEndResult::NextRace);
        EXPECT_EQ(game.campaign.score, 700 + c.points);
        Rows rows = c.bonusRows;
        rows[2] = kRule;
        rows[3] = "RACE COMPLETE!";
        rows[4] = kRule;
        rows[6] = "The Steel Bolts have all been wasted!";
        rows[15] = "Current Score = " + numberText(700 + c.points);
        rows[24] = kPrompt;
        expectScreen(console, rows);
    }
}

// A win on tracks 1 to 5 raises carsUnlocked by exactly one, and the congratulation is looked up
// from the new count, not from the gang just beaten. Going from 4 to 5 therefore names the Ilsen
// on track 2 and on track 3 alike. Tracks 6 and 13 show that later wins leave the count alone,
// whether it stands at 8 or only at 5.
TEST(RaceOutcome, OnlyTheFirstFiveTracksUnlockAndTheLineNamesTheCarThatBecameSelectable) {
    struct Case {
        int track;
        int carsUnlockedBefore;
        int carsUnlockedAfter;
        const char* line;  // nullptr: row 8 stays empty
    };
    const Case cases[] = {
        {1, 3, 4, "Congratulations! You are now able to drive their Varek cars!"},
        {2, 4, 5, "Congratulations! You are now able to drive their Ilsen cars!"},
        // Track 1 won, track 2 passed on points, track 3 won: car 5 becomes
        // selectable, not the Steel Bolts' car 6.
        {3, 4, 5, "Congratulations! You are now able to drive their Ilsen cars!"},
        {5, 5, 6, "Congratulations! You are now able to drive their Brodix cars!"},
        {5, 7, 8, "Congratulations! You are now able to drive their Corvia cars!"},
        {6, 8, 8, nullptr},
        {13, 5, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        Race race(c.track);
        MemoryConsole& console = race.console;
        GameContext& game = race.game;
        game.campaign.carsUnlocked = c.carsUnlockedBefore;
        game.race.enemiesLeft = 0;
        console.typeKeys(kBackspace);

        EXPECT_EQ(checkRaceEnd(game), RaceEndResult::NextRace);
        EXPECT_EQ(game.campaign.carsUnlocked, c.carsUnlockedAfter);
        EXPECT_EQ(console.rowText(8), c.line == nullptr ? kBlankRow : centred(c.line));
        EXPECT_EQ(game.campaign.currentTrack, c.track + 1);
    }
}

// The last win ends the game, although currentTrack still moves on to 15. The score of 50000 would
// pay for a retry, but a victory asks only for Backspace. The closing text takes rows 15 to 17,
// which pushes the score down to row 19 and changes its label to Final Score.
TEST(RaceOutcome, WinningTrackFourteenIsTheVictory) {
    Race race(14);
    MemoryConsole& console = race.console;
    GameContext& game = race.game;
    game.campaign.score = 50000;
    game.campaign.carsUnlocked = 6;
    // Lap 3 together with one lost armour point rules out the lap and damage bonuses, so the score
    // stays at 50000.
    game.race.lap = 3;
    game.race.armour -= 1;
    game.race.enemiesLeft = 0;
    console.typeKeys(kBackspace);

    EXPECT_EQ(checkRaceEnd(game), RaceEndResult::EndOfGame);

    const std::string lines[] = {
        "Congratulations, Enforcer! You have successfully fought your way through all",
        "fourteen of QZRN's virtual speedways and have brought peace and justice to the",
        "streets for our law abiding citizens to once again enjoy!",
    };
    expectScreen(console, {
        {2, kRule},
        {3, "RACE COMPLETE!"},
        {4, kRule},
        {6, "The Grand Elites have all been wasted!"},
        {15, lines[0]},
        {16, lines[1]},
        {17, lines[2]},
        {19, "Final Score = 50000"},
        {24, kPrompt},
    });
    for (int row = 15; row <= 17; ++row) expectTextColour(console, row, lines[row - 15], 7);
    expectTextColour(console, 19, "Final Score = 50000", 7);
    EXPECT_EQ(game.campaign.currentTrack, 15);
    EXPECT_EQ(game.campaign.carsUnlocked, 6);
}

// The retry appears from exactly 20,000 points and costs the same amount: 20000 leaves 0 and 31000
// leaves 11000. A refusal costs nothing and ends the game. The track stays at 4 either way, since
// being wasted never moves the campaign forward.
TEST(RaceOutcome, WastedPlayerIsOfferedTheRetryFromTwentyThousandPoints) {
    struct Case {
        int score;
        const char* keys;
        RaceEndResult result;
        int scoreAfter;
    };
    const Case cases[] = {
        {19999, "\b", RaceEndResult::EndOfGame, 19999},
        {20000, "y", RaceEndResult::NextRace, 0},
        {20000, "N", RaceEndResult::EndOfGame, 20000},
        {31000, "Y", RaceEndResult::NextRace, 11000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " " + c.keys);
        Race race(4);
        MemoryConsole& console = race.console;
        GameContext& game = race.game;
        game.campaign.score = c.score;
        game.race.enemiesLeft = 3;
        game.race.armour = 0;
        console.typeKeys(c.keys);

        EXPECT_EQ(checkRaceEnd(game), c.result);
        EXPECT_EQ(game.campaign.score, c.scoreAfter);
        EXPECT_EQ(game.campaign.currentTrack, 4);
        // One key must settle the screen. The retry question replaces the Backspace prompt, so no
        // second wait may follow the answer.
        EXPECT_FALSE(console.keysPending());

        // Built from the score before the call: the screen is drawn before the retry is paid, so
        // 31000 is shown even though 11000 remains.
        const std::string finalScore = "Final Score = " + numberText(c.score);
        Rows rows{{2, kRule}, {3, "GAME OVER!"}, {4, kRule}, {6, "The Grand Elites have wasted you!"}, {15, finalScore}};
        if (c.score >= 20000) {
            rows[18] = kRetry;
        } else {
            rows[24] = kPrompt;
        }
        expectScreen(console, rows);
        expectTextColour(console, 3, "GAME OVER!", 12);
        expectTextColour(console, 15, finalScore, 7);
        if (c.score >= 20000) expectTextColour(console, 18, kRetry, 14);
    }
}

// Two decisions meet here, whether the points gained in this race allow the player to advance and
// whether a retry is bought. A retry that is taken wins: the track stays the same and 20,000
// points go, even if the player could have advanced. When it is refused or not offered, the gain
// decides between the next track and the end of the game.
TEST(RaceOutcome, ThreeLapsAdvanceOnlyWithTenThousandPointsGainedBeforeTheLastTrack) {
    struct Case {
        const char* name;
        int track;
        int scoreAtStart;
        int score;
        const char* keys;
        RaceEndResult result;
        int trackAfter;
        int scoreAfter;
    };
    // The gain counts, not the total: 10000 from a start of 1 is 9,999 and fails, and 25000 from a
    // start of 20000 is only 5,000. On track 14 even 15,000 gained does not help, because there is
    // no track to advance to.
    const Case cases[] = {
        {"10,000 gained", 4, 0, 10000, "\b", RaceEndResult::NextRace, 5, 10000},
        {"9,999 gained", 4, 1, 10000, "\b", RaceEndResult::EndOfGame, 4, 10000},
        {"last track, much gained", 14, 0, 15000, "\b", RaceEndResult::EndOfGame, 14, 15000},
        {"last track, retry taken", 14, 0, 25000, "y", RaceEndResult::NextRace, 14, 5000},
        {"last track, retry refused", 14, 0, 25000, "n", RaceEndResult::EndOfGame, 14, 25000},
        {"may advance, retry refused", 4, 0, 25000, "n", RaceEndResult::NextRace, 5, 25000},
        {"may advance, retry taken", 4, 0, 25000, "Y", RaceEndResult::NextRace, 4, 5000},
        {"not enough gained, retry refused", 4, 20000, 25000, "N", RaceEndResult::EndOfGame, 4, 25000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Race race(c.track);
        MemoryConsole& console = race.console;
        GameContext& game = race.game;
        game.race.scoreAtStart = c.scoreAtStart;
        game.campaign.score = c.score;
        game.race.enemiesLeft = 1;
        // Armour above zero and one living enemy keep the two stronger endings out, so lap 4 alone
        // decides.
        game.race.armour = 3;
        game.race.lap = 4;
        console.typeKeys(c.keys);

        EXPECT_EQ(checkRaceEnd(game), c.result);
        EXPECT_EQ(game.campaign.currentTrack, c.trackAfter);
        EXPECT_EQ(game.campaign.score, c.scoreAfter);
        EXPECT_FALSE(console.keysPending());

        // Restates the rule apart from the table. Title, line, score label and colours all follow
        // from it, and a retry does not change them, because they are drawn before the player
        // answers.
        const bool mayAdvance = c.track < 14 && c.score - c.scoreAtStart >= 10000;
        const std::string title = mayAdvance ? "THAT WAS CLOSE!!" : "GAME OVER!";
        const std::string line = mayAdvance ? "Fortunately, you earned enough points to be allowed to advance!"
                                            : "Alas, you did not earn enough points to be allowed to advance!";
        const std::string scoreLine = (mayAdvance ? "Current Score = " : "Final Score = ") + numberText(c.score);
        const Catalogue& catalogue = gameCatalogue();
        const std::string gang(catalogue.gangs[catalogue.tracks[c.track].gang].name);
        Rows rows{{2, kRule}, {3, title}, {4, kRule}, {6, gang + " are still alive after 3 laps!"},
                  {8, line}, {15, scoreLine}};
        if (c.score >= 20000) {
            rows[18] = kRetry;
        } else {
            rows[24] = kPrompt;
        }
        expectScreen(console, rows);
        expectTextColour(console, 3, title, mayAdvance ? 14 : 12);
        expectTextColour(console, 8, line, mayAdvance ? 10 : 12, 1);
        expectTextColour(console, 15, scoreLine, 7);
        // The blue shows behind the text only.
        EXPECT_EQ(console.screen().cell(8, 1).background, 0);
        EXPECT_EQ(console.screen().cell(8, 80).background, 0);
    }
}

// Feeds keys that must be ignored before the one that counts. Only a poll that returns exactly one
// y or n answers, so "yes" and "no" as single keys do nothing, and neither do Backspace, Enter,
// escape sequences or a poll that finds no key.
TEST(RaceOutcome, RetryPromptWaitsForYOrNAndEchoesNothing) {
    struct Case {
        std::vector<std::string> keys;
        RaceEndResult result;
    };
    const Case cases[] = {
        {{"x", "X", "\r", "\n", "\b", "\x1b[A", "\x1b", "no", "y"}, RaceEndResult::NextRace},
        {{"", "0", " ", "yes", "n"}, RaceEndResult::EndOfGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.back());
        Race race(1);
        MemoryConsole& console = race.console;
        GameContext& game = race.game;
        game.campaign.score = 20000;
        game.race.enemiesLeft = 2;
        game.race.armour = -1;
        // typeKey() queues the whole string as one key, which lets "\x1b[A" or "no" arrive in a
        // single poll.
        for (const std::string& key : c.keys) console.typeKey(key);
        console.typeKeys("z");  // must still be waiting after the answer

        EXPECT_EQ(checkRaceEnd(game), c.result);
        EXPECT_TRUE(console.keysPending());
        // Checking the full screen proves that none of the ignored keys was echoed, as any glyph
        // on another row or beside the question would show up.
        expectScreen(console, {{2, kRule}, {3, "GAME OVER!"}, {4, kRule}, {6, "The Ravagers have wasted you!"},
                               {15, "Final Score = 20000"}, {18, kRetry}});
    }
}

// An unanswered question must neither time out nor count as a refusal. The poll limit turns the
// endless wait into an exception that the test can catch, and the untouched 40000 shows that
// nothing was charged in advance.
TEST(RaceOutcome, WithoutAnAnswerTheRetryPromptKeepsWaiting) {
    Race race(2);
    MemoryConsole& console = race.console;
    GameContext& game = race.game;
    game.campaign.score = 40000;
    game.race.armour = 0;
    console.typeKeys("abc");
    console.setEmptyPollLimit(50);
    EXPECT_THROW(checkRaceEnd(game), ScriptExhausted);
    EXPECT_EQ(game.campaign.score, 40000);
}

// Each of the three ways to reach another race must leave the selected car with at least one gun:
// 0 becomes 1, while 2 and 3 stay as they are. Missiles are not replaced.
TEST(RaceOutcome, TheSelectedCarGetsOneGunBackWhenTheNextRaceFollows) {
    enum class Ending { Complete, RetryTaken, PassedOnPoints };
    struct Case {
        const char* name;
        Ending ending;
        int guns;
        int missiles;
        int gunsAfter;
    };
    const Case cases[] = {
        {"complete, guns lost", Ending::Complete, 0, 2, 1},
        {"complete, guns kept", Ending::Complete, 3, 1, 3},
        {"retry taken, guns lost", Ending::RetryTaken, 0, 3, 1},
        {"passed on points, guns lost", Ending::PassedOnPoints, 0, 0, 1},
        {"passed on points, guns kept", Ending::PassedOnPoints, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Race race(7, 2);
        MemoryConsole& console = race.console;
        GameContext& game = race.game;
        game.race.armour = 4;
        game.race.enemiesLeft = 1;
        game.campaign.gunsInstalled[5] = 0;  // another car's weapons are left alone
        game.playerGuns() = c.guns;
        game.playerMissiles() = c.missiles;
        switch (c.ending) {
            case Ending::Complete:
                game.race.enemiesLeft = 0;
                console.typeKeys(kBackspace);
                break;
            case Ending::RetryTaken:
                game.campaign.score = 20000;
                game.race.armour = 0;
                console.typeKeys("y");
                break;
            // 12000 points are enough to advance but below the 20,000 for a retry, so Backspace is
            // the right key here.
            case Ending::PassedOnPoints:
                game.campaign.score = 12000;
                game.race.lap = 4;
                console.typeKeys(kBackspace);
                break;
        }

        EXPECT_EQ(checkRaceEnd(game), RaceEndResult::NextRace);
        EXPECT_EQ(game.playerGuns(), c.gunsAfter);
        EXPECT_EQ(game.playerMissiles(), c.missiles);
        EXPECT_EQ(game.campaign.gunsInstalled[5], 0);
    }
}

// Each poll is preceded by one redraw in one new colour, so six polls use up the six scripted
// colours. The colour is sampled inside the key source, the only moment at which every
// intermediate redraw can be seen.
TEST(WaitForBackspace, RedrawsThePromptInANewColourBeforeEveryPollUntilBackspace) {
    MemoryConsole console;
    const std::vector<int> colours{3, 9, 15, 1, 12, 6};
    std::vector<double> units;
    // unitFor() turns a wanted colour from 1 to 15 into the random fraction that produces it,
    // which makes the decoration predictable.
    for (int colour : colours) units.push_back(MemoryConsole::unitFor(colour, 1, 15));
    console.scriptDecoration(units);

    // Backspace is sixth. The Delete sequence "\x1b[3~" before it must not be mistaken for
    // Backspace.
    const std::vector<std::string> keys{"x", " ", "\x1b", "8", "\x1b[3~", "\b", "!"};
    std::size_t next = 0;
    std::vector<int> colourAtPoll;
    console.setKeySource([&] {
        // Column 28 holds the first letter of the centred prompt.
        colourAtPoll.push_back(console.screen().cell(24, 28).foreground);
        return keys[next++];
    });
    waitForBackspace(console);

    EXPECT_EQ(next, 6u);  // stopped at Backspace, the key after it left unread
    EXPECT_EQ(colourAtPoll, colours);
    EXPECT_EQ(console.rowText(24), std::string(27, ' ') + kPrompt + std::string(26, ' '));
    // The last colour drawn stays on the screen, since nothing is redrawn or erased after
    // Backspace.
    expectTextColour(console, 24, kPrompt, 6);
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(console.rowText(row), kBlankRow);
}

}  // namespace
}  // namespace dravenix
