/*
 * Runs the car selection loop on scripted keys and checks what each key does to the result, the
 * campaign and the screen. KeyFeed answers the console's polls and keeps a copy of the screen at
 * each key, so after the run a test can look back at what was showing when the next key was asked
 * for. Outside the first test, a final "0" makes runCarSelection return, and the copy taken at
 * that "0" shows the effect of the key before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/car_selection.h"
#include "catalogue/catalogue.h"
#include "console/memory_console.h"

namespace dravenix {
namespace {

constexpr unsigned char kMark = '@';

// Hands the game one key per poll. Before each key it keeps a copy of the
// screen as the game left it, then marks cell (25, 80): a later copy that
// still shows the mark proves that the screen was not drawn again.
class KeyFeed {
public:
    // The key source holds `this`, so the feed must stay where it is and outlive the run. Once the
    // keys run out it returns empty strings and keeps no more copies, so seen_ and keys_ share
    // their indexes.
    KeyFeed(MemoryConsole& console, std::vector<std::string> keys) : console_(console), keys_(std::move(keys)) {
        console_.setEmptyPollLimit(10);
        console_.setKeySource([this] {
            if (next_ == keys_.size()) return std::string();
            seen_.push_back(console_.screen());
            console_.moveCursor(25, 80);
            console_.printText(std::string(1, static_cast<char>(kMark)));
            return keys_[next_++];
        });
    }
    // The screen at the poll that returned key `index`.
    const ScreenBuffer& seenAt(std::size_t index) const { return seen_.at(index); }
    // Means something only from index 1 on: the copy for key 0 is taken before any mark has been
    // printed.
    bool redrawnBefore(std::size_t index) const { return seenAt(index).cell(25, 80).glyph != kMark; }

private:
    MemoryConsole& console_;
    std::vector<std::string> keys_;
    std::vector<ScreenBuffer> seen_;
    std::size_t next_ = 0;
};

// Columns count from 1 and substr from 0, so this is columns 28 to 35, the eight characters of the
// name in the status panel.
std::string panelName(const ScreenBuffer& screen) { return screen.rowText(7).substr(27, 8); }

// The number of the one car drawn on background 4, 0 when there is none and -1 when there are
// several. Car 1 is on row 7 and car 8 on row 14, hence car + 6.
int highlightedCar(const ScreenBuffer& screen) {
    int found = 0;
    for (int car = 1; car <= 8; ++car)
        if (screen.cell(car + 6, 10).background == 4) found = found == 0 ? car : -1;
    return found;
}

TEST(CarSelectionKeys, ZeroStartsTheRaceAndEscapeQuits) {
    struct Case {
        std::string key;
        CarSelectionResult result;
    };
    for (const Case& c : {Case{"0", CarSelectionResult::StartRace}, Case{"\x1b", CarSelectionResult::QuitGame}}) {
        SCOPED_TRACE(::testing::PrintToString(c.key));
        MemoryConsole console;
        CampaignState campaign;
        KeyFeed feed(console, {c.key});
        EXPECT_EQ(runCarSelection(console, gameCatalogue(), campaign), c.result);
        EXPECT_EQ(feed.seenAt(0).rowText(4).substr(14, 52), "It's time to choose your Dravenix machine, Enforcer!");
    }
}

TEST(CarSelectionKeys, LetterASwitchesAutoAdvanceAndRedraws) {
    struct Case {
        std::string key;
        int before;
        int after;
        std::string row21;
    };
    // Any value other than 1 counts as off, so switching from 2 gives 1. The blank after "ON" is
    // needed because the check reads 25 columns, the width of the "OFF" text.
    const std::vector<Case> cases{
        {"A", 1, 0, "(A) - Auto Advance is OFF"},
        {"a", 1, 0, "(A) - Auto Advance is OFF"},
        {"A", 0, 1, "(A) - Auto Advance is ON "},
        {"a", 2, 1, "(A) - Auto Advance is ON "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " from " << c.before);
        MemoryConsole console;
        CampaignState campaign;
        campaign.autoAdvance = c.before;
        KeyFeed feed(console, {c.key, "0"});
        EXPECT_EQ(runCarSelection(console, gameCatalogue(), campaign), CarSelectionResult::StartRace);
        EXPECT_EQ(campaign.autoAdvance, c.after);
        EXPECT_TRUE(feed.redrawnBefore(1));
        EXPECT_EQ(feed.seenAt(1).rowText(21).substr(27, 25), c.row21);
    }
}

TEST(CarSelectionKeys, LetterTShowsTipsThenTheSelectionAgain) {
    for (const std::string key : {"T", "t"}) {
        SCOPED_TRACE(key);
        MemoryConsole console;
        CampaignState campaign;
        // "a" ends the tips; had it reached car selection it would switch auto advance.
        KeyFeed feed(console, {key, "a", "0"});
        EXPECT_EQ(runCarSelection(console, gameCatalogue(), campaign), CarSelectionResult::StartRace);
        // Copy 1 was taken when "a" was asked for, with the tips showing; copy 2 when "0" was
        // asked for, back at the selection.
        EXPECT_EQ(feed.seenAt(1).rowText(4).substr(29, 23), "Tips for New Enforcers!");
        EXPECT_EQ(feed.seenAt(2).rowText(4).substr(14, 52), "It's time to choose your Dravenix machine, Enforcer!");
        EXPECT_EQ(campaign.autoAdvance, 1);
    }
}

TEST(CarSelectionKeys, DigitsSelectOnlyUnlockedCarsButAlwaysRedraw) {
    struct Case {
        int carsUnlocked;
        int before;
        std::string key;
        int after;
    };
    const std::vector<Case> cases{
        {3, 1, "2", 2},
        {3, 1, "3", 3},
        {3, 2, "4", 2},
        {3, 2, "5", 2},
        {4, 1, "4", 4},
        {8, 3, "8", 8},
        {8, 3, "9", 3},  // there is no ninth car
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << " with " << c.carsUnlocked << " unlocked");
        MemoryConsole console;
        CampaignState campaign;
        campaign.carsUnlocked = c.carsUnlocked;
        campaign.selectedCar = c.before;
        KeyFeed feed(console, {c.key, "0"});
        EXPECT_EQ(runCarSelection(console, gameCatalogue(), campaign), CarSelectionResult::StartRace);
        EXPECT_EQ(campaign.selectedCar, c.after);
        EXPECT_TRUE(feed.redrawnBefore(1));
        EXPECT_EQ(highlightedCar(feed.seenAt(1)), c.after);
        // The catalogue's names must be padded with blanks to eight characters for this to match,
        // as panelName does not trim.
        EXPECT_EQ(panelName(feed.seenAt(1)), gameCatalogue().cars[c.after].name);
    }
}

TEST(CarSelectionKeys, OtherKeysAreIgnoredWithoutRedrawing) {
    // "5~" stands for a key that types nothing but whose text starts with a
    // digit: only a one-character key has a number.
    const std::vector<std::string> keys{"Q", " ", "\x1b[A", "5~", "\x08", "G", "/"};
    for (const std::string& key : keys) {
        SCOPED_TRACE(::testing::PrintToString(key));
        MemoryConsole console;
        CampaignState campaign;
        KeyFeed feed(console, {key, "0"});
        EXPECT_EQ(runCarSelection(console, gameCatalogue(), campaign), CarSelectionResult::StartRace);
        // This is the check that catches "5~" being read as 5: car 5 is still locked at the start,
        // so selectedCar would stay 1 anyway, but a digit redraws even when it is refused.
        EXPECT_FALSE(feed.redrawnBefore(1));
        EXPECT_EQ(campaign.selectedCar, 1);
        EXPECT_EQ(campaign.autoAdvance, 1);
    }
}

}  // namespace
}  // namespace dravenix
