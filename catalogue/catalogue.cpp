/*
 * Holds the game's fixed data in one constant and proves its layout while compiling. The tables
 * refer to each other by position, counted from 1: track 1 names gang 1, and that gang names car
 * 4. Inserting or reordering a row therefore means adjusting the numbers that point at it. Order
 * counts in the car list as well, since cars unlock from the top down, and the gangs of the first
 * five tracks drive cars 4 to 8 in that same order.
 */
#include "catalogue/catalogue.h"

namespace dravenix {

namespace {

// Byte escapes are split where a following letter would read as a hex digit.
constexpr Catalogue kCatalogue{
    // name         armour maxGuns attack shield launcher weight
    .cars = {{{
        {"Tarsik  ", 10, 3, 3, 1, 1, 1},
        {"Rako    ", 15, 3, 2, 1, 0, 1},
        {"Tevo    ", 20, 1, 1, 1, 1, 3},
        {"Varek   ", 10, 2, 3, 1, 1, 2},
        {"Ilsen   ", 15, 2, 2, 1, 0, 4},
        {"Brodix  ", 20, 2, 1, 0, 1, 3},
        {"Xylon   ", 10, 3, 2, 1, 0, 3},
        {"Corvia  ", 20, 2, 3, 0, 0, 2},
    }}},
    // top                 bottom
    .sprites = {{{
        {"-\\\xF0" "B\\", "-/\xF0" "B/"},
        {"[\xF0\xF0#\\", "[\xF0\xF0#/"},
        {"C\xF0=:\\", "C\xF0=:/"},
        {"}#=\xFE\\", "}#=\xFE/"},
        {")=\xF0}\\", ")=\xF0}/"},
        {">\xF0[]\\", ">\xF0[]/"},
        {"\\\xF0\xF0O\\", "/\xF0\xF0O/"},
        {"D\xF0\xFE\xF0\\", "D\xF0\xFE\xF0/"},
    }}},
    // name                car
    .gangs = {{{
        {"The Ravagers", 4},
        {"The Cobras", 5},
        {"The Steel Bolts", 6},
        {"The Grand Elites", 7},
        {"The Grubs", 8},
    }}},
    // name  gang  spacing  weights of kinds 1..16
    .tracks = {{{
        {"Harbor Raceline", 1, 100, {{{10, 0, 60, 60, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}},
        {"Deepvale", 2, 80, {{{20, 10, 50, 50, 80, 80, 0, 0, 0, 0, 0, 0, 5, 100, 0, 0}}}},
        {"Foundry Quarter", 3, 65, {{{100, 100, 40, 40, 80, 80, 0, 0, 0, 0, 0, 20, 5, 40, 0, 0}}}},
        {"Throat of the Wyrm", 4, 50, {{{40, 20, 100, 100, 40, 20, 0, 0, 0, 0, 0, 40, 5, 0, 40, 0}}}},
        {"Dustbowls", 5, 40, {{{100, 100, 40, 40, 20, 10, -1, 0, 0, 5, 0, 20, 0, 20, 0, 0}}}},
        {"Neon Mile Avenue", 1, 32, {{{30, 30, 100, 60, 60, 20, 0, 0, 0, 5, 0, 0, 10, 0, 0, 10}}}},
        {"Tidepool", 2, 26, {{{60, 20, 50, 50, 80, 60, 0, 0, 0, 10, -1, 30, 10, 100, 10, 10}}}},
        {"The Quantum Reactor Loop", 4, 20, {{{100, 100, 60, 10, 60, 20, -1, 5, 5, 10, -1, 10, 5, 10, 100, 0}}}},
        {"The Coils", 3, 18, {{{60, 100, 50, 50, 60, 100, -1, 5, 5, 10, -1, 100, 0, 10, 0, 20}}}},
        {"Lunar Scrapheaps", 5, 16, {{{100, 100, 20, 40, 20, 20, -1, 10, 10, 15, -1, 40, 15, 20, 5, 50}}}},
        {"Coral Reef Playworld", 2, 14, {{{100, 100, 50, 50, 80, 80, 0, 5, 5, 10, -1, 50, 10, 75, 20, 20}}}},
        {"The Null Pit", 3, 12, {{{60, 60, 100, 100, 40, 60, -1, 10, 10, 15, -1, 60, 5, 40, 10, 30}}}},
        {"Silver Span Raceways", 1, 10, {{{40, 40, 100, 20, 100, 100, -1, 5, 5, 10, -1, 20, 10, 20, 20, 20}}}},
        {"Emerald Gardens", 4, 8, {{{100, 100, 60, 60, 80, 80, -1, 10, 10, 15, -1, 60, 10, 60, 40, 40}}}},
    }}},
    // top                bottom              colour
    .glyphs = {{{
        {"\\\\\\", "///", 14},
        {"///", "\\\\\\", 6},
        {"--\x10", "--\x10", 11},
        {"\x11--", "\x11--", 3},
        {"HHH", "HHH", 15},
        {"HHH", "HHH", 7},
        {"\\X/", "/X\\", 4},
        {"-G-", "-G-", 14},
        {"=G=", "=G=", 14},
        {"\xF0G\xF0", "\xF0G\xF0", 14},
        {"<M>", "<M>", 12},
        {">?<", ">?<", 5},
        {"(O)", "(O)", 13},
        {"\xF4\xF4\xF4", "\xF5\xF5\xF5", 2},
        {"[\xF7]", "[\xF7]", 6},
        {"\xAE|\xAF", "\xAE|\xAF", 4},
        {"\xDC\xDF\xDC", "\xDC\xDF\xDC", 15},
    }}},
};

// Screen code counts on these widths: the status panel, for one, prints its suffix straight after
// the car name. Sizes are taken after the escapes are resolved, so an escape such as \xF0 counts
// as one character and a doubled backslash as one too.
constexpr bool everyRowHasItsWidth() {
    for (const CarSpec& car : kCatalogue.cars)
        if (car.name.size() != 8) return false;
    for (const CarSprite& sprite : kCatalogue.sprites)
        if (sprite.top.size() != 5 || sprite.bottom.size() != 5) return false;
    for (const SymbolGlyph& glyph : kCatalogue.glyphs)
        if (glyph.top.size() != 3 || glyph.bottom.size() != 3) return false;
    return true;
}
// Car names need their trailing blanks; "Rako" without its four would fail here.
static_assert(everyRowHasItsWidth(), "car names are 8 wide, sprites 5, symbol glyphs 3");

// Looks in each track's sixteen weights for one that is exactly 100. Deepvale passes through its
// fourteenth weight alone, so lowering that one to 99 would stop the build.
constexpr bool everyTrackCanDrawAKind() {
    for (const TrackSpec& track : kCatalogue.tracks) {
        // Starts again for each track, so one track's full weight cannot stand in for another's.
        bool full = false;
        for (int weight : track.symbolWeights) full = full || weight == 100;
        if (!full) return false;
    }
    return true;
}
// A kind with full weight is what guarantees that the draw ends, so keep one when tuning the
// numbers; several below 100 do not add up to it.
static_assert(everyTrackCanDrawAKind(), "the rejection draw of a symbol kind must always end");

}  // namespace

// The constant has static storage, so the reference stays valid for the whole run and callers
// share one read-only copy.
const Catalogue& gameCatalogue() { return kCatalogue; }

}  // namespace dravenix
