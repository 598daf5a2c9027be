/*
 * Checks the keys reported for a screen against what the program really waits for, by feeding
 * keysTheScreenTakes' answer back in as input. The console calls a key source whenever it wants a
 * key, and the source reads the screen shown at that moment. One test runs the whole program this
 * way with a scripted player; the other stages the end of a race and answers its question.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "campaign/program_flow.h"
#include "campaign/race_outcome.h"
#include "catalogue/catalogue.h"
#include "console/keys.h"
#include "console/memory_console.h"
#include "state/game_context.h"
#include "web/screen_keys.h"

namespace dravenix {
namespace {

// The groups are bits, so None shares no bit with any group and gives false.
bool has(ScreenKeys keys, ScreenKeys group) {
    return (static_cast<unsigned>(keys) & static_cast<unsigned>(group)) != 0;
}

// A player who only ever presses what the pad would offer on the screen shown:
// if a screen waits for a key the pad does not offer, the game stalls and the
// memory front end gives up. `escapeAfter` races are run before Escape quits.
class PadPlayer {
public:
    PadPlayer(MemoryConsole& console, int escapeAfter) : console_(console), escapeAfter_(escapeAfter) {}

    // Classifies the current screen afresh on every call and notes the result before choosing a
    // key. An empty string means the screen offered nothing this time.
    std::string nextKey() {
        const ScreenKeys keys = keysTheScreenTakes(console_.screen());
        seen_.insert(static_cast<unsigned>(keys));
        for (const auto group : {ScreenKeys::AnyKey, ScreenKeys::CarSelection, ScreenKeys::Command, ScreenKeys::Space,
                                 ScreenKeys::Backspace, ScreenKeys::YesNo})
            if (has(keys, group)) groups_.insert(group);
        if (has(keys, ScreenKeys::YesNo)) return pick("yNn");
        if (has(keys, ScreenKeys::Backspace)) return std::string(1, kBackspaceKey);
        if (has(keys, ScreenKeys::CarSelection)) {
            // With escapeAfter 3, the car selection gets a, a, 0, 0, 0 and then Escape.
            if (races_ == escapeAfter_) return std::string(1, kEscapeKey);
            if (toggles_ < 2) {
                ++toggles_;
                return "a";
            }
            ++races_;
            return "0";
        }
        if (has(keys, ScreenKeys::Command)) return pick("123456789g");
        if (has(keys, ScreenKeys::Space)) return " ";
        if (has(keys, ScreenKeys::AnyKey)) return pick("qx ");
        return "";
    }

    std::set<ScreenKeys> groups_;
    // Whole values, kept beside the split groups so that a combination shows: 4 & 3 is 0 and
    // passes, 6 & 5 is 4 and fails.
    std::set<unsigned> seen_;

private:
    std::string pick(const std::string& from) {
        // Both bounds are inclusive, hence size() - 1; `from` must not be empty, or the bound
        // would wrap round.
        return std::string(1, from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_)]);
    }

    MemoryConsole& console_;
    int escapeAfter_;
    int races_ = 0;
    int toggles_ = 0;
    std::mt19937 random_{20270102};
};

TEST(ScreenKeys, APlayerWhoPressesOnlyWhatTheScreenOffersPlaysACampaignThrough) {
    MemoryConsole console(31);
    console.setEmptyPollLimit(2000);
    PadPlayer player(console, 3);
    console.setKeySource([&] { return player.nextKey(); });
    GameContext game{console, gameCatalogue()};

    runProgram(game);

    // YesNo is absent because this run never meets that question; the next test covers it.
    EXPECT_EQ(player.groups_, (std::set<ScreenKeys>{ScreenKeys::AnyKey, ScreenKeys::CarSelection,
                                                     ScreenKeys::Command, ScreenKeys::Space, ScreenKeys::Backspace}));
    // One group a screen, never two at once.
    for (const unsigned keys : player.seen_)
        EXPECT_TRUE(keys == 0 || (keys & (keys - 1)) == 0) << "screen keys " << keys;
    // The closing text takes nothing.
    EXPECT_EQ(keysTheScreenTakes(console.screen()), ScreenKeys::None);
}

TEST(ScreenKeys, TheRetryQuestionOffersYesAndNo) {
    for (const char* answer : {"y", "n"}) {
        SCOPED_TRACE(answer);
        MemoryConsole console;
        GameContext game{console, gameCatalogue()};
        game.campaign.currentTrack = 4;
        game.campaign.selectedCar = 2;
        game.race.track = 4;
        game.race.enemyCount = 6;
        game.race.enemiesLeft = 3;
        // No armour with three of six enemies left: the race is lost, not won.
        game.race.armour = 0;
        game.campaign.score = 31000;
        std::vector<ScreenKeys> asked;
        console.setKeySource([&] {
            asked.push_back(keysTheScreenTakes(console.screen()));
            return has(asked.back(), ScreenKeys::YesNo) ? std::string(answer) : std::string();
        });
        checkRaceEnd(game);
        ASSERT_FALSE(asked.empty());
        // The question was the last screen polled, so one answer was enough for checkRaceEnd to
        // return.
        EXPECT_EQ(asked.back(), ScreenKeys::YesNo);
    }
}

}  // namespace
}  // namespace dravenix
