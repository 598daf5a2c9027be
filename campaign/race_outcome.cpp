/*
 * Checks the race state for one of three endings and, when one applies, draws its screen, settles
 * the campaign state and tells the caller whether another race follows. The endings share one
 * screen head and finish either with a wait for Backspace or with the paid retry question. Score,
 * unlocked cars, current track and guns are changed in place, so a race must not be checked again
 * once the result is something other than RaceGoesOn: a second call on a won race would award it
 * twice.
 */
#include "campaign/race_outcome.h"

#include <array>
#include <string>
#include <string_view>

#include "campaign/blinking_prompt.h"
#include "console/text_helpers.h"
#include "console/keys.h"

namespace dravenix {

namespace {

constexpr int kLastUnlockingTrack = 5;
// One past the last track, so 15 with 14 tracks; closingTextNumber takes a track above kTrackCount
// as a win.
constexpr int kTrackAfterVictory = kTrackCount + 1;
// Compared with the points gained in this race, not with the whole score.
constexpr int kPointsToAdvance = 10000;
// Both the price and the score needed for the offer, so paying cannot take the score below 0.
constexpr int kRetryPrice = 20000;

constexpr std::string_view kRule = "----------------------";

// The completion bonuses; each is earned on its own and keeps its row even
// when the ones above it are not earned.
struct Bonus {
    int row;
    int points;
    std::string_view text;
    bool (*earned)(const GameContext&);
};

// At most one of the two lap bonuses applies, so a clear on lap 1 that also meets the last two
// tests earns the most: 2,500 + 1,000 + 2,500 = 6,000 points.
constexpr std::array<Bonus, 4> kBonuses{{
    {10, 2500, "2,500 Point Bonus for 2 Laps Remaining!",
     [](const GameContext& game) { return game.race.lap == 1; }},
    {11, 1000, "1,000 Point Bonus for 1 Lap Remaining!",
     [](const GameContext& game) { return game.race.lap == 2; }},
    {12, 1000, "1,000 Point Bonus for taking No Damage!",
     [](const GameContext& game) { return game.playerCar().armour <= game.race.armour; }},
    {13, 2500, "2,500 Point Bonus for a No Weapons Clear!",
     [](const GameContext& game) { return game.playerGuns() <= 0 && game.playerMissiles() <= 0; }},
}};

constexpr std::array<std::string_view, 3> kVictoryLines{
    "Congratulations, Enforcer! You have successfully fought your way through all",
    "fourteen of QZRN's virtual speedways and have brought peace and justice to the",
    "streets for our law abiding citizens to once again enjoy!",
};

void centredLine(Console& console, int row, std::string_view text, PcColour foreground,
                 PcColour background = PcColour::Black) {
    console.setColour(foreground, background);
    console.moveCursor(row, 1);
    printCentred(console, text);
}

// Catalogue names are padded to 8 characters, which would leave a gap before " cars!". The result
// is a view into the caller's characters and owns none; an all-blank name gives an empty view.
std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

void drawEndingHead(GameContext& game, std::string_view title, PcColour titleColour, std::string_view gangLine) {
    Console& console = game.console;
    console.setColour(PcColour::White, PcColour::Black);
    console.clearScreen();
    centredLine(console, 2, kRule, PcColour::White);
    centredLine(console, 3, title, titleColour);
    centredLine(console, 4, kRule, PcColour::White);
    const Gang& gang = game.catalogue.gangs[game.catalogue.tracks[game.race.track].gang];
    centredLine(console, 6, std::string(gang.name) + std::string(gangLine), PcColour::LightGrey);
}

void restoreOneGun(GameContext& game) {
    // Missiles are not given back: only a car left without guns gets one.
    if (game.playerGuns() <= 0) game.playerGuns() = 1;
}

RaceEndResult goToNextTrack(GameContext& game) {
    ++game.campaign.currentTrack;
    restoreOneGun(game);
    return RaceEndResult::NextRace;
}

// `advanceOnRefusal` is the three-laps ending's mayAdvance: refusing the
// retry then still leads on to the next track.
RaceEndResult offerRetry(GameContext& game, bool advanceOnRefusal) {
    Console& console = game.console;
    // The callers check that the score covers the price before they come here; this function does
    // not. An answer other than Y or N just polls again.
    centredLine(console, 18, "Spend 20,000 points to try this track again? (y/n)", PcColour::Yellow);
    for (;;) {
        const char answer = upperKey(console.pollKey());
        if (answer == 'Y') {
            // currentTrack is left alone, which makes the next race a retry of the same track. A
            // score of 23,500 becomes 3,500.
            game.campaign.score -= kRetryPrice;
            restoreOneGun(game);
            return RaceEndResult::NextRace;
        }
        if (answer == 'N') return advanceOnRefusal ? goToNextTrack(game) : RaceEndResult::EndOfGame;
    }
}

RaceEndResult raceComplete(GameContext& game) {
    Console& console = game.console;
    CampaignState& campaign = game.campaign;
    drawEndingHead(game, "RACE COMPLETE!", PcColour::LightGreen, " have all been wasted!");

    if (game.race.track <= kLastUnlockingTrack) {
        // Raised before the lookup, so that the index is the newly unlocked car; it must not pass
        // kCarCount.
        ++campaign.carsUnlocked;
        // Cars unlock in list order, so name the one that just became
        // selectable: after a track passed on points it is not the gang's.
        const CarSpec& unlocked = game.catalogue.cars[campaign.carsUnlocked];
        centredLine(console, 8,
                    "Congratulations! You are now able to drive their " +
                        std::string(withoutTrailingBlanks(unlocked.name)) + " cars!",
                    PcColour::Yellow);
    }

    for (const Bonus& bonus : kBonuses) {
        if (!bonus.earned(game)) continue;
        // Bonuses join the score before it is printed further down, so the figure shown includes
        // them.
        campaign.score += bonus.points;
        centredLine(console, bonus.row, bonus.text, PcColour::LightCyan);
    }

    const bool victory = game.race.track >= kTrackCount;
    if (victory) {
        int row = 15;
        for (std::string_view line : kVictoryLines) centredLine(console, row++, line, PcColour::LightGrey);
        centredLine(console, 19, "Final Score = " + numberText(campaign.score), PcColour::LightGrey);
    } else {
        centredLine(console, 15, "Current Score = " + numberText(campaign.score), PcColour::LightGrey);
    }
    waitForBackspace(console);

    if (!victory) return goToNextTrack(game);
    campaign.currentTrack = kTrackAfterVictory;
    return RaceEndResult::EndOfGame;
}

RaceEndResult playerWasted(GameContext& game) {
    drawEndingHead(game, "GAME OVER!", PcColour::LightRed, " have wasted you!");
    centredLine(game.console, 15, "Final Score = " + numberText(game.campaign.score), PcColour::LightGrey);
    // Here a refused retry ends the game. Below 20,000 points there is no question, only the wait
    // for Backspace.
    if (game.campaign.score >= kRetryPrice) return offerRetry(game, false);
    waitForBackspace(game.console);
    return RaceEndResult::EndOfGame;
}

RaceEndResult survivorsAfterThreeLaps(GameContext& game) {
    Console& console = game.console;
    const int score = game.campaign.score;
    // The last track cannot be passed on points. For example, 12,000 at the start and 22,500 now
    // is a gain of 10,500, enough to advance, and the total also brings the retry offer: Y leaves
    // 2,500 and the same track, N moves on with all 22,500.
    const bool mayAdvance =
        game.race.track < kTrackCount && score - game.race.scoreAtStart >= kPointsToAdvance;

    const std::string_view gangLine = " are still alive after 3 laps!";
    if (mayAdvance) {
        drawEndingHead(game, "THAT WAS CLOSE!!", PcColour::Yellow, gangLine);
        centredLine(console, 8, "Fortunately, you earned enough points to be allowed to advance!", PcColour::LightGreen,
                    PcColour::Blue);
        centredLine(console, 15, "Current Score = " + numberText(score), PcColour::LightGrey);
    } else {
        drawEndingHead(game, "GAME OVER!", PcColour::LightRed, gangLine);
        centredLine(console, 8, "Alas, you did not earn enough points to be allowed to advance!", PcColour::LightRed,
                    PcColour::Blue);
        centredLine(console, 15, "Final Score = " + numberText(score), PcColour::LightGrey);
    }

    if (score >= kRetryPrice) return offerRetry(game, mayAdvance);
    waitForBackspace(console);
    return mayAdvance ? goToNextTrack(game) : RaceEndResult::EndOfGame;
}

}  // namespace

RaceEndResult checkRaceEnd(GameContext& game) {
    const RaceState& race = game.race;
    // A wasted gang outranks the player's armour and the lap, but the last
    // slam kill must be seen on the race screen first: until then no ending
    // is chosen, and the next pass completes the race.
    if (race.enemiesLeft <= 0) return race.slamKillPending == 0 ? raceComplete(game) : RaceEndResult::RaceGoesOn;
    // Armour is tested before the lap, so a player wasted while finishing the last lap cannot
    // advance on points.
    if (race.armour <= 0) return playerWasted(game);
    if (race.lap > kRaceLaps) return survivorsAfterThreeLaps(game);
    return RaceEndResult::RaceGoesOn;
}

void waitForBackspace(Console& console) {
    const std::string backspace(1, kBackspaceKey);
    for (bool first = true;; first = false) {
        drawBlinkingPrompt(console, 24, "Press Backspace to Continue", first);
        // The key must be exactly this one byte; other keys are read and dropped.
        if (console.pollKey() == backspace) return;
    }
}

}  // namespace dravenix
