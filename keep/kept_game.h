#pragma once
// One game kept in the data folder, as its index line holds it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keep/game_summary.h"

namespace dravenix::keep {

struct KeptGame {
    // The recording's name in the data folder.
    std::string name;
    // What the index checks a recording against: its size and the time it
    // was last written, in nanoseconds since 1970.
    std::int64_t size = 0;
    std::int64_t modified = 0;
    // When the game began, in seconds since 1970 (from its name).
    std::int64_t started = 0;
    // Played with --daily: its name says so, and its seed is its day's.
    bool daily = false;
    GameSummary summary;
    friend bool operator==(const KeptGame&, const KeptGame&) = default;
};

// The name of a game's recording: its start in UTC, the process, and
// "-daily" for a daily game ("20270102-054556-4242-daily.rec").
std::string keptGameName(std::int64_t started, long process, bool daily);

// What a name says: the start and whether it is a daily game. Nothing for
// a name the game did not give.
struct NameParts {
    std::int64_t started = 0;
    bool daily = false;
};
std::optional<NameParts> parseKeptGameName(std::string_view name);

// One index line (without its line break), and back.
std::string indexLine(const KeptGame& game);
std::optional<KeptGame> parseIndexLine(std::string_view line);

}  // namespace dravenix::keep
