/*
 * Holds the game's built-in tables of cars, gangs, tracks and symbol glyphs to values written out
 * here by hand. The tests only read what gameCatalogue() returns, so their order does not matter.
 * Tables are indexed from 1, and rows are linked by number: a track gives a gang, and that gang
 * gives a car. Sprites and glyphs are compared as raw bytes, because their codes above 0x7F are
 * not UTF-8 text.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/catalogue.h"

namespace dravenix {
namespace {

const Catalogue& catalogue() { return gameCatalogue(); }

std::string bytes(std::string_view text) { return std::string(text); }

TEST(CatalogueCars, RowsAsTabled) {
    const CarSpec& rako = catalogue().cars[2];
    // The four trailing spaces belong to the stored name, which fills eight characters; a trimmed
    // name fails here.
    EXPECT_EQ(rako.name, "Rako    ");
    EXPECT_EQ(rako.armour, 15);
    const CarSpec& tevo = catalogue().cars[3];
    EXPECT_EQ(tevo.maxGuns, 1);
    EXPECT_EQ(tevo.weight, 3);
    const CarSpec& corvia = catalogue().cars[8];
    EXPECT_EQ(corvia.hasShield, 0);
    EXPECT_EQ(corvia.hasLauncher, 0);
    EXPECT_EQ(corvia.attack, 3);
    const CarSpec& brodix = catalogue().cars[6];
    EXPECT_EQ(brodix.armour, 20);
    EXPECT_EQ(brodix.attack, 1);
}

TEST(CatalogueCars, SpritesFaceRightAsTheirBytes) {
    EXPECT_EQ(bytes(catalogue().sprites[1].top), "\x2D\x5C\xF0\x42\x5C");
    EXPECT_EQ(bytes(catalogue().sprites[1].bottom), "\x2D\x2F\xF0\x42\x2F");
    EXPECT_EQ(bytes(catalogue().sprites[7].top), "\x5C\xF0\xF0\x4F\x5C");
    EXPECT_EQ(bytes(catalogue().sprites[8].bottom), "\x44\xF0\xFE\xF0\x2F");
    for (int car = 1; car <= kCarCount; ++car) {
        SCOPED_TRACE(car);
        // The last byte is the sprite's right edge. A backslash over a slash closes to a point on
        // the right, so a mirrored sprite fails even for cars whose bytes are not spelled out
        // above.
        EXPECT_EQ(catalogue().sprites[car].top.back(), '\\');
        EXPECT_EQ(catalogue().sprites[car].bottom.back(), '/');
    }
}

TEST(CatalogueGangs, TracksOneToFiveUnlockCarsFourToEight) {
    for (int track = 1; track <= 5; ++track) {
        SCOPED_TRACE(track);
        const int gang = catalogue().tracks[track].gang;
        EXPECT_EQ(gang, track);
        EXPECT_EQ(catalogue().gangs[gang].car, track + 3);
    }
    EXPECT_EQ(catalogue().gangs[3].name, "The Steel Bolts");
    // Gangs come back on later tracks: tracks 3 and 9 both belong to gang 3, so a track's number
    // is not in general its gang's.
    EXPECT_EQ(catalogue().tracks[9].gang, 3);
}

TEST(CatalogueTracks, RowsAsTabled) {
    const TrackSpec& first = catalogue().tracks[1];
    EXPECT_EQ(first.name, "Harbor Raceline");
    EXPECT_EQ(first.symbolSpacing, 100);
    const OneBased<int, 16> firstWeights{{10, 0, 60, 60, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(first.symbolWeights, firstWeights);
    const TrackSpec& last = catalogue().tracks[14];
    EXPECT_EQ(last.name, "Emerald Gardens");
    EXPECT_EQ(last.symbolSpacing, 8);
    const OneBased<int, 16> lastWeights{{100, 100, 60, 60, 80, 80, -1, 10, 10, 15, -1, 60, 10, 60, 40, 40}};
    EXPECT_EQ(last.symbolWeights, lastWeights);
    // Entries of -1 and 0 are distinct and must not be merged: entry 7 is -1 on track 5 and 0 on
    // track 11, and entry 11 is the other way round.
    EXPECT_EQ(catalogue().tracks[5].symbolWeights[7], -1);
    EXPECT_EQ(catalogue().tracks[5].symbolWeights[11], 0);
    EXPECT_EQ(catalogue().tracks[11].symbolWeights[7], 0);
    EXPECT_EQ(catalogue().tracks[11].symbolWeights[11], -1);
    EXPECT_EQ(catalogue().tracks[8].name, "The Quantum Reactor Loop");
}

TEST(CatalogueSymbols, GlyphsAsTheirBytes) {
    struct Case { int kind; std::string top; std::string bottom; int colour; };
    const Case cases[] = {
        {1, "\x5C\x5C\x5C", "\x2F\x2F\x2F", 14},
        {3, "\x2D\x2D\x10", "\x2D\x2D\x10", 11},
        {4, "\x11\x2D\x2D", "\x11\x2D\x2D", 3},
        {6, "HHH", "HHH", 7},
        {7, "\x5C\x58\x2F", "\x2F\x58\x5C", 4},
        {10, "\xF0\x47\xF0", "\xF0\x47\xF0", 14},
        {14, "\xF4\xF4\xF4", "\xF5\xF5\xF5", 2},
        {15, "\x5B\xF7\x5D", "\x5B\xF7\x5D", 6},
        {16, "\xAE\x7C\xAF", "\xAE\x7C\xAF", 4},
        {17, "\xDC\xDF\xDC", "\xDC\xDF\xDC", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const SymbolGlyph& glyph = catalogue().glyphs[c.kind];
        EXPECT_EQ(bytes(glyph.top), c.top);
        EXPECT_EQ(bytes(glyph.bottom), c.bottom);
        EXPECT_EQ(glyph.colour, c.colour);
    }
}

}  // namespace
}  // namespace dravenix
