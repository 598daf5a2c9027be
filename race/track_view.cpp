/*
 * Draws a 13-position slice of the looped track as text, in layers: borders and lane separators,
 * then symbols and distance markers, then the player's car, then the enemies. A later layer
 * overwrites an earlier one, so the order decides what is seen in a shared cell. Track positions
 * become window columns by wrapping their distance from windowStart, which lets the window run
 * across the start line.
 */
#include "race/track_view.h"

#include <string>

namespace dravenix {

namespace {

constexpr int kWindowColumns = 13;
constexpr int kFrameTop = 2;
constexpr int kFrameBottom = 17;
constexpr int kMarkerEvery = 10;

// Dashes under the symbol cells of every window column, between two lanes.
constexpr std::string_view kSeparator =
    "  ---   ---   ---   ---   ---   ---   ---   ---   ---   ---   ---   ---   ---   ";
static_assert(kSeparator.size() == 80);

// The % operator keeps the sign of a negative number, hence the correction: -3 stays -3 and
// becomes 497.
int wrapPosition(int position) {
    position %= kTrackLength;
    return position < 0 ? position + kTrackLength : position;
}

// Each lane takes two text rows plus a separator row, so lanes 0 to 4 start at rows 3, 6, 9, 12
// and 15. This must match the lines printed by drawFrame.
int laneTopRow(int lane) { return 3 * lane + 3; }
// A window column is 6 characters wide. Column 0 has its symbol at 3, above the dashes of the
// separator, its car one character further left and its marker at 4; column 12 has its symbol at
// 75.
int symbolColumn(int windowColumn) { return 6 * windowColumn + 3; }
int carColumn(int windowColumn) { return 6 * windowColumn + 2; }
int markerColumn(int windowColumn) { return 6 * windowColumn + 4; }

void drawFrame(Console& console) {
    console.setColour(PcColour::LightGrey, PcColour::Black);
    console.moveCursor(kFrameTop, 1);
    const std::string border(80, '=');
    console.printLine(border);
    for (int lane = 0; lane < kLaneCount; ++lane) {
        console.printLine();
        console.printLine();
        if (lane + 1 < kLaneCount) console.printLine(kSeparator);
    }
    console.printLine(border);
}

void drawInCell(Console& console, int row, int column, std::string_view top, std::string_view bottom) {
    console.moveCursor(row, column);
    console.printText(top);
    console.moveCursor(row + 1, column);
    console.printText(bottom);
}

void drawCar(Console& console, const CarSprite& sprite, int distance, int lane) {
    // The distance is already wrapped and so never negative: a car one cell behind the window
    // arrives as 499 and is dropped here too.
    if (distance >= kWindowColumns) return;
    drawInCell(console, laneTopRow(lane), carColumn(distance), sprite.top, sprite.bottom);
}

}  // namespace

void drawTrackView(Console& console, const Catalogue& catalogue, const TrackGrid& grid, const Enemies& enemies,
                   int windowStart, int playerPosition, int playerLane, int playerCar, int enemyCar) {
    drawFrame(console);

    int position = wrapPosition(windowStart);
    for (int column = 0; column < kWindowColumns; ++column) {
        for (int lane = 0; lane < kLaneCount; ++lane) {
            const int kind = grid.at(position, lane);
            // Empty cells are skipped before the code is used as an index into the glyph table.
            if (kind <= 0) continue;
            const SymbolGlyph& glyph = catalogue.glyphs[kind];
            console.setColour(pcColour(glyph.colour));
            drawInCell(console, laneTopRow(lane), symbolColumn(column), glyph.top, glyph.bottom);
        }
        position = wrapPosition(position + 1);
        // Tested after moving on, so the marker stands over positions 9, 19, ... 499.
        if (position % kMarkerEvery == 0) {
            console.setColour(PcColour::Yellow, PcColour::Black);
            console.moveCursor(kFrameTop, markerColumn(column));
            console.printText("O");
            console.moveCursor(kFrameBottom, markerColumn(column));
            console.printText("O");
        }
    }

    console.setColour(PcColour::LightCyan, PcColour::Blue);
    // The difference is wrapped as well, so a window start below zero works: position 1 with start
    // -2 gives column 3.
    drawCar(console, catalogue.sprites[playerCar], wrapPosition(playerPosition - windowStart), playerLane);

    // After the player and in index order: the later car is the one seen in a shared cell.
    console.setColour(PcColour::Yellow, PcColour::Red);
    for (const EnemyCar& enemy : enemies) {
        if (enemy.alive == 0) continue;
        drawCar(console, catalogue.sprites[enemyCar], wrapPosition(enemy.position - windowStart), enemy.lane);
    }
}

}  // namespace dravenix
