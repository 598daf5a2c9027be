#include "console/text_helpers.h"
#include "race/race_setup.h"

namespace dravenix {

namespace {

constexpr int kFirstSymbolPosition = 7;  // 1..6 stay clear behind the start line
constexpr int kSinglePlacedFirst = 50;
constexpr int kSinglePlacedLast = 450;

// Kinds laid as runs of cells, with their longest run; 0 for a single cell.
int longestRun(int kind) {
    switch (static_cast<SymbolKind>(kind)) {
        case SymbolKind::EnergyUp:
        case SymbolKind::EnergyDown:
            return 3;
        case SymbolKind::BonusPoints:
        case SymbolKind::ScoreReduced:
            return 5;
        default:
            return 0;
    }
}

// A kind drawn at random and kept with a chance of its weight in percent.
int drawKind(const TrackSpec& track, Console& console) {
    for (;;) {
        const int kind = randomInt(console, 1, kWeightedKindCount);
        const int roll = randomInt(console, 1, 100);
        if (track.symbolWeights[kind] >= roll) return kind;
    }
}

void fillLane(TrackGrid& grid, int lane, const TrackSpec& track, Console& console) {
    grid.at(0, lane) = code(SymbolKind::StartLine);
    for (int p = kFirstSymbolPosition; p < kTrackLength; ++p) {
        if (randomInt(console, 1, track.symbolSpacing) != 1) continue;
        const int kind = drawKind(track, console);
        const int runMax = longestRun(kind);
        if (runMax == 0) {
            grid.at(p, lane) = kind;
            continue;
        }
        // A run stops at the end of the track rather than wrapping onto the
        // start line; the loop's own step then skips the cell after it.
        const int length = randomInt(console, 1, runMax);
        for (int n = 0; n < length && p < kTrackLength; ++n, ++p) grid.at(p, lane) = kind;
    }
}

void placeSingle(TrackGrid& grid, SymbolKind kind, Console& console) {
    const int position = randomInt(console, kSinglePlacedFirst, kSinglePlacedLast);
    const int lane = randomInt(console, 0, kLaneCount - 1);
    grid.at(position, lane) = code(kind);
}

}  // namespace

void generateTrack(TrackGrid& grid, const TrackSpec& track, Console& console) {
    for (int lane = 0; lane < kLaneCount; ++lane) fillLane(grid, lane, track, console);
    if (track.symbolWeights[code(SymbolKind::WeaponsDeleted)] < 0) placeSingle(grid, SymbolKind::WeaponsDeleted, console);
    if (track.symbolWeights[code(SymbolKind::MissilePickup)] < 0) placeSingle(grid, SymbolKind::MissilePickup, console);
}

}  // namespace dravenix
