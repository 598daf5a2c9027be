// Every field a sighted player reads on the race screen at a command prompt
// is carried by the line mode's words: a field that changes on the screen
// changes what the lines say, and says it in the field's own terms.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lines/race_report.h"
#include "lines/spoken_names.h"
#include "race/command_input.h"
#include "race/race_screen.h"
#include "tests/lines/line_rig.h"

namespace dravenix::lines {
namespace {

// A race whose numbers differ pairwise: score 4321, track 13, armour 7 of
// 10, speed 5, energy 57, lap 2, lane 4, one gun, 3 missiles, shields 11,
// 6 of 7 enemies left; the target 8 ahead with armour 9 of 15 (hit 25%).
// The player drives Varek (car 4, shields and a launcher) against Ilsen.
void setUpRace(GameContext& game) {
    CampaignState& campaign = game.campaign;
    campaign.selectedCar = 4;
    campaign.score = 4321;
    campaign.currentTrack = 13;
    campaign.gunsInstalled[4] = 1;
    campaign.missilesLoaded[4] = 3;
    RaceState& race = game.race;
    race.track = 13;
    race.enemyCar = 5;
    race.armour = 7;
    race.speed = 5;
    race.energy = 57;
    race.lap = 2;
    race.position = 200;
    race.lane = 3;
    race.shieldTurns = 11;
    race.enemyCount = 7;
    race.enemiesLeft = 6;
    const auto place = [&](int i, int position, int lane, int armour, int alive) {
        game.enemies[i] = EnemyCar{position, lane, 0, armour, alive};
    };
    place(1, 203, 1, 15, 1);  // in front, two lanes off
    place(2, 204, 3, 15, 0);  // wasted: never seen
    place(3, 197, 0, 15, 1);  // three behind, the view's last column
    place(4, 208, 3, 9, 1);   // the target: the highest in front
    place(5, 150, 2, 15, 1);  // far behind, out of view
    place(6, 190, 4, 15, 1);  // ten behind, out of view
    place(7, 199, 4, 15, 1);  // one behind in the next lane down
}

struct Told {
    std::string screen;  // rows 1 to 25 as drawn
    std::string lines;   // the turn's report, then the whole view (key D)
};

// One command prompt of the race, played as the race loop plays it, with D
// typed before the move.
Told tell(const std::function<void(GameContext&)>& change) {
    LineRig rig;
    setUpRace(rig.game);
    change(rig.game);
    drawRaceScreen(rig.game);
    drawCommandPanel(rig.game);
    rig.game.observer->commandPrompt(rig.game);
    rig.keys.typeKeys("D5");
    EXPECT_EQ(readCommand(rig.game), CommandResult::Moved);
    Told told;
    const ScreenBuffer& screen = rig.console.screen();
    for (int r = 1; r <= kScreenRows; ++r)
        for (int c = 1; c <= kScreenColumns; ++c) {
            const Cell& cell = screen.cell(r, c);
            told.screen += static_cast<char>(cell.glyph);
            told.screen += static_cast<char>('a' + cell.foreground);
            told.screen += static_cast<char>('a' + cell.background);
        }
    told.lines = rig.text();
    return told;
}

void nothing(GameContext&) {}

TEST(RaceWords, TheBaseRaceSaysEveryValueInItsOwnWords) {
    const Told told = tell(nothing);
    for (const char* words : {"Race on track 13, Silver Span Raceways, against The Ravagers, 7 cars.",
                              "Lap 2 of 3, lane 4, score 4321, speed 5, armour 7 of 10, energy 57, 1 gun, 3 missiles, "
                              "shields 11, enemies left 6 of 7.",
                              "Your lane 4: enemy 8 ahead. Lane 1: enemy 3 behind. Lane 2: enemy 3 ahead. "
                              "Lane 5: enemy 1 behind.",
                              "Line of fire: enemy 8 ahead in your lane, armour 9 of 15, hit chance 25%.",
                              "Command? lane up 7 8 9, same lane 4 5 6, lane down 1 2 3, G fire guns, M fire missile.",
                              "Lane 4: you, enemy 8 ahead.", "Distance markers 1 behind and 9 ahead."}) {
        EXPECT_NE(told.lines.find(words), std::string::npos) << words << "\nin:\n" << told.lines;
    }
}

// Each row changes one field of the screen; the lines must change with it
// and carry the new value.
struct FieldRow {
    const char* field;
    std::function<void(GameContext&)> change;
    const char* words;
};

TEST(RaceWords, EveryFieldOfTheScreenChangesTheWordsThatCarryIt) {
    const auto enemy = [](GameContext& game, int i) -> EnemyCar& { return game.enemies[i]; };
    const FieldRow rows[] = {
        {"header: score", [](GameContext& g) { g.campaign.score = 4521; }, "score 4521,"},
        {"header: track name",
         [](GameContext& g) {
             g.campaign.currentTrack = 12;
             g.race.track = 12;
         },
         "track 12, The Null Pit"},
        {"armour bar", [](GameContext& g) { g.race.armour = 6; }, "armour 6 of 10"},
        {"speed bar", [](GameContext& g) { g.race.speed = 6; }, "speed 6,"},
        {"speed bar past 8 (a boost)", [](GameContext& g) { g.race.speed = 11; }, "speed 11,"},
        {"energy bar", [](GameContext& g) { g.race.energy = 51; }, "energy 51,"},
        {"lap box", [](GameContext& g) { g.race.lap = 3; }, "Lap 3 of 3"},
        {"enemies left",
         [&](GameContext& g) {
             enemy(g, 3).alive = 0;
             g.race.enemiesLeft = 5;
         },
         "enemies left 5 of 7"},
        {"enemy in front armour", [&](GameContext& g) { enemy(g, 4).armour = 2; }, "armour 2 of 15"},
        {"guns box: a second gun", [](GameContext& g) { g.campaign.gunsInstalled[4] = 2; }, "2 guns"},
        {"guns box: no gun", [](GameContext& g) { g.campaign.gunsInstalled[4] = 0; }, "0 guns"},
        {"guns box: accuracy down", [](GameContext& g) { g.race.accuracyPenalty = 4; }, "1 gun (accuracy down)"},
        {"missiles box", [](GameContext& g) { g.campaign.missilesLoaded[4] = 1; }, "1 missile,"},
        {"shields box", [](GameContext& g) { g.race.shieldTurns = 0; }, "shields off"},
        {"shields box: long shields", [](GameContext& g) { g.race.shieldTurns = 21; }, "shields 21"},
        {"display disrupted", [](GameContext& g) { g.race.disruptTurns = 4; }, "the instruments show noise"},
        {"track view: your lane", [](GameContext& g) { g.race.lane = 2; }, "Lap 2 of 3, lane 3,"},
        {"track view: the markers", [](GameContext& g) { g.race.position = 204; }, "Distance markers 5 ahead."},
        {"panel: hit chance",
         [&](GameContext& g) { enemy(g, 4).position = 203; },
         "enemy 3 ahead in your lane, armour 9 of 15, hit chance 75%"},
        {"panel: hit chance a lane off", [&](GameContext& g) { enemy(g, 4).lane = 2; }, "in lane 3, armour 9 of 15, hit chance 12%"},
        {"panel: guns times two",
         [](GameContext& g) { g.campaign.gunsInstalled[4] = 2; },
         "hit chance 25% times 2"},
        {"panel: no energy, no guns offered", [](GameContext& g) { g.race.energy = 0; }, "lane down 1 2 3, M fire missile."},
        {"panel: fired this turn", [](GameContext& g) { g.race.canFire = 0; }, "lane down 1 2 3."},
        {"panel: no missile offered", [](GameContext& g) { g.campaign.missilesLoaded[4] = 0; }, "G fire guns."},
        {"panel: no target",
         [&](GameContext& g) {
             enemy(g, 1).alive = 0;
             enemy(g, 4).alive = 0;
             g.race.enemiesLeft = 4;
         },
         "lane down 1 2 3.\n"},
        {"panel: speed 1", [](GameContext& g) { g.race.speed = 1; }, "Command? lane up 8 9, same lane 5 6, lane down 2 3,"},
        {"panel: speed 8", [](GameContext& g) { g.race.speed = 8; }, "Command? lane up 7 8, same lane 4 5, lane down 1 2,"},
        {"panel: top lane", [](GameContext& g) { g.race.lane = 0; }, "Command? same lane 4 5 6, lane down 1 2 3,"},
        {"panel: bottom lane", [](GameContext& g) { g.race.lane = 4; }, "Command? lane up 7 8 9, same lane 4 5 6, G"},
    };
    const Told base = tell(nothing);
    for (const FieldRow& row : rows) {
        SCOPED_TRACE(row.field);
        const Told told = tell(row.change);
        ASSERT_NE(told.screen, base.screen) << "the change does not show on the screen";
        EXPECT_NE(told.lines, base.lines);
        EXPECT_NE(told.lines.find(row.words), std::string::npos) << row.words << "\nin:\n" << told.lines;
    }
}

// Every cell of the view, in every lane, from three behind to nine ahead:
// a symbol there is named with its distance, and an enemy there is said.
TEST(RaceWords, EveryCellOfTheViewIsSaidByNameAndDistance) {
    const Told base = tell(nothing);
    for (int lane = 0; lane < kLaneCount; ++lane) {
        for (int cells = -kCellsBehind; cells <= kCellsAhead; ++cells) {
            const int kind = 1 + (lane * 13 + cells + kCellsBehind) % kSymbolKindCount;
            SCOPED_TRACE("lane " + std::to_string(lane) + ", " + std::to_string(cells) + " cells, kind " +
                         std::to_string(kind));
            const std::string where = cells == 0 ? "beside you"
                                                 : std::to_string(std::abs(cells)) + (cells > 0 ? " ahead" : " behind");
            // A car covers its cell; the enemies of the base race are moved out of this one.
            const auto clearCell = [&](GameContext& g) {
                for (int i = 1; i <= kEnemyRecords; ++i)
                    if (g.enemies[i].lane == lane && g.enemies[i].position == 200 + cells) g.enemies[i].position = 150;
            };
            if (!(lane == 3 && cells == 0)) {
                const Told symbol = tell([&](GameContext& g) {
                    clearCell(g);
                    g.grid.at(200 + cells, lane) = kind;
                });
                EXPECT_NE(symbol.lines.find(std::string(symbolName(kind)) + " " + where), std::string::npos)
                    << symbol.lines;
                EXPECT_NE(symbol.screen, base.screen);
            }
            const Told car = tell([&](GameContext& g) {
                clearCell(g);
                g.enemies[5] = EnemyCar{200 + cells, lane, 0, 15, 1};
            });
            const std::string line = "Lane " + std::to_string(lane + 1) + ": ";
            const std::size_t at = car.lines.find("\n" + line);
            ASSERT_NE(at, std::string::npos);
            const std::string laneLine = car.lines.substr(at + 1, car.lines.find('\n', at + 1) - at - 1);
            EXPECT_NE(laneLine.find("enemy " + where), std::string::npos) << laneLine;
        }
    }
}

TEST(RaceWords, ASymbolUnderACarIsHiddenAsOnTheScreen) {
    const Told told = tell([](GameContext& g) { g.grid.at(208, 3) = code(SymbolKind::Spikes); });
    EXPECT_EQ(told.lines.find("Spikes"), std::string::npos) << told.lines;
}

}  // namespace
}  // namespace dravenix::lines
