#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "race/race_setup.h"

namespace dravenix {
namespace {

// A row without its leading and trailing blanks.
std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Answers polls from a list of keys and notes what the screen showed at each.
struct ScriptedPlayer {
    MemoryConsole& console;
    std::deque<std::string> keys;
    std::vector<std::string> rowsSeen;  // rows 3 and 22, joined, at each key given

    std::string next() {
        if (keys.empty()) return {};
        rowsSeen.push_back(trimmed(console.rowText(3)) + " | " + trimmed(console.rowText(22)));
        std::string key = keys.front();
        keys.pop_front();
        return key;
    }
};

// A race on track 1 with one enemy left, the others wasted before; every
// showing waits for space.
struct LastEnemyRace {
    MemoryConsole console{5};
    GameContext game{console, gameCatalogue()};
    ScriptedPlayer player{console, {}, {}};

    LastEnemyRace() {
        console.setEmptyPollLimit(1000);
        console.setKeySource([this] { return player.next(); });
        game.campaign.autoAdvance = 0;
        // The Tevo (weight 3: a slam takes 5) while car 1 carries other weapons.
        game.campaign.selectedCar = 3;
        game.campaign.gunsInstalled[1] = 3;
        game.campaign.missilesLoaded[1] = 3;
        setUpRace(game);
        for (int i = 2; i <= game.race.enemyCount; ++i) game.enemies[i].alive = 0;
        game.race.enemiesLeft = 1;
    }
    LastEnemyRace(const LastEnemyRace&) = delete;
    LastEnemyRace& operator=(const LastEnemyRace&) = delete;
};

class RaceLoop : public ::testing::Test, protected LastEnemyRace {};

TEST_F(RaceLoop, MissileKillEndsTheRaceOnlyAfterItsMessagesWereShown) {
    game.playerMissiles() = 1;
    game.enemies[1].position = 4;
    game.enemies[1].lane = 0;
    player.keys = {"m", " ", "\x08"};
    EXPECT_EQ(runRace(game), RaceEndResult::NextRace);
    ASSERT_EQ(player.rowsSeen.size(), 3u);
    // The space is asked for on the race screen showing the shot ...
    EXPECT_EQ(player.rowsSeen[1].substr(player.rowsSeen[1].find('|')), "| Firing Missile... INSTA-KILL!");
    // ... and only then comes the race-complete screen.
    EXPECT_EQ(player.rowsSeen[2].substr(0, player.rowsSeen[2].find(" |")), "RACE COMPLETE!");
    EXPECT_EQ(game.campaign.currentTrack, 2);
}

// The last enemy slammed to death from the side: the slam's message is shown
// first and the race is complete only on the next screen, also when the same
// sub-step ends the race another way (the last lap, fatal spikes).
TEST(RaceLoopSlams, LastSlamKillShowsItsMessageThenCompletesTheRace) {
    struct Row {
        const char* name;
        int lap;
        int position;  // of the player and the enemy, side by side
        int armour;    // the player's; 0 takes the car's full armour
        bool spikesAhead;
        int lapAfter;
        int armourAfter;  // -1: the car's full armour
    };
    const Row rows[] = {
        {"in the middle of the race", 1, 0, 0, false, 1, -1},
        {"on the last crossing of the start line", 3, 499, 0, false, 4, -1},
        {"onto fatal spikes", 1, 100, 1, true, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LastEnemyRace rig;
        GameContext& game = rig.game;
        game.grid.clear();
        const int fullArmour = game.playerCar().armour;
        game.race.lap = row.lap;
        game.race.position = row.position;
        if (row.armour > 0) game.race.armour = row.armour;
        if (row.spikesAhead) game.grid.at(row.position + 1, 3) = code(SymbolKind::Spikes);
        EnemyCar& last = game.enemies[1];
        last.position = row.position;
        last.lane = 3;
        last.armour = 5;
        last.laneDrift = 1;  // already weaving upward: it crosses into the player's old lane
        rig.player.keys = {"2", " ", "\x08"};

        EXPECT_EQ(runRace(game), RaceEndResult::NextRace);
        const std::vector<std::string>& seen = rig.player.rowsSeen;
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_NE(seen[1].find("| Enemy Vehicle Wasted!"), std::string::npos) << seen[1];
        EXPECT_EQ(seen[1].rfind("RACE COMPLETE!", 0), std::string::npos) << seen[1];
        EXPECT_EQ(seen[2].rfind("RACE COMPLETE!", 0), 0u) << seen[2];
        EXPECT_EQ(game.race.lap, row.lapAfter);
        EXPECT_EQ(game.race.armour, row.armourAfter < 0 ? fullArmour : row.armourAfter);
        EXPECT_EQ(game.campaign.currentTrack, 2);
        EXPECT_EQ(game.campaign.carsUnlocked, 4);
    }
}

TEST(ProgramFlow, SeedsTheGeneratorOnceBeforeAnyDraw) {
    MemoryConsole console(3);
    GameContext game(console, gameCatalogue());
    console.typeKeys("x0\x1b");  // past the title, into a race, out at its prompt
    runProgram(game);
    EXPECT_GT(console.randomDraws(), 0);
    EXPECT_EQ(console.drawsBeforeSeed(), 0);
    EXPECT_EQ(console.seedCount(), 1);
}

TEST(ProgramFlow, EscapeAtTheLastTrackPromptIsNotAWin) {
    struct Case { int carsUnlocked; std::string firstLine; };
    const Case cases[] = {
        {8, "Seems our Enforcer needs a bit of break after that last little skirmish. Tune"},
        {5, "Look at that loser crawl to die... I'm sorry people, but that's the end of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carsUnlocked);
        MemoryConsole console(3);
        GameContext game(console, gameCatalogue());
        game.campaign.currentTrack = 14;
        game.campaign.carsUnlocked = c.carsUnlocked;
        console.typeKeys("x0\x1b");
        runProgram(game);
        EXPECT_EQ(trimmed(console.rowText(1)), c.firstLine);
        EXPECT_FALSE(console.keysPending());
    }
}

}  // namespace
}  // namespace dravenix
