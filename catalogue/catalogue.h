#pragma once
// The fixed data of the game: cars, their sprites, gangs, tracks and the
// symbols that lie on a track. Glyphs are code page 437 bytes.

#include <array>
#include <string_view>

#include "catalogue/one_based.h"

namespace dravenix {

inline constexpr int kCarCount = 8;
inline constexpr int kGangCount = 5;
inline constexpr int kTrackCount = 14;
inline constexpr int kSymbolKindCount = 17;
inline constexpr int kWeightedKindCount = 16;  // every kind but the start line

struct CarSpec {
    std::string_view name;  // exactly 8 characters, padded with spaces
    int armour;
    int maxGuns;
    int attack;
    int hasShield;
    int hasLauncher;
    int weight;
};

// Two rows of 5 glyphs that draw a car in one track cell, facing right.
struct CarSprite {
    std::string_view top;
    std::string_view bottom;
};

struct Gang {
    std::string_view name;
    int car;
};

// Codes held by the cells of a track; 0 is an empty cell.
enum class SymbolKind : int {
    Empty = 0,
    EnergyUp = 1,
    EnergyDown = 2,
    SpeedBoost = 3,
    SpeedDown = 4,
    BonusPoints = 5,
    ScoreReduced = 6,
    WeaponsDeleted = 7,
    SingleGun = 8,
    DoubleGun = 9,
    TripleGun = 10,
    MissilePickup = 11,
    AccuracyDown = 12,
    Shields = 13,
    LaneSwitch = 14,
    DisplayDisrupt = 15,
    Spikes = 16,
    StartLine = 17,
};

constexpr int code(SymbolKind kind) { return static_cast<int>(kind); }

// Two rows of 3 glyphs drawn in a track cell, both in `colour`.
struct SymbolGlyph {
    std::string_view top;
    std::string_view bottom;
    int colour;
};

struct TrackSpec {
    std::string_view name;
    int gang;
    int symbolSpacing;
    // Acceptance percentage of kinds 1..16; -1 = exactly one placed on its own.
    OneBased<int, kWeightedKindCount> symbolWeights;
};

struct Catalogue {
    OneBased<CarSpec, kCarCount> cars;
    OneBased<CarSprite, kCarCount> sprites;
    OneBased<Gang, kGangCount> gangs;
    OneBased<TrackSpec, kTrackCount> tracks;
    OneBased<SymbolGlyph, kSymbolKindCount> glyphs;
};

// The one catalogue, read-only for the whole run.
const Catalogue& gameCatalogue();

}  // namespace dravenix
