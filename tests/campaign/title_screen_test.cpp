/*
 * Checks the title screen that showTitleScreen() draws: its text, the grid of its banner, its
 * colours and the prompt that waits for a key. The expected banner is written with readable
 * Unicode glyphs, and cp437() converts it to the single bytes held in the screen cells. A
 * MemoryConsole stands in for the terminal, so the keys and prompt colours are scripted before the
 * call and the finished screen is read afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/title_screen.h"
#include "console/memory_console.h"
#include "tests/campaign/screen_rows.h"

namespace dravenix {
namespace {

using testing::kBlankRow;
using testing::rowOf;

// The title's glyphs as a player sees them, turned into their screen bytes.
std::string cp437(std::string_view text) {
    struct Glyph {
        std::string_view shown;
        unsigned char byte;
    };
    // In UTF-8 each of these glyphs takes three bytes, but on the screen it is one byte and one
    // column. No entry is a prefix of another, so their order does not matter.
    constexpr std::array<Glyph, 6> kGlyphs{{
        {"█", 219}, {"▌", 221}, {"▐", 222}, {"▄", 220}, {"▀", 223}, {"═", 205}}};
    std::string bytes;
    while (!text.empty()) {
        bool matched = false;
        for (const Glyph& glyph : kGlyphs) {
            if (text.starts_with(glyph.shown)) {
                bytes += static_cast<char>(glyph.byte);
                text.remove_prefix(glyph.shown.size());
                matched = true;
                break;
            }
        }
        // Passes one byte through unchanged, which suits the ASCII blanks between the glyphs. A
        // new banner glyph outside ASCII needs an entry in the table, or its UTF-8 bytes would
        // each count as a column.
        if (!matched) {
            bytes += text.front();
            text.remove_prefix(1);
        }
    }
    return bytes;
}

// Has to run after cp437(), because resize() counts bytes: eleven "═" are 33 bytes before the
// conversion and 11 after it.
std::string padded(std::string row) {
    row.resize(80, ' ');
    return row;
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. Index
// 0 holds screen row 1.
const std::array<std::string, 25>& expectedTitle() {
    static const std::array<std::string, 25> kRows{
        rowOf(16, "Orvandelquist Presents - A Text Mode Remake of..."),
        kBlankRow,
        padded(cp437("═══════════ █████▄ █████▄  ▄██▄  ██  ██  ██████ ██▄ ██ ██████ ██  ██ ═══════════")),
        padded(cp437("            ██  ██ ██  ██ ██  ██ ██  ██  ██     ███▄██   ██   ▀█▄▄█▀")),
        padded(cp437("            ██  ██ █████▀ ██████ ██  ██  █████  ██▐███   ██    ▐██▌")),
        padded(cp437("            ██  ██ ██ ▀█▄ ██  ██ ▐█▄▄█▌  ██     ██ ▀██   ██   ▄█▀▀█▄")),
        padded(cp437("═══════════ █████▀ ██  ██ ██  ██  ▀██▀   ██████ ██  ██ ██████ ██  ██ ═══════════")),
        kBlankRow,
        rowOf(1, "The goal of the game is to survive QZRN's 14 amazing, virtual world racetracks"),
        rowOf(1, "where the action is intense and death isn't real! You'll be going up against"),
        rowOf(1, "five VICIOUS speed gangs, each with a packleader you don't ever want to meet,"),
        rowOf(1, "but if you virtually kill them, you get their car!"),
        kBlankRow,
        rowOf(1, "In each race you will be going down a track with the singular goal of taking"),
        rowOf(1, "out each opponent before completing three laps. On each turn you can switch"),
        rowOf(1, "lanes, accelerate, decelerate, stay at speed, and fire your weapons if you wish."),
        kBlankRow,
        rowOf(1, "Also, pay very close attention to the track symbols as these can greatly"),
        rowOf(1, "affect your car's status!"),
        kBlankRow,
        rowOf(1, "Please Note: Orvandelquist is not affiliated with the creators of Dravenix in"),
        rowOf(1, "any way. This is simply a freeware (and open source) fan game meant mostly as"),
        rowOf(1, "a programming challenge."),
        kBlankRow,
        rowOf(30, "Press any key to begin"),
    };
    return kRows;
}

TEST(TitleScreen, EveryRowAsThePlayerSeesIt) {
    MemoryConsole console;
    console.typeKeys(" ");
    showTitleScreen(console);
    for (int row = 1; row <= 25; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(console.rowText(row), expectedTitle()[static_cast<std::size_t>(row - 1)]);
    }
    // The 80-column rows take one row each and nothing falls off row 25.
    EXPECT_EQ(console.screen().wrappedGlyphs(), 0);
    EXPECT_EQ(console.screen().droppedOutput(), 0);
}

// Checks the layout apart from the exact drawing, so a glyph that slips by one column is reported
// at its position. Rows 3 and 7 carry a line of eleven glyphs on both sides, and rows 4 to 6 are
// blank there.
TEST(TitleScreen, BannerKeepsToItsGrid) {
    MemoryConsole console;
    console.typeKeys(" ");
    showTitleScreen(console);
    const ScreenBuffer& screen = console.screen();
    const std::string_view blockGlyphs("\xDB\xDD\xDE\xDC\xDF ");
    // Each letter is six columns wide with one blank column after it, so the starts are seven
    // apart. The step from 34 to 42 is eight, which leaves columns 40 and 41 blank between the two
    // halves of the banner.
    constexpr std::array<int, 8> kLetterStarts{13, 20, 27, 34, 42, 49, 56, 63};

    for (int row : {3, 7}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(console.textAt(row, 1, 12), std::string(11, '\xCD') + " ");
        EXPECT_EQ(console.textAt(row, 69, 80), " " + std::string(11, '\xCD'));
    }
    for (int row = 4; row <= 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(console.textAt(row, 1, 12), std::string(12, ' '));
        EXPECT_EQ(console.textAt(row, 69, 80), std::string(12, ' '));
    }

    // Has 81 entries so that screen columns, which count from 1, can be used as the index
    // directly.
    std::array<bool, 81> letterColumn{};
    for (int start : kLetterStarts)
        for (int column = start; column < start + 6; ++column) letterColumn[static_cast<std::size_t>(column)] = true;
    for (int row = 3; row <= 7; ++row) {
        for (int column = 13; column <= 68; ++column) {
            SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column);
            const unsigned char glyph = screen.cell(row, column).glyph;
            if (letterColumn[static_cast<std::size_t>(column)]) {
                EXPECT_NE(blockGlyphs.find(static_cast<char>(glyph)), std::string_view::npos);
            } else {
                EXPECT_EQ(glyph, ' ');
            }
        }
    }
    // Every letter uses its full six columns, so the gaps between them show.
    for (int start : kLetterStarts) {
        SCOPED_TRACE(start);
        bool firstUsed = false;
        bool lastUsed = false;
        for (int row = 3; row <= 7; ++row) {
            firstUsed = firstUsed || screen.cell(row, start).glyph != ' ';
            lastUsed = lastUsed || screen.cell(row, start + 5).glyph != ' ';
        }
        EXPECT_TRUE(firstUsed);
        EXPECT_TRUE(lastUsed);
    }
}

// Row 25 is left out because its colour is drawn at random; rows 2, 8 and 24 are blank and have no
// colour to check.
TEST(TitleScreen, ColoursOfCreditBannerAndIntroduction) {
    MemoryConsole console;
    console.typeKeys(" ");
    showTitleScreen(console);
    struct Band {
        int firstRow;
        int lastRow;
        int colour;
    };
    for (const Band& band : {Band{1, 1, 10}, Band{3, 7, 15}, Band{9, 23, 7}}) {
        for (int row = band.firstRow; row <= band.lastRow; ++row) {
            for (int column = 1; column <= 80; ++column) {
                const Cell& cell = console.screen().cell(row, column);
                if (cell.glyph == ' ') continue;
                SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column);
                EXPECT_EQ(cell.foreground, band.colour);
                EXPECT_EQ(cell.background, 0);
            }
        }
    }
}

// Three empty polls and a fourth with a key must cost exactly four decoration draws, one before
// each poll. The text and the blank row 24 are checked inside the key source, so a redraw that
// moved or scrolled the screen would be caught while the prompt is still waiting.
TEST(TitleScreen, PromptTakesAFreshColourAtEveryPoll) {
    MemoryConsole console;
    const std::vector<int> colours{4, 15, 1, 9};
    std::vector<double> units;
    for (int colour : colours) units.push_back(MemoryConsole::unitFor(colour, 1, 15));
    console.scriptDecoration(units);

    std::vector<int> seenColours;
    console.setKeySource([&] {
        // The 22 characters of the prompt fill columns 30 to 51, so this samples the first letter.
        seenColours.push_back(console.screen().cell(25, 30).foreground);
        EXPECT_EQ(console.textAt(25, 30, 51), "Press any key to begin");
        EXPECT_EQ(console.rowText(24), kBlankRow);
        return seenColours.size() == colours.size() ? std::string("x") : std::string();
    });
    showTitleScreen(console);

    EXPECT_EQ(seenColours, colours);
    EXPECT_EQ(console.decorationDraws(), static_cast<long>(colours.size()));
    EXPECT_EQ(console.randomDraws(), 0) << "a blinking prompt never draws from the rules' stream";
    // The key arrives after the fourth draw, so the whole prompt keeps that last colour, 9.
    for (int column = 30; column <= 51; ++column) {
        EXPECT_EQ(console.screen().cell(25, column).foreground, 9);
        EXPECT_EQ(console.screen().cell(25, column).background, 0);
    }
}

// A key that is waiting before the screen appears counts at once, whether it is Escape, Backspace
// or an arrow sequence. Only that one key is taken: "Z" must still be there for whatever polls
// next.
TEST(TitleScreen, AnyKeyTypedEarlyEndsItAtTheFirstPollAndIsDropped) {
    const std::vector<std::string> keys{"\x1b", "\x08", "0", "5", " ", "\x1b[A"};
    for (const std::string& key : keys) {
        // PrintToString() makes control characters readable in a failure message.
        SCOPED_TRACE(::testing::PrintToString(key));
        MemoryConsole console;
        console.typeKey(key);
        console.typeKeys("Z");
        showTitleScreen(console);
        EXPECT_EQ(console.pollCount(), 1);
        EXPECT_EQ(console.pollKey(), "Z");
    }
}

}  // namespace
}  // namespace dravenix
