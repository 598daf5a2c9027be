#pragma once
// The data of one race: the player's side, the seven enemy records, the track
// grid and the message queue.

#include <array>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

namespace dravenix {

inline constexpr int kTrackLength = 500;
inline constexpr int kLaneCount = 5;
inline constexpr int kEnemyRecords = 7;
// A race lasts at most this many laps.
inline constexpr int kRaceLaps = 3;

struct RaceState {
    int scoreAtStart = 0;
    int track = 1;
    int armour = 0;
    int speed = 1;
    int energy = 90;
    int lap = 1;
    int position = 0;
    int lane = 2;
    int enemyCount = 0;
    int enemiesLeft = 0;
    int shieldTurns = 0;
    int playerStepsLeft = 0;
    int enemyStepsLeft = 0;
    int accuracyPenalty = 0;
    int disruptTurns = 0;
    int canFire = 1;
    int slamKillPending = 0;
    int enemyCar = 1;
    int enemySpeed = 1;
    int targetEnemy = 0;
    int hitChance = 0;
    std::string commandKeys = "         ";
    int laneAtCommand = 2;
};

struct EnemyCar {
    int position = 0;
    int lane = 0;
    int laneDrift = 0;  // 0 keeps its lane, 1 drifts up, 2 drifts down
    int armour = 0;
    int alive = 0;
};

using Enemies = OneBased<EnemyCar, kEnemyRecords>;

// 500 positions by 5 lanes of symbol codes (0 = empty).
class TrackGrid {
public:
    int at(int position, int lane) const { return cells_[index(position, lane)]; }
    int& at(int position, int lane) { return cells_[index(position, lane)]; }
    void clear() { cells_.fill(0); }

private:
    static std::size_t index(int position, int lane);
    std::array<int, kTrackLength * kLaneCount> cells_{};
};

inline std::size_t TrackGrid::index(int position, int lane) {
    // Positions wrap around the loop; lanes are always 0..4 by the rules.
    position %= kTrackLength;
    if (position < 0) position += kTrackLength;
    if (lane < 0) lane = 0;
    if (lane >= kLaneCount) lane = kLaneCount - 1;
    return static_cast<std::size_t>(position * kLaneCount + lane);
}

// Messages queued by the race rules for the next showing. It holds as many as
// are posted: a showing pages through them four rows at a time, so none is lost.
struct MessageQueue {
    std::vector<std::string> messages;
    int autoAdvanceTurn = 1;

    int messageCount() const { return static_cast<int>(messages.size()); }
};

}  // namespace dravenix
