#include "campaign/title_screen.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "campaign/blinking_prompt.h"
#include "console/text_helpers.h"

namespace dravenix {
namespace {

constexpr int kLetterWidth = 6;
constexpr int kLetterRows = 5;
// Screen columns, counted from 1. Letters 6 wide and 7 apart leave one blank between them, and two
// between the fourth and fifth. The lettering spans columns 13 to 68, with 12 columns free on
// either side.
constexpr std::array<int, 8> kLetterColumns{13, 20, 27, 34, 42, 49, 56, 63};

// The lettering is drawn in stand-ins so that its shape can be read here:
// '#' full block, '[' left half, ']' right half, '_' lower half, '^' upper half.
using Letter = std::array<std::string_view, kLetterRows>;
constexpr std::array<Letter, 8> kTitleLetters{{
    {"#####_", "##  ##", "##  ##", "##  ##", "#####^"},  // D
    {"#####_", "##  ##", "#####^", "## ^#_", "##  ##"},  // R
    {" _##_ ", "##  ##", "######", "##  ##", "##  ##"},  // A
    {"##  ##", "##  ##", "##  ##", "]#__#[", " ^##^ "},  // V
    {"######", "##    ", "##### ", "##    ", "######"},  // E
    {"##_ ##", "###_##", "##]###", "## ^##", "##  ##"},  // N
    {"######", "  ##  ", "  ##  ", "  ##  ", "######"},  // I
    {"##  ##", "^#__#^", " ]##[ ", "_#^^#_", "##  ##"},  // X
}};

constexpr bool lettersAreSixWide() {
    for (const Letter& letter : kTitleLetters)
        for (std::string_view row : letter)
            if (row.size() != kLetterWidth) return false;
    return true;
}
// bannerRow copies each shape row without checking its width, and a longer one would run into the
// next letter, so a mistyped width stops the build here.
static_assert(lettersAreSixWide());

char blockGlyph(char standIn) {
    switch (standIn) {
        // These codes are above 127, so where char is signed the cast makes them negative; the
        // byte itself stays the one the code page needs.
        case '#': return static_cast<char>(219);
        case '[': return static_cast<char>(221);
        case ']': return static_cast<char>(222);
        case '_': return static_cast<char>(220);
        case '^': return static_cast<char>(223);
        default: return ' ';
    }
}

// One banner row: the frame runs of 205 on the top and bottom rows make them
// exactly 80 columns; the middle rows stop after their last glyph.
std::string bannerRow(int letterRow) {
    std::string row(kScreenColumns, ' ');
    for (std::size_t letter = 0; letter < kTitleLetters.size(); ++letter) {
        const std::string_view shape = kTitleLetters[letter][static_cast<std::size_t>(letterRow)];
        // From column to index: the first letter's column 13 is index 12.
        const auto start = static_cast<std::size_t>(kLetterColumns[letter] - 1);
        for (std::size_t i = 0; i < shape.size(); ++i) row[start + i] = blockGlyph(shape[i]);
    }
    if (letterRow == 0 || letterRow == kLetterRows - 1) {
        const char frame = static_cast<char>(205);
        // The two runs cover columns 1 to 11 and 70 to 80, leaving one blank column on each side
        // of the lettering.
        row.replace(0, 11, 11, frame);
        row.replace(69, 11, 11, frame);
    } else {
        // The centre row, for example, ends in column 67, because the last glyph of the X is blank
        // there.
        row.erase(row.find_last_not_of(' ') + 1);
    }
    return row;
}

constexpr std::array<std::string_view, 15> kIntroduction{
    "The goal of the game is to survive QZRN's 14 amazing, virtual world racetracks",
    "where the action is intense and death isn't real! You'll be going up against",
    "five VICIOUS speed gangs, each with a packleader you don't ever want to meet,",
    "but if you virtually kill them, you get their car!",
    "",
    "In each race you will be going down a track with the singular goal of taking",
    "out each opponent before completing three laps. On each turn you can switch",
    "lanes, accelerate, decelerate, stay at speed, and fire your weapons if you wish.",
    "",
    "Also, pay very close attention to the track symbols as these can greatly",
    "affect your car's status!",
    "",
    "Please Note: Orvandelquist is not affiliated with the creators of Dravenix in",
    "any way. This is simply a freeware (and open source) fan game meant mostly as",
    "a programming challenge.",
};

}  // namespace

void showTitleScreen(Console& console) {
    console.setColour(PcColour::LightGreen, PcColour::Black);
    console.clearScreen();
    console.moveCursor(1, std::nullopt);
    printCentred(console, "Orvandelquist Presents - A Text Mode Remake of...");

    console.setColour(PcColour::White, PcColour::Black);
    console.printLine();
    console.printLine();
    // The first and last rows fill all 80 columns. The cursor then waits after column 80 and
    // printLine's break only ends that wait, so no blank row slips in.
    for (int letterRow = 0; letterRow < kLetterRows; ++letterRow) console.printLine(bannerRow(letterRow));
    console.printLine();

    console.setColour(PcColour::LightGrey, PcColour::Black);
    for (std::size_t i = 0; i + 1 < kIntroduction.size(); ++i) console.printLine(kIntroduction[i]);
    // No line break after the last line: the prompt places itself on row 25.
    console.printText(kIntroduction.back());

    blinkPromptUntilAnyKey(console, "Press any key to begin");
}

}  // namespace dravenix
