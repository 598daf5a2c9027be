// What the checkpoints of a recording take in: every field of the race's
// records, of each of the seven enemies, of the track and of the car's
// weapons changes the race digest, and every cell, colour and the cursor
// change the screen digest. A field a digest leaves out is named in the table
// with why, and with the checkpoint that notices it instead, if any. A replay
// that parts from its recording in a field no checkpoint takes in goes on
// unnoticed, so a field left out by mistake fails here.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "journal/checkpoints.h"
#include "race/race_screen.h"
#include "race/race_setup.h"

namespace dravenix::journal {
namespace {

// A race in its middle on track 6 (all seven enemies racing), in the Varek
// (not the first car), with values that differ from one another and from
// their defaults, so that a change to one cannot pass for another.
struct MidRace {
    MemoryConsole console{31};
    GameContext game{console, gameCatalogue()};

    MidRace() {
        CampaignState& campaign = game.campaign;
        campaign.currentTrack = 6;
        campaign.carsUnlocked = 5;
        campaign.selectedCar = 4;
        campaign.score = 23456;
        campaign.gunsInstalled[4] = 2;
        campaign.missilesLoaded[4] = 1;
        campaign.gunsInstalled[1] = 3;
        campaign.missilesLoaded[1] = 3;
        setUpRace(game);
        RaceState& race = game.race;
        race.scoreAtStart = 20100;
        race.armour = 7;
        race.speed = 5;
        race.energy = 61;
        race.lap = 2;
        race.position = 137;
        race.lane = 3;
        race.enemiesLeft = 6;
        race.shieldTurns = 12;
        race.accuracyPenalty = 4;
        race.canFire = 1;
        race.enemySpeed = 3;
        race.laneAtCommand = 1;
        race.commandKeys = "7 9 4 6 2";
        game.enemies[2].alive = 0;
        game.enemies[5].laneDrift = 2;
        game.enemies[6].laneDrift = 1;
        drawRaceScreen(game);
        drawCommandPanel(game);
    }
    MidRace(const MidRace&) = delete;
    MidRace& operator=(const MidRace&) = delete;
};

// Which checkpoint notices a change to a field.
enum class Seen {
    InRaceDigest,   // the race digest of every command prompt
    OnRaceScreen,   // only the screen's half of the prompt's digest, once drawn
    AtRaceEnd,      // only the race-end record
    Nowhere,        // no checkpoint: `why` says why that is safe
};

struct Field {
    std::string name;
    std::function<void(GameContext&)> change;
    Seen seen = Seen::InRaceDigest;
    const char* why = "";
};

std::vector<Field> fields() {
    std::vector<Field> table{
        {"race.scoreAtStart", [](GameContext& g) { ++g.race.scoreAtStart; }},
        {"race.track", [](GameContext& g) { ++g.race.track; }},
        {"race.armour", [](GameContext& g) { ++g.race.armour; }},
        {"race.speed", [](GameContext& g) { ++g.race.speed; }},
        {"race.energy", [](GameContext& g) { ++g.race.energy; }},
        {"race.lap", [](GameContext& g) { ++g.race.lap; }},
        {"race.position", [](GameContext& g) { ++g.race.position; }},
        {"race.lane", [](GameContext& g) { ++g.race.lane; }},
        {"race.enemyCount", [](GameContext& g) { --g.race.enemyCount; }},
        {"race.enemiesLeft", [](GameContext& g) { --g.race.enemiesLeft; }},
        {"race.shieldTurns", [](GameContext& g) { --g.race.shieldTurns; }},
        {"race.playerStepsLeft", [](GameContext& g) { ++g.race.playerStepsLeft; }},
        {"race.enemyStepsLeft", [](GameContext& g) { ++g.race.enemyStepsLeft; }},
        {"race.accuracyPenalty", [](GameContext& g) { --g.race.accuracyPenalty; }},
        {"race.disruptTurns", [](GameContext& g) { ++g.race.disruptTurns; }},
        {"race.canFire", [](GameContext& g) { g.race.canFire = 0; }},
        {"race.slamKillPending", [](GameContext& g) { g.race.slamKillPending = 1; }},
        {"race.enemyCar", [](GameContext& g) { ++g.race.enemyCar; }},
        {"race.enemySpeed", [](GameContext& g) { ++g.race.enemySpeed; }},
        {"race.targetEnemy", [](GameContext& g) { ++g.race.targetEnemy; }},
        {"race.hitChance", [](GameContext& g) { ++g.race.hitChance; }},
        {"race.commandKeys, its first key", [](GameContext& g) { g.race.commandKeys.front() = '8'; }},
        {"race.commandKeys, its last key", [](GameContext& g) { g.race.commandKeys.back() = '3'; }},
        {"race.commandKeys, one key fewer", [](GameContext& g) { g.race.commandKeys.pop_back(); }},
        {"race.laneAtCommand", [](GameContext& g) { ++g.race.laneAtCommand; }},

        {"the score", [](GameContext& g) { ++g.campaign.score; }},
        {"the guns of the car raced", [](GameContext& g) { --g.playerGuns(); }},
        {"the missiles of the car raced", [](GameContext& g) { ++g.playerMissiles(); }},

        {"messages queued", [](GameContext& g) { g.messages.messages.push_back("Spikes!"); }, Seen::Nowhere,
         "a prompt is drawn only when a showing has emptied the queue, so at every prompt it holds nothing"},
        {"the message queue's auto advance", [](GameContext& g) { g.messages.autoAdvanceTurn = 0; }, Seen::Nowhere,
         "at a prompt it is the campaign's setting again; whether a showing waited for a key or the clock is an "
         "input the replay checks"},
        {"auto advance", [](GameContext& g) { g.campaign.autoAdvance = 0; }, Seen::Nowhere,
         "it decides whether a showing waits on the clock or for a key, so a replay that differs in it asks for "
         "another kind of input than the recording holds, which the replay checks"},
        // Another car carrying the same weapons: the car alone.
        {"the car raced",
         [](GameContext& g) {
             g.campaign.gunsInstalled[7] = g.playerGuns();
             g.campaign.missilesLoaded[7] = g.playerMissiles();
             g.campaign.selectedCar = 7;
         },
         Seen::OnRaceScreen,
         "the race screen draws the car raced"},
        {"cars unlocked", [](GameContext& g) { ++g.campaign.carsUnlocked; }, Seen::AtRaceEnd,
         "it changes only when a race ends, and the race's end record names it"},
        {"the current track", [](GameContext& g) { ++g.campaign.currentTrack; }, Seen::Nowhere,
         "during a race it is race.track, which the digest takes; it changes only when the race has ended"},
        {"another car's guns", [](GameContext& g) { --g.campaign.gunsInstalled[1]; }, Seen::Nowhere,
         "a car not raced is not in play; its weapons come into the digest of the race it is raced in"},
        {"another car's missiles", [](GameContext& g) { --g.campaign.missilesLoaded[1]; }, Seen::Nowhere,
         "as another car's guns"},
        {"the missile capacity", [](GameContext& g) { --g.campaign.missileCapacity; }, Seen::Nowhere,
         "the game never changes it"},
    };

    struct EnemyField {
        const char* name;
        int EnemyCar::*member;
        int change;
    };
    const EnemyField enemyFields[] = {
        {"position", &EnemyCar::position, 1},
        {"lane", &EnemyCar::lane, 1},
        {"laneDrift", &EnemyCar::laneDrift, 1},
        {"armour", &EnemyCar::armour, -1},
        {"alive", &EnemyCar::alive, 1},
    };
    // Every one of the seven records, the ones out of the race too.
    for (int i = 1; i <= kEnemyRecords; ++i) {
        for (const EnemyField& field : enemyFields) {
            int EnemyCar::*member = field.member;
            const int change = field.change;
            table.push_back({"enemy " + std::to_string(i) + " " + field.name,
                             [i, member, change](GameContext& g) {
                                 int& value = g.enemies[i].*member;
                                 value = value == 1 && change == 1 ? 0 : value + change;
                             }});
        }
    }

    struct CellAt {
        int position;
        int lane;
    };
    for (const CellAt cell : {CellAt{0, 0}, CellAt{0, 4}, CellAt{250, 2}, CellAt{499, 0}, CellAt{499, 4}}) {
        table.push_back({"track cell " + std::to_string(cell.position) + " in lane " + std::to_string(cell.lane),
                         [cell](GameContext& g) {
                             int& code = g.grid.at(cell.position, cell.lane);
                             code = code == 16 ? 5 : 16;
                         }});
    }
    return table;
}

// A field added to one of these records must be added to the table above
// (or named there as left out): this stops compiling until it is.
[[maybe_unused]] void everyFieldIsInTheTable(const RaceState& race, const EnemyCar& enemy,
                                             const CampaignState& campaign, const MessageQueue& queue) {
    [[maybe_unused]] const auto& [r1, r2, r3, r4, r5, r6, r7, r8, r9, r10, r11, r12, r13, r14, r15, r16, r17, r18, r19, r20, r21,
                 r22, r23] = race;
    [[maybe_unused]] const auto& [e1, e2, e3, e4, e5] = enemy;
    [[maybe_unused]] const auto& [c1, c2, c3, c4, c5, c6, c7, c8] = campaign;
    [[maybe_unused]] const auto& [q1, q2] = queue;
}

TEST(CheckpointDigests, EveryFieldOfTheRaceChangesItsCheckpoint) {
    const MidRace before;
    const std::uint32_t raceBefore = raceDigest(before.game);
    const std::uint32_t promptBefore = promptCheckpoint(before.game).screen;
    const Record endBefore = raceEndCheckpoint(before.game, RaceEndKind::Survived);

    for (const Field& field : fields()) {
        SCOPED_TRACE(field.name);
        MidRace after;
        field.change(after.game);
        if (field.seen == Seen::InRaceDigest) {
            EXPECT_NE(raceDigest(after.game), raceBefore) << "the race digest leaves it out";
            continue;
        }
        // Left out of the race digest as released: putting it in would
        // change the checkpoints of every recording made so far.
        EXPECT_EQ(raceDigest(after.game), raceBefore) << "left out, because " << field.why;
        if (field.seen == Seen::OnRaceScreen) {
            drawRaceScreen(after.game);
            drawCommandPanel(after.game);
            EXPECT_NE(promptCheckpoint(after.game).screen, promptBefore) << field.why;
        }
        if (field.seen == Seen::AtRaceEnd) {
            EXPECT_NE(raceEndCheckpoint(after.game, RaceEndKind::Survived), endBefore) << field.why;
        }
    }
}

// The race digest and the screen's are mixed into one prompt checkpoint, so
// a change to either must still show after the mixing.
TEST(CheckpointDigests, PromptCheckpointKeepsBothHalves) {
    const MidRace before;
    const std::uint32_t promptBefore = promptCheckpoint(before.game).screen;
    MidRace raceChanged;
    --raceChanged.game.race.shieldTurns;
    EXPECT_NE(promptCheckpoint(raceChanged.game).screen, promptBefore);
    MidRace screenChanged;
    screenChanged.console.setColour(7, 0);
    screenChanged.console.moveCursor(25, 1);
    screenChanged.console.printText("x");
    EXPECT_NE(promptCheckpoint(screenChanged.game).screen, promptBefore);
}

TEST(CheckpointDigests, EveryCellColourAndTheCursorChangeTheScreenDigest) {
    struct Change {
        const char* name;
        std::function<void(ScreenBuffer&)> apply;
        // The text digest (race ends, the game's end) leaves out the colours
        // on purpose: those screens show a blinking prompt, whose colour
        // depends on when the viewer's calm setting let it change. It leaves
        // out the cursor's waiting after column 80 too, as released.
        bool textDigestSees;
    };
    // From a blank screen with the cursor at (12, 80), not waiting; each
    // change but the cursor's puts the cursor and colours back.
    const auto writeAt = [](int row, int column, const char* glyph, int foreground, int background) {
        return [=](ScreenBuffer& screen) {
            screen.setColour(foreground, background);
            screen.moveCursor(row, column);
            screen.write(glyph);
            screen.setColour(7, 0);
            screen.moveCursor(12, 80);
        };
    };
    const Change changes[] = {
        {"the glyph of row 1, column 1", writeAt(1, 1, "x", 7, 0), true},
        {"the glyph of row 25, column 80", writeAt(25, 80, "x", 7, 0), true},
        {"the foreground of row 25, column 80", writeAt(25, 80, " ", 12, 0), false},
        {"the background of row 25, column 1", writeAt(25, 1, " ", 7, 3), false},
        {"the background of row 13, column 41", writeAt(13, 41, " ", 7, 1), false},
        {"the cursor's row", [](ScreenBuffer& screen) { screen.moveCursor(13, 80); }, true},
        {"the cursor's column", [](ScreenBuffer& screen) { screen.moveCursor(12, 79); }, true},
        {"the current foreground", [](ScreenBuffer& screen) { screen.setColour(14, 0); }, false},
        {"the current background", [](ScreenBuffer& screen) { screen.setColour(7, 4); }, false},
        {"waiting after column 80", [](ScreenBuffer& screen) { screen.write(" "); }, false},
    };
    ScreenBuffer before;
    before.setColour(7, 0);
    before.clear();
    before.moveCursor(12, 80);

    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        ScreenBuffer after = before;
        change.apply(after);
        EXPECT_NE(screenDigest(after), screenDigest(before));
        if (change.textDigestSees) {
            EXPECT_NE(textDigest(after), textDigest(before));
        } else {
            EXPECT_EQ(textDigest(after), textDigest(before)) << "left out of the text digest, as released";
        }
    }
    ScreenBuffer waiting = before;
    waiting.write(" ");
    EXPECT_TRUE(waiting.waitingAfterLastColumn());
    EXPECT_EQ(waiting.cursorColumn(), 80);
}

}  // namespace
}  // namespace dravenix::journal
