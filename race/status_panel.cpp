/*
 * Paints the player's instruments on rows 18 to 21 in layers: first a blank frame, then each
 * instrument at fixed screen columns on top of it. Because the frame wipes the four rows on every
 * call, the instruments print only what is lit and need not erase old values. The target is looked
 * up midway, since the enemy bar and the disruption noise both read targetEnemy. Noise goes on
 * last so that it covers finished instruments.
 */
#include "race/status_panel.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/text_helpers.h"
#include "race/race_screen.h"

namespace dravenix {

namespace {

constexpr std::string_view kBlock = "\xFE";
constexpr std::string_view kGunMark = "\x18\x18";
constexpr int kBarStart = 9;
constexpr int kShieldBarLength = 20;
constexpr int kMissileSlots = 3;

// The four rows of the panel's frame, labels and brackets on blue.
std::array<std::string, 4> frameRows() {
    // Each row is exactly 80 characters, and the drawing functions rely on its brackets: the speed
    // row has its "[" in column 8, 24 cells in columns 9 to 32 and "]" in column 33. Change a
    // width here and the columns used below must follow.
    return {
        "ARMOUR" + std::string(74, ' '),
        "SPEED  [" + std::string(16, ' ') + std::string(8, '\xFA') + "]" + std::string(20, ' ') + "GUNS [" +
            std::string(20, ' ') + "]",
        "ENERGY [" + std::string(30, ' ') + "]" + std::string(41, ' '),
        "LAP    [" + std::string(13, ' ') + "]   LEFT" + std::string(51, ' '),
    };
}

std::string blocks(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += kBlock;
    return text;
}

void printAt(Console& console, int row, int column, PcColour foreground, std::string_view text) {
    console.setColour(foreground, PcColour::Blue);
    console.moveCursor(row, column);
    console.printText(text);
}

// A bracketed bar: `filled` blocks, then spaces up to `length`, then "]".
void printBar(Console& console, int filled, int length, PcColour foreground) {
    // Armour below zero or above the maximum still gives a bar of fixed length. The clamp also
    // keeps length - filled from going negative, which the cast to size_t would turn into a huge
    // space count.
    filled = std::clamp(filled, 0, length);
    console.setColour(foreground, PcColour::Blue);
    console.printText(blocks(filled));
    console.printText(std::string(static_cast<std::size_t>(length - filled), ' '));
    console.setColour(PcColour::White, PcColour::Blue);
    console.printText("]");
}

void drawFrame(Console& console) {
    console.setColour(PcColour::White, PcColour::Blue);
    console.moveCursor(18, 1);
    for (const std::string& row : frameRows()) console.printLine(row);
}

void drawArmour(Console& console, int armour, int maxArmour) {
    printAt(console, 18, 8, PcColour::White, "[");
    printBar(console, armour, maxArmour, PcColour::LightRed);
}

void drawLap(Console& console, int lap) {
    struct LapMark {
        int column;
        std::string_view text;
    };
    // The literal for lap 3 is split because a hex escape takes every hex digit that follows it:
    // written in one piece, the 3 would be read as part of the escape.
    static constexpr std::array<LapMark, 3> kMarks = {{{10, "-1-"}, {14, "=2="}, {18, "\xF0" "3\xF0"}}};
    // Guards the table index below; a lap outside 1 to 3 leaves the box blank.
    if (lap < 1 || lap > 3) return;
    const LapMark& mark = kMarks[static_cast<std::size_t>(lap - 1)];
    printAt(console, 21, mark.column, PcColour::LightGreen, mark.text);
}

void drawEnemiesLeft(Console& console, const RaceState& race, const Enemies& enemies) {
    printAt(console, 21, 31, PcColour::White, "[");
    // Wasted enemies keep their place as an X, so a mark's place in the row is the enemy's index.
    for (int i = 1; i <= race.enemyCount; ++i) {
        if (enemies[i].alive != 0) {
            console.setColour(PcColour::LightGreen, PcColour::Blue);
            console.printText("\x10");
        } else {
            console.setColour(PcColour::Red, PcColour::Blue);
            console.printText("X");
        }
    }
    console.setColour(PcColour::White, PcColour::Blue);
    console.printText("]");
}

void drawEnemyInFront(Console& console, const RaceState& race, const Enemies& enemies, int enemyMaxArmour) {
    if (race.targetEnemy <= 0) return;
    // The label is 16 characters long, so the bar starts at column 80 - enemyMaxArmour and its "]"
    // lands on column 80. With a maximum of 20, the label starts at 44 and the bar fills 60 to 79.
    printAt(console, 18, 64 - enemyMaxArmour, PcColour::White, "ENEMY IN FRONT [");
    printBar(console, enemies[race.targetEnemy].armour, enemyMaxArmour, PcColour::LightRed);
}

// The gun mounts a car has, and where the installed guns show on them.
std::string_view gunPattern(int maxGuns, int guns) {
    if (maxGuns <= 1) return "      (  )      ";
    if (maxGuns == 2) return guns >= 2 ? "(  )   --   (  )" : " --   (  )   -- ";
    return "(  )  (  )  (  )";
}

void drawGuns(Console& console, int maxGuns, int guns, int accuracyPenalty) {
    printAt(console, 19, 62, accuracyPenalty > 0 ? PcColour::LightRed : PcColour::LightGrey,
            gunPattern(maxGuns, guns));
    // One gun sits in the middle mount, two on the outer ones, three on all.
    static constexpr std::array<std::array<int, 3>, 4> kMarkColumns = {{{}, {69}, {63, 75}, {63, 69, 75}}};
    // Guns beyond the car's mounts are not shown: 3 guns on a 2-mount car give 2, marked at
    // columns 63 and 75. The clamp also keeps the index inside the four table rows.
    const int shown = std::clamp(std::min(guns, maxGuns), 0, 3);
    // Rows with fewer than three guns are padded with zeros, which the column test skips.
    for (int column : kMarkColumns[static_cast<std::size_t>(shown)])
        if (column > 0) printAt(console, 19, column, PcColour::LightGreen, kGunMark);
}

void drawMissiles(Console& console, int missiles) {
    printAt(console, 20, 50, PcColour::White, "MISSILES [" + std::string(20, ' ') + "]");
    for (int slot = 1; slot <= kMissileSlots; ++slot) {
        const bool loaded = missiles >= slot;
        // Slots start at columns 62, 68 and 74, each four characters wide, inside the brackets at
        // 59 and 80.
        printAt(console, 20, 56 + 6 * slot, loaded ? PcColour::LightRed : PcColour::LightGrey,
                loaded ? ">]=>" : "----");
    }
}

void drawShields(Console& console, int shieldTurns) {
    printAt(console, 21, 51, PcColour::White, "SHIELDS [");
    printBar(console, shieldTurns, kShieldBarLength, PcColour::LightMagenta);
}

// The columns and widths repeat those of the instruments, so a bar that moves or changes length
// must be changed here too. The enemy, missile and shield patches are laid under the same
// conditions as the instruments they cover.
void drawDisruption(Console& console, const GameContext& game) {
    const RaceState& race = game.race;
    const CarSpec& car = game.playerCar();
    drawNoise(console, kBarStart, 18, car.armour);
    drawNoise(console, kBarStart, 19, 24);
    drawNoise(console, kBarStart, 20, 30);
    drawNoise(console, kBarStart, 21, 13);
    drawNoise(console, 32, 21, race.enemyCount);
    if (race.targetEnemy > 0) {
        const int enemyMaxArmour = game.enemyCarSpec().armour;
        drawNoise(console, 80 - enemyMaxArmour, 18, enemyMaxArmour);
    }
    drawNoise(console, 60, 19, 20);
    if (car.hasLauncher > 0) drawNoise(console, 60, 20, 20);
    if (car.hasShield > 0) drawNoise(console, 60, 21, 20);
}

}  // namespace

void drawStatusPanel(GameContext& game) {
    Console& console = game.console;
    RaceState& race = game.race;
    const CarSpec& car = game.playerCar();

    drawFrame(console);
    drawArmour(console, race.armour, car.armour);
    // Two blocks per unit of speed fill the 24 cells at speed 12; nothing clamps a higher value.
    printAt(console, 19, kBarStart, PcColour::LightCyan, blocks(2 * race.speed));
    // One block stands for 3 energy: 90 fills all 30 cells, and 1 or 2 left shows an empty bar.
    printAt(console, 20, kBarStart, PcColour::Yellow, blocks(race.energy / 3));
    drawLap(console, race.lap);
    drawEnemiesLeft(console, race, game.enemies);
    // Must run before the enemy bar and the noise, which would otherwise show the target of an
    // earlier position.
    findTarget(race, game.enemies);
    drawEnemyInFront(console, race, game.enemies, game.enemyCarSpec().armour);
    drawGuns(console, car.maxGuns, game.playerGuns(), race.accuracyPenalty);
    if (car.hasLauncher > 0) drawMissiles(console, game.playerMissiles());
    if (car.hasShield > 0) drawShields(console, race.shieldTurns);
    if (race.disruptTurns > 0) drawDisruption(console, game);
}

}  // namespace dravenix
