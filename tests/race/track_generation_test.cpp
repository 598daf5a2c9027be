/*
 * Checks the random track layout in two ways. The first test generates the catalogue's tracks from
 * a few seeds and verifies rules that must hold for any outcome. The others script each random
 * value, so the resulting grid is known cell by cell. Both rest on the order of generation: lanes
 * 0 to 4 are filled from position 7 onwards, then the weapons wipe and the missile pickup are
 * placed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "race/race_setup.h"

namespace dravenix {
namespace {

// These kinds are laid as runs of random length; the others take one cell per hit.
bool isRunKind(int kind) { return kind == 1 || kind == 2 || kind == 5 || kind == 6; }
int longestRun(int kind) { return kind <= 2 ? 3 : 5; }

std::string describe(int position, int lane, int found, int expected) {
    return "(" + std::to_string(position) + ", " + std::to_string(lane) + ") holds " + std::to_string(found) +
           ", expected " + std::to_string(expected) + "\n";
}

TEST(GenerateTrack, EveryTrackKeepsTheLayoutRules) {
    const Catalogue& catalogue = gameCatalogue();
    for (std::uint32_t seed : {1u, 7u, 2024u}) {
        for (int t = 1; t <= kTrackCount; ++t) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", track " + std::to_string(t));
            const TrackSpec& track = catalogue.tracks[t];
            MemoryConsole console(seed);
            TrackGrid grid;
            generateTrack(grid, track, console);

            int weaponsDeleted = 0;
            int missilePickups = 0;
            for (int lane = 0; lane < kLaneCount; ++lane) {
                EXPECT_EQ(grid.at(0, lane), code(SymbolKind::StartLine));
                for (int p = 1; p <= 6; ++p) EXPECT_EQ(grid.at(p, lane), 0) << "position " << p;
                for (int p = 1; p < kTrackLength; ++p) {
                    const int kind = grid.at(p, lane);
                    if (kind == 0) continue;
                    // This must stop the test, because the kind is used as an index into the
                    // weights on the next line.
                    ASSERT_LT(kind, code(SymbolKind::StartLine)) << "position " << p << " lane " << lane;
                    const int weight = track.symbolWeights[kind];
                    // A negative weight marks a symbol that ordinary draws never keep and that is
                    // placed once, from 50 to 450. A weight of 0 means the kind must not appear at
                    // all.
                    if (weight < 0) {
                        EXPECT_GE(p, 50);
                        EXPECT_LE(p, 450);
                        (kind == code(SymbolKind::WeaponsDeleted) ? weaponsDeleted : missilePickups) += 1;
                    } else {
                        EXPECT_GT(weight, 0) << "kind " << kind << " at " << p << " lane " << lane;
                    }
                }
                // A run never exceeds its length and is followed by a cell no draw
                // touched: empty, or one of the two symbols placed afterwards.
                for (int p = 1; p < kTrackLength;) {
                    const int kind = grid.at(p, lane);
                    // Equal neighbours are taken as one stretch, empty cells included. A single
                    // symbol placed later may split a run, but that only shortens it, so the
                    // length limit still holds.
                    int end = p;
                    while (end + 1 < kTrackLength && grid.at(end + 1, lane) == kind) ++end;
                    if (isRunKind(kind)) {
                        EXPECT_LE(end - p + 1, longestRun(kind)) << "run of " << kind << " from " << p;
                        if (end + 1 < kTrackLength) {
                            const int after = grid.at(end + 1, lane);
                            EXPECT_TRUE(after == 0 || track.symbolWeights[after] < 0)
                                << "kind " << after << " right after the run of " << kind << " from " << p;
                        }
                    }
                    p = end + 1;
                }
            }
            const bool singleMissile = track.symbolWeights[code(SymbolKind::MissilePickup)] < 0;
            const bool singleWipe = track.symbolWeights[code(SymbolKind::WeaponsDeleted)] < 0;
            // The counters hold only symbols with a negative weight, so pickups that come from
            // ordinary draws do not disturb the expected 0. The pickup is placed last and cannot
            // be overwritten, hence exactly one.
            EXPECT_EQ(missilePickups, singleMissile ? 1 : 0);
            if (!singleWipe) {
                EXPECT_EQ(weaponsDeleted, 0);
            } else if (singleMissile) {
                EXPECT_LE(weaponsDeleted, 1);  // the pickup may have landed on it
            } else {
                EXPECT_EQ(weaponsDeleted, 1);
            }
        }
    }
}

// The random values of a generation, written in the order they are drawn.
class DrawScript {
public:
    explicit DrawScript(int spacing) : spacing_(spacing) {}

    // A spacing draw hits only on 1, so 2 is a miss; the spacing must therefore be at least 2.
    DrawScript& misses(int count) {
        for (int i = 0; i < count; ++i) add(2, 1, spacing_);
        return *this;
    }
    DrawScript& hit() { return add(1, 1, spacing_); }
    // One attempt at choosing a kind. It is kept when the roll is at most the kind's weight;
    // otherwise another kind and roll follow without a new spacing draw.
    DrawScript& kind(int kind, int roll) { return add(kind, 1, 16).add(roll, 1, 100); }
    // The length is a single draw, needed only after a run kind was kept.
    DrawScript& run(int length, int longest) { return add(length, 1, longest); }
    DrawScript& place(int position, int lane) { return add(position, 50, 450).add(lane, 0, 4); }
    // A lane without symbols draws once for each position from 7 to 499, which makes 493.
    DrawScript& quietLanes(int lanes) { return misses(493 * lanes); }

    const std::vector<double>& values() const { return values_; }

private:
    DrawScript& add(int result, int lo, int hi) {
        // Stores the unit value that yields `result` in this range, so the script works only if
        // the generator asks for the same ranges in the same order.
        values_.push_back(MemoryConsole::unitFor(result, lo, hi));
        return *this;
    }
    int spacing_;
    std::vector<double> values_;
};

// Kinds not set here keep weight 0 and are rejected at any roll. The arguments are -1 to have the
// symbol placed once, or 0 to leave it out.
TrackSpec testTrack(int weaponsDeleted, int missilePickup) {
    TrackSpec track{"Test Loop", 1, 2, {}};
    track.symbolWeights[code(SymbolKind::EnergyUp)] = 100;
    track.symbolWeights[code(SymbolKind::SpeedBoost)] = 50;
    track.symbolWeights[code(SymbolKind::BonusPoints)] = 100;
    track.symbolWeights[code(SymbolKind::Spikes)] = 100;
    track.symbolWeights[code(SymbolKind::WeaponsDeleted)] = weaponsDeleted;
    track.symbolWeights[code(SymbolKind::MissilePickup)] = missilePickup;
    return track;
}

struct Placed {
    int position;
    int lane;
    SymbolKind kind;
};

// Runs the script and compares every cell with the start lines plus `placed`;
// the script must be used up exactly, no draw more and none less.
void expectGrid(const TrackSpec& track, const DrawScript& script, const std::vector<Placed>& placed) {
    MemoryConsole console;
    console.scriptRandom(script.values());
    TrackGrid grid;
    generateTrack(grid, track, console);
    // Two checks are needed: the first finds scripted values left unused, the second finds draws
    // made after the script ran out.
    EXPECT_EQ(console.scriptedRandomLeft(), 0u);
    EXPECT_EQ(console.randomDraws(), static_cast<long>(script.values().size()));

    TrackGrid expected;
    for (int lane = 0; lane < kLaneCount; ++lane) expected.at(0, lane) = code(SymbolKind::StartLine);
    // For a cell listed twice, the later entry would win, as it does in the generator.
    for (const Placed& cell : placed) expected.at(cell.position, cell.lane) = code(cell.kind);
    // Differences are collected into one text, so that a shifted layout shows all its wrong cells
    // in a single failure.
    std::string wrong;
    for (int lane = 0; lane < kLaneCount; ++lane)
        for (int p = 0; p < kTrackLength; ++p)
            if (grid.at(p, lane) != expected.at(p, lane)) wrong += describe(p, lane, grid.at(p, lane), expected.at(p, lane));
    EXPECT_EQ(wrong, "");
}

TEST(GenerateTrack, ScriptedDrawsLayAKnownTrack) {
    DrawScript script(2);
    // Lane 0: at 7 three rejected kinds (weight 0, weight -1, roll above 50)
    // before a speed boost is kept at roll 50; at 9 a run of three energy ups.
    script.hit().kind(9, 1).kind(7, 1).kind(3, 51).kind(3, 50);
    // A single cell is not followed by a skipped one: position 8 draws again right after the boost
    // at 7.
    script.misses(1);
    script.hit().kind(1, 100).run(3, 3);
    script.misses(499 - 13 + 1);  // 12 is skipped after the run
    // Lane 1: a bonus run, then one cell on spikes, the last kind, kept at
    // the highest roll.
    script.hit().kind(5, 1).run(5, 5);
    // The run fills 7 to 11 and 12 is skipped, so this hit is at 13 and the misses continue from
    // 14.
    script.hit().kind(16, 100);
    script.misses(499 - 14 + 1);
    script.quietLanes(2);
    // Lane 4: a run of five from 497 is cut at 499.
    script.misses(497 - 7);
    // The full length of 5 is still drawn, though only 497, 498 and 499 fit.
    script.hit().kind(5, 1).run(5, 5);
    // Then the single symbols, weapons wipe first.
    script.place(50, 0).place(450, 4);

    expectGrid(testTrack(-1, -1), script,
               {{7, 0, SymbolKind::SpeedBoost},   {9, 0, SymbolKind::EnergyUp},      {10, 0, SymbolKind::EnergyUp},
                {11, 0, SymbolKind::EnergyUp},    {7, 1, SymbolKind::BonusPoints},   {8, 1, SymbolKind::BonusPoints},
                {9, 1, SymbolKind::BonusPoints},  {10, 1, SymbolKind::BonusPoints},  {11, 1, SymbolKind::BonusPoints},
                {13, 1, SymbolKind::Spikes},      {497, 4, SymbolKind::BonusPoints}, {498, 4, SymbolKind::BonusPoints},
                {499, 4, SymbolKind::BonusPoints}, {50, 0, SymbolKind::WeaponsDeleted},
                {450, 4, SymbolKind::MissilePickup}});
}

TEST(GenerateTrack, SingleSymbolsArePlacedOnlyForTheirTracks) {
    struct Case {
        const char* name;
        int weaponsDeleted;
        int missilePickup;
        std::vector<std::pair<int, int>> places;
        std::vector<Placed> placed;
    };
    // A weight of 0 must cost no placement draws, which the exact draw count in expectGrid
    // confirms. In the first case both land on (200, 3), and the pickup remains because it is
    // placed second.
    const std::vector<Case> cases = {
        {"both, the pickup landing on the wipe", -1, -1, {{200, 3}, {200, 3}}, {{200, 3, SymbolKind::MissilePickup}}},
        {"weapons wipe only", -1, 0, {{450, 1}}, {{450, 1, SymbolKind::WeaponsDeleted}}},
        {"missile pickup only", 0, -1, {{50, 2}}, {{50, 2, SymbolKind::MissilePickup}}},
        {"neither", 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawScript script(2);
        // With all five lanes empty, 5 * 493 = 2465 misses come before the first placement draw.
        script.quietLanes(5);
        for (const auto& [position, lane] : c.places) script.place(position, lane);
        expectGrid(testTrack(c.weaponsDeleted, c.missilePickup), script, c.placed);
    }
}

}  // namespace
}  // namespace dravenix
