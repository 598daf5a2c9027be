/*
 * Tests what the race screen draws and how the target ahead is chosen, using an in-memory console
 * whose cells, colours and random draws can be read back. The screen tests set up a whole race,
 * alter a few state fields, draw, and compare text or colours at fixed rows and columns. Expected
 * text is written with display glyphs and converted to one byte per column before it is compared.
 * The target tests need no console and call findTarget on hand-built race and enemy records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "race/race_screen.h"
#include "race/race_setup.h"
#include "screen_text.h"

namespace dravenix {
namespace {

// A fresh race; enemy 1 starts in the player's lane, the others in lane 0.
// Car 1 carries three guns and three missiles, so that a panel showing car
// 1's weapons instead of the selected car's is seen.
struct RaceScreen : ::testing::Test {
    MemoryConsole console;
    GameContext game{console, gameCatalogue()};

    // The campaign's track and car must be set before setUpRace, which builds the race from them.
    // Tests change race or enemy state only after this call, because the setup overwrites it.
    void start(int track, int car) {
        game.campaign.currentTrack = track;
        game.campaign.selectedCar = car;
        if (car != 1) {
            game.campaign.gunsInstalled[1] = 3;
            game.campaign.missilesLoaded[1] = 3;
        }
        // One lane is drawn per enemy record, in index order, even on track 1 where only four
        // enemies drive. A shorter script would leave later lanes to other values and could put a
        // second enemy in the player's line of fire.
        console.scriptRandom({MemoryConsole::unitFor(2, 0, 4)});
        for (int i = 2; i <= kEnemyRecords; ++i) console.scriptRandom({MemoryConsole::unitFor(0, 0, 4)});
        setUpRace(game);
    }

    // The trace names the cell, since a failure here would otherwise point only at these two
    // lines, which all callers share.
    void expectColour(int row, int column, int foreground, int background) {
        SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
        EXPECT_EQ(console.screen().cell(row, column).foreground, foreground);
        EXPECT_EQ(console.screen().cell(row, column).background, background);
    }
};

TEST_F(RaceScreen, FreshRaceOnTheFirstTrack) {
    start(1, 2);  // the Rako: armour 15, three gun mounts, shields, no launcher
    drawRaceScreen(game);
    drawCommandPanel(game);

    EXPECT_EQ(game.race.targetEnemy, 1);
    // Enemy 1 is in the player's lane at distance 8, which gives 105 - 10 * 8 = 25.
    EXPECT_EQ(game.race.hitChance, 25);
    EXPECT_EQ(console.textAt(1, 1, 22), " Enforcer's Score = 0 ");
    // One position is six columns wide: the enemy is 8 positions ahead, so its car starts 8 * 6 =
    // 48 columns to the right, at 20 + 48 = 68.
    EXPECT_EQ(console.textAt(9, 20, 24), cp437("[≡≡#\\"));   // the player in the fourth column
    EXPECT_EQ(console.textAt(9, 68, 72), cp437("}#=■\\"));  // enemy 1 eight positions ahead
    // Speed 1 fills two columns and energy 90 fills 90 / 3 = 30. The Rako's single gun sits in the
    // middle of its three mounts.
    const std::vector<std::string> rows = {
        "ARMOUR [■■■■■■■■■■■■■■■]                             ENEMY IN FRONT [■■■■■■■■■■]",
        "SPEED  [■■              ········]                    GUNS [  (  )  (↑↑)  (  )  ]",
        "ENERGY [■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■]",
        "LAP    [ -1-         ]   LEFT [►►►►]              SHIELDS [                    ]",
        "   Lane Up ──\\ [ ] ↑ [8] ↑ [9] /── Lane Up                    Fire Guns = [G]",
        "Decelerate ─── [ ] < [5] > [6] ─── Accelerate            Gun Hit Chance = 25% ",
        " Lane Down ──/ [ ] ↓ [2] ↓ [3] \\── Lane Down",
        "",
    };
    // Padding to the full 80 columns makes stray text to the right of a row fail as well.
    for (int row = 18; row <= 25; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(console.rowText(row), padded(rows[static_cast<std::size_t>(row - 18)]));
    }

    expectColour(1, 1, 14, 1);
    expectColour(18, 1, 15, 1);
    expectColour(18, 9, 12, 1);
    expectColour(18, 24, 15, 1);
    expectColour(18, 54, 15, 1);
    expectColour(18, 70, 12, 1);
    expectColour(18, 80, 15, 1);
    expectColour(19, 9, 11, 1);
    expectColour(19, 25, 15, 1);
    expectColour(19, 62, 7, 1);
    expectColour(19, 69, 10, 1);
    expectColour(20, 9, 14, 1);
    expectColour(20, 80, 15, 1);
    expectColour(21, 10, 10, 1);
    expectColour(21, 32, 10, 1);
    expectColour(21, 80, 15, 1);
    // The command rows lie on background 0, unlike the instrument cells above, which are on
    // background 1.
    expectColour(22, 1, 7, 0);
    expectColour(22, 63, 7, 0);
    expectColour(24, 44, 7, 0);
}

struct PanelCase {
    const char* name;
    int track;
    int car;
    // Applied between setup and drawing; when empty, the fresh race is drawn unchanged.
    std::function<void(GameContext&)> change;
    int row;
    int first;
    std::string expected;  // as the player sees it, from column `first`
};

// All cases share one console and run in order, so a blank expectation also fails if an earlier
// case's text stays behind. The Rako's missing launcher, for one, comes straight after a case that
// drew the missile box.
TEST_F(RaceScreen, Instruments) {
    // This moves enemy 1 after setup, so the case passes only if drawing looks for the target anew
    // instead of using an older result. The other enemies start beyond the range of nine
    // positions.
    const auto far = [](GameContext& g) { g.enemies[1].position = 200; };  // no target
    // Speed takes two columns a step: 8 fills 16 of 24 and leaves the eight dots, 12 covers them.
    // Energy is divided by 3 and rounded down, so 89 gives 29 blocks and 2 gives none. The enemy
    // box always closes at column 80, so its label moves left as the enemy's full armour grows:
    // column 54 for 10, 49 for 15, 44 for 20.
    const std::vector<PanelCase> cases = {
        {"full armour closes at 19", 2, 7, far, 18, 1, "ARMOUR [■■■■■■■■■■]" + std::string(61, ' ')},
        {"worn armour keeps its box", 1, 3, [](GameContext& g) { g.race.armour = 4; }, 18, 8,
         "[■■■■                ]"},
        {"speed 8 leaves the dots", 1, 7, [](GameContext& g) { g.race.speed = 8; }, 19, 8,
         "[■■■■■■■■■■■■■■■■········]"},
        {"speed 12 hides the dots", 1, 7, [](GameContext& g) { g.race.speed = 12; }, 19, 8,
         "[■■■■■■■■■■■■■■■■■■■■■■■■]"},
        {"energy 2 shows no block", 1, 7, [](GameContext& g) { g.race.energy = 2; }, 20, 8,
         "[                              ]"},
        {"energy 89 shows 29", 1, 7, [](GameContext& g) { g.race.energy = 89; }, 20, 8,
         "[■■■■■■■■■■■■■■■■■■■■■■■■■■■■■ ]"},
        {"lap 2", 1, 7, [](GameContext& g) { g.race.lap = 2; }, 21, 8, "[     =2=     ]"},
        {"lap 3", 1, 7, [](GameContext& g) { g.race.lap = 3; }, 21, 8, "[         ≡3≡ ]"},
        {"lap 4 shows nothing", 1, 7, [](GameContext& g) { g.race.lap = 4; }, 21, 8, "[             ]"},
        {"wasted enemy", 1, 7, [](GameContext& g) { g.enemies[2].alive = 0; }, 21, 31, "[►X►►]"},
        {"seven enemies", 4, 7, nullptr, 21, 31, "[►►►►►►►]"},
        {"shields 21 show 20", 1, 7, [](GameContext& g) { g.race.shieldTurns = 21; }, 21, 51,
         "SHIELDS [■■■■■■■■■■■■■■■■■■■■]"},
        {"shields 7", 1, 7, [](GameContext& g) { g.race.shieldTurns = 7; }, 21, 51,
         "SHIELDS [■■■■■■■             ]"},
        {"no shields on the Brodix", 1, 6, [](GameContext& g) { g.race.shieldTurns = 5; }, 21, 51,
         std::string(30, ' ')},
        {"two missiles of three", 1, 3, [](GameContext& g) { g.playerMissiles() = 2; }, 20, 50,
         "MISSILES [  >]=>  >]=>  ----  ]"},
        {"no launcher on the Rako", 1, 2, [](GameContext& g) { g.playerMissiles() = 2; }, 20, 40,
         std::string(41, ' ')},
        {"no target, no enemy box", 1, 7, far, 18, 20, std::string(61, ' ')},
        {"enemy box for armour 10", 1, 6, [](GameContext& g) { g.enemies[1].armour = 3; }, 18, 54,
         "ENEMY IN FRONT [■■■       ]"},
        {"enemy box for armour 15", 2, 3, [](GameContext& g) { g.enemies[1].armour = 3; }, 18, 49,
         "ENEMY IN FRONT [■■■            ]"},
        {"enemy box for armour 20", 3, 1, [](GameContext& g) { g.enemies[1].armour = 20; }, 18, 44,
         "ENEMY IN FRONT [■■■■■■■■■■■■■■■■■■■■]"},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.track, c.car);
        if (c.change) c.change(game);
        drawRaceScreen(game);
        // After conversion each glyph is one byte, so the size equals the number of screen
        // columns. The raw string would be longer and give a wrong last column.
        const std::string expected = cp437(c.expected);
        EXPECT_EQ(console.textAt(c.row, c.first, c.first + static_cast<int>(expected.size()) - 1), expected);
    }
}

TEST_F(RaceScreen, InstrumentColours) {
    start(1, 3);  // the Tevo: one gun mount, shields, launcher
    // Enemy i is shown at column 31 + i, so this one is at 33.
    game.enemies[2].alive = 0;
    // The missile slots start at columns 62, 68 and 74; with one missile the first is loaded and
    // the second empty.
    game.playerMissiles() = 1;
    game.race.shieldTurns = 3;
    game.race.accuracyPenalty = 2;
    drawRaceScreen(game);
    expectColour(21, 33, 4, 1);   // X of the wasted enemy
    expectColour(20, 62, 12, 1);  // loaded missile
    expectColour(20, 68, 7, 1);   // empty slot
    expectColour(20, 50, 15, 1);
    expectColour(21, 60, 13, 1);  // shield block
    expectColour(21, 51, 15, 1);
    expectColour(19, 62, 12, 1);  // gun mounts turn red while accuracy is down
    expectColour(19, 69, 10, 1);
}

// One gun goes to the middle and two go to the outer pair, even on car 4, whose layout changes
// with the count. Guns beyond the car's mounts do not show: car 3 looks the same with 2 as with 1,
// car 4 the same with 3 as with 2.
TEST_F(RaceScreen, GunMounts) {
    struct Case {
        int car;
        int guns;
        const char* mounts;  // columns 62 to 77
    };
    const Case cases[] = {
        {3, 0, "      (  )      "}, {3, 1, "      (↑↑)      "}, {3, 2, "      (↑↑)      "},
        {4, 0, " --   (  )   -- "}, {4, 1, " --   (↑↑)   -- "}, {4, 2, "(↑↑)   --   (↑↑)"},
        {4, 3, "(↑↑)   --   (↑↑)"}, {1, 0, "(  )  (  )  (  )"}, {1, 1, "(  )  (↑↑)  (  )"},
        {1, 2, "(↑↑)  (  )  (↑↑)"}, {1, 3, "(↑↑)  (↑↑)  (↑↑)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("car " + std::to_string(c.car) + ", guns " + std::to_string(c.guns));
        start(1, c.car);
        game.playerGuns() = c.guns;
        drawRaceScreen(game);
        // Two spaces, 16 mount columns and the three closing characters make the 21 columns from
        // 60 to 80.
        EXPECT_EQ(console.textAt(19, 60, 80), cp437(std::string("  ") + c.mounts + "  ]"));
    }
}

// A stretch of noise on one row, covering `column` up to but not including `column + count`.
struct NoiseRun {
    int row;
    int column;
    int count;
};

TEST_F(RaceScreen, DisruptionCoversExactlyTheInstruments) {
    struct Case {
        const char* name;
        int track;
        int car;
        std::vector<NoiseRun> runs;
    };
    // The runs add up to 161 glyphs in the first case and 114 in the second. Track 4 needs no
    // change to have no target, as its first enemy starts at position 10, one beyond the range.
    const std::vector<Case> cases = {
        {"launcher, shields and a target", 1, 3,
         {{18, 9, 20}, {19, 9, 24}, {20, 9, 30}, {21, 9, 13}, {21, 32, 4}, {18, 70, 10}, {19, 60, 20}, {20, 60, 20},
          {21, 60, 20}}},
        {"neither, no target", 4, 8, {{18, 9, 20}, {19, 9, 24}, {20, 9, 30}, {21, 9, 13}, {21, 32, 7}, {19, 60, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.track, c.car);
        drawRaceScreen(game);
        // A copy, taken before the disruption, so that the second drawing cannot alter it.
        const ScreenBuffer clean = console.screen();

        // Every noise glyph comes out as a "#" in light blue.
        int glyphs = 0;
        for (const NoiseRun& run : c.runs) glyphs += run.count;
        // Each glyph takes two draws, first the colour from 0 to 15 and then the character from 33
        // to 254.
        for (int i = 0; i < glyphs; ++i)
            console.scriptRandom({MemoryConsole::unitFor(9, 0, 15), MemoryConsole::unitFor('#', 33, 254)});
        game.race.disruptTurns = 1;
        const long drawsBefore = console.randomDraws();
        drawRaceScreen(game);
        // The first case must use 2 * 161 = 322 draws. An absent instrument that still drew noise
        // would raise the count.
        EXPECT_EQ(console.randomDraws() - drawsBefore, 2L * glyphs);

        const Cell noise{'#', 9, 1};
        // Comparing the whole screen also catches noise that spills onto labels, brackets or the
        // track.
        for (int row = 1; row <= kScreenRows; ++row) {
            for (int column = 1; column <= kScreenColumns; ++column) {
                bool covered = false;
                for (const NoiseRun& run : c.runs)
                    covered = covered || (row == run.row && column >= run.column && column < run.column + run.count);
                const Cell& cell = console.screen().cell(row, column);
                const Cell& expected = covered ? noise : clean.cell(row, column);
                if (!(cell == expected)) ADD_FAILURE() << "row " << row << ", column " << column;
            }
        }
    }
}

TEST(FindTarget, HitChanceByDistance) {
    // Index 0 is distance 1; the chance is 105 minus ten times the distance.
    constexpr int kSame[] = {95, 85, 75, 65, 55, 45, 35, 25, 15};
    // Halving rounds down: 95 becomes 47 and 15 becomes 7.
    constexpr int kHalved[] = {47, 42, 37, 32, 27, 22, 17, 12, 7};
    // Halved a second time, 47 becomes 23. At distance 9 the 7 would become 3, but the chance does
    // not drop below 5.
    constexpr int kQuartered[] = {23, 21, 18, 16, 13, 11, 8, 6, 5};
    struct Case {
        const char* name;
        int enemyLane;
        int accuracyPenalty;
        const int* chances;
    };
    // Penalties of 3 and 1 both halve the chance once, so the size of the penalty does not matter
    // here.
    const Case cases[] = {
        {"same lane", 2, 0, kSame},          {"lane above", 1, 0, kHalved},
        {"lane below", 3, 0, kHalved},       {"same lane, accuracy down", 2, 3, kHalved},
        {"next lane, accuracy down", 3, 1, kQuartered},
    };
    for (const Case& c : cases) {
        for (int d = 1; d <= 9; ++d) {
            SCOPED_TRACE(std::string(c.name) + ", distance " + std::to_string(d));
            RaceState race;
            race.position = 200;
            race.lane = 2;
            race.enemyCount = 7;
            race.accuracyPenalty = c.accuracyPenalty;
            Enemies enemies;
            // The remaining records stay default-constructed and must not count as targets,
            // because a higher index would win over 4.
            enemies[4] = EnemyCar{200 + d, c.enemyLane, 0, 10, 1};
            findTarget(race, enemies);
            EXPECT_EQ(race.targetEnemy, 4);
            EXPECT_EQ(race.hitChance, c.chances[d - 1]);
        }
    }
}

TEST(FindTarget, WhoIsInTheLineOfFire) {
    struct Placed {
        int index;
        int position;
        int lane;
        int alive = 1;
    };
    struct Case {
        const char* name;
        int player;
        std::vector<Placed> enemies;
        int expectedTarget;
        int expectedChance;  // 77 is the chance left from before
        int enemyCount = 7;
    };
    // The track has 500 positions, so from 495 an enemy at 2 is 500 - 495 + 2 = 7 ahead and gets
    // 105 - 70 = 35. Position 4 is distance 9, the last in range, and 5 is distance 10. An enemy
    // level with the player or two lanes away is still targeted, but with chance 0.
    const std::vector<Case> cases = {
        {"nobody around", 100, {}, 0, 77},
        {"ten ahead is out of range", 100, {{1, 110, 2}}, 0, 77},
        {"one behind is not in front", 100, {{1, 99, 2}}, 0, 77},
        {"level in the same lane", 100, {{1, 100, 2}}, 1, 0},
        {"level in the next lane", 100, {{1, 100, 3}}, 1, 0},
        {"two lanes away", 100, {{1, 102, 0}}, 1, 0},
        {"just past the start line", 495, {{3, 2, 2}}, 3, 35},
        {"last place in range across the line", 495, {{3, 4, 2}}, 3, 15},
        {"first place out of range across the line", 495, {{3, 5, 2}}, 0, 77},
        {"highest index wins over a better shot", 100, {{2, 102, 2}, {5, 104, 0}}, 5, 0},
        {"highest index wins when farther", 100, {{3, 101, 2}, {7, 108, 2}}, 7, 25},
        {"wasted enemy is no target", 100, {{4, 103, 2, 0}}, 0, 77},
        {"records beyond the gang are no target", 100, {{6, 103, 2}}, 0, 77, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceState race;
        race.position = c.player;
        race.lane = 2;
        race.enemyCount = c.enemyCount;
        // Starting from a target that is not expected shows that 0 is really written when nobody
        // is in range, while the old chance of 77 stays.
        race.targetEnemy = 2;
        race.hitChance = 77;
        Enemies enemies;
        for (const Placed& p : c.enemies) enemies[p.index] = EnemyCar{p.position, p.lane, 0, 10, p.alive};
        findTarget(race, enemies);
        EXPECT_EQ(race.targetEnemy, c.expectedTarget);
        EXPECT_EQ(race.hitChance, c.expectedChance);
    }
}

}  // namespace
}  // namespace dravenix
