/*
 * Renders a stretch of 13 track positions into a MemoryConsole and compares rows of text and
 * chosen cell colours with what is expected. The fixture holds the console, grid and enemies that
 * draw() hands to drawTrackView, so a test places its symbols or enemies first, draws, then reads
 * the screen. The window starts three positions behind the player and wraps round at the end of
 * the lap, which is why several cases sit close to the start line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "race/track_view.h"
#include "screen_text.h"

namespace dravenix {
namespace {

// Thirteen groups of dashes, group n starting at offset 6 * n + 2, which with the trailing spaces
// fill an 80-column row.
constexpr const char* kSeparator =
    "  ---   ---   ---   ---   ---   ---   ---   ---   ---   ---   ---   ---   ---   ";

struct TrackView : ::testing::Test {
    MemoryConsole console;
    TrackGrid grid;
    Enemies enemies;

    TrackView() {
        for (int lane = 0; lane < kLaneCount; ++lane) grid.at(0, lane) = code(SymbolKind::StartLine);
    }

    // The player drives car 6 in lane 2; the enemies drive car 4 (neither is
    // car 1, whose sprite a mix-up would show).
    void draw(int playerPosition) {
        // At player position 0 the window start passed here is -3, which has to be shown as 497,
        // since position 499 is followed by 0.
        drawTrackView(console, gameCatalogue(), grid, enemies, playerPosition - 3, playerPosition, 2, 6, 4);
    }

    void expectRows(const std::vector<std::string>& rows) {
        // Rows 2 and 17 are the borders. Between them lane n takes rows 3 + 3n and 4 + 3n, with a
        // separator row between lanes, so lane 2 is on rows 9 and 10.
        for (int row = 2; row <= 17; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(console.rowText(row), padded(rows[static_cast<std::size_t>(row - 2)]));
        }
    }
};

TEST_F(TrackView, AtTheStartLine) {
    // Position 5 is eight window columns after 497, so its symbol starts at offset 6 * 8 + 2 = 50.
    // Position 497 is window column 0 and starts at offset 2.
    grid.at(5, 0) = code(SymbolKind::EnergyDown);
    grid.at(497, 4) = code(SymbolKind::LaneSwitch);
    draw(0);
    // Positions 497..9; markers over 499 and 9; the car covers lane 2's start line.
    expectRows({
        "===============O===========================================================O====",
        "                    ▄▀▄                           ///",
        "                    ▄▀▄                           \\\\\\",
        kSeparator,
        "                    ▄▀▄",
        "                    ▄▀▄",
        kSeparator,
        "                   >≡[]\\",
        "                   >≡[]/",
        kSeparator,
        "                    ▄▀▄",
        "                    ▄▀▄",
        kSeparator,
        "  ⌠⌠⌠               ▄▀▄",
        "  ⌡⌡⌡               ▄▀▄",
        "===============O===========================================================O====",
    });

    struct Colour {
        int row;
        int column;
        int foreground;
        int background;
    };
    // Screen columns count from 1 while string offsets count from 0: the O at offset 15 of the
    // border is column 16 here.
    for (const Colour& c : {Colour{2, 1, 7, 0}, Colour{2, 16, 14, 0}, Colour{17, 76, 14, 0}, Colour{5, 3, 7, 0},
                            Colour{3, 21, 15, 0}, Colour{4, 51, 6, 0}, Colour{15, 3, 2, 0}, Colour{9, 20, 11, 1},
                            Colour{10, 24, 11, 1}}) {
        SCOPED_TRACE(std::to_string(c.row) + ", " + std::to_string(c.column));
        EXPECT_EQ(console.screen().cell(c.row, c.column).foreground, c.foreground);
        EXPECT_EQ(console.screen().cell(c.row, c.column).background, c.background);
    }
}

TEST_F(TrackView, NearTheEndOfTheLap) {
    // The window starts at 490, so position 0 is window column 10 and the start line stands at
    // offset 62. The player is at 493, so lane 2 shows both the car and the start line.
    draw(493);
    // Positions 490..499 then 0..2: one marker over 499, the start line in column 10.
    expectRows({
        "=========================================================O======================",
        "                                                              ▄▀▄",
        "                                                              ▄▀▄",
        kSeparator,
        "                                                              ▄▀▄",
        "                                                              ▄▀▄",
        kSeparator,
        "                   >≡[]\\                                      ▄▀▄",
        "                   >≡[]/                                      ▄▀▄",
        kSeparator,
        "                                                              ▄▀▄",
        "                                                              ▄▀▄",
        kSeparator,
        "                                                              ▄▀▄",
        "                                                              ▄▀▄",
        "=========================================================O======================",
    });
}

// Each of the 13 positions in view has its symbol under its own column
// of dashes, the last one (nine ahead of the player) included.
TEST_F(TrackView, EverySymbolInViewStandsInItsOwnColumn) {
    for (int column = 0; column < 13; ++column) {
        SCOPED_TRACE("window column " + std::to_string(column));
        console.setColour(7, 0);
        console.clearScreen();
        grid.at(97 + column, 0) = code(SymbolKind::EnergyDown);
        draw(100);
        // Taken off again so that the next pass has a single symbol in lane 0.
        grid.at(97 + column, 0) = 0;
        std::string top(80, ' ');
        std::string bottom(80, ' ');
        top.replace(static_cast<std::size_t>(6 * column + 2), 3, "///");
        bottom.replace(static_cast<std::size_t>(6 * column + 2), 3, "\\\\\\");
        EXPECT_EQ(console.rowText(3), top);
        EXPECT_EQ(console.rowText(4), bottom);
        EXPECT_EQ(console.screen().cell(3, 6 * column + 3).foreground, 6);
    }
}

TEST_F(TrackView, EnemiesShowOnlyInsideTheWindow) {
    struct Case {
        const char* name;
        int player;
        int enemy;
        int alive;
        int column;  // window column of the enemy, -1 when not drawn
    };
    // The first four cases sit on either side of the window's two ends. In the last one the window
    // starts at 495 and position 1 lies six further on, past 499, so the enemy is in window column
    // 6.
    const Case cases[] = {
        {"three behind", 100, 97, 1, 0},  {"four behind", 100, 96, 1, -1}, {"nine ahead", 100, 109, 1, 12},
        {"ten ahead", 100, 110, 1, -1},   {"not alive", 100, 101, 0, -1},  {"past the start line", 498, 1, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.setColour(7, 0);
        console.clearScreen();
        enemies = Enemies{};
        // All enemies are reset first, so number 7 is the only one placed, in lane 0.
        enemies[7] = EnemyCar{c.enemy, 0, 0, 10, c.alive};
        draw(c.player);
        std::string top(80, ' ');
        std::string bottom(80, ' ');
        if (c.column >= 0) {
            // A car is five characters wide and starts one place before a symbol would, at 6 * n +
            // 1 instead of 6 * n + 2.
            top.replace(static_cast<std::size_t>(6 * c.column + 1), 5, cp437("}#=■\\"));
            bottom.replace(static_cast<std::size_t>(6 * c.column + 1), 5, cp437("}#=■/"));
            EXPECT_EQ(console.screen().cell(3, 6 * c.column + 2).foreground, 14);
            EXPECT_EQ(console.screen().cell(3, 6 * c.column + 2).background, 4);
        }
        // Lane 0 holds nothing else here (the start line is out of view or elsewhere).
        if (c.player == 100) {
            EXPECT_EQ(console.rowText(3), top);
            EXPECT_EQ(console.rowText(4), bottom);
        } else {
            // Here the start line shares the row, in window column 5, so only the five cells of
            // the car are compared: columns 38 to 42.
            EXPECT_EQ(console.textAt(3, 6 * c.column + 2, 6 * c.column + 6), cp437("}#=■\\"));
        }
    }
}

TEST_F(TrackView, EnemyInThePlayersCellIsTheOneSeen) {
    enemies[2] = EnemyCar{50, 2, 0, 10, 1};
    draw(50);
    // The player is always in window column 3, so a car there covers screen columns 20 to 24. The
    // colours below are the enemy's 14 on 4, not the player's 11 on 1.
    EXPECT_EQ(console.textAt(9, 20, 24), cp437("}#=■\\"));
    EXPECT_EQ(console.textAt(10, 20, 24), cp437("}#=■/"));
    EXPECT_EQ(console.screen().cell(9, 20).foreground, 14);
    EXPECT_EQ(console.screen().cell(9, 20).background, 4);
}

}  // namespace
}  // namespace dravenix
