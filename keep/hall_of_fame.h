#pragma once
// The hall of fame: the kept games ranked, what stays in the data folder,
// and the table --scores prints. Plain functions on the index's entries.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "keep/kept_game.h"

namespace dravenix::keep {

inline constexpr int kHallOfFameSize = 10;
// The finished games kept besides those in the hall of fame.
inline constexpr int kRecentGamesKept = 20;

// The finished games, best first: by score, an earlier game before a later
// one at the same score (then by name). With `dailySeed`, the daily games
// of that seed alone.
std::vector<const KeptGame*> ranking(const std::vector<KeptGame>& games,
                                     std::optional<std::uint32_t> dailySeed = std::nullopt);

// The finished game written last (the one played last); null when none.
const KeptGame* lastFinished(const std::vector<KeptGame>& games);

// The place (1 for the best) of the named game in the ranking; 0 when it
// has none (unfinished, or not kept).
int placeOf(const std::vector<KeptGame>& games, const std::string& name);

// The finished games that no longer need to stay: neither in the hall of
// fame, nor in that of the daily seed `todaysSeed`, nor among the last
// kRecentGamesKept finished. Unfinished games always stay.
std::vector<std::string> gamesToRemove(const std::vector<KeptGame>& games, std::uint32_t todaysSeed);

// The latest unfinished game (by when it was last written) whose name
// `available` accepts; null when there is none.
template <typename Available>
const KeptGame* latestUnfinished(const std::vector<KeptGame>& games, Available available) {
    const KeptGame* latest = nullptr;
    for (const KeptGame& game : games)
        if (!game.summary.complete && (latest == nullptr || game.modified > latest->modified) && available(game.name))
            latest = &game;
    return latest;
}

struct TableStyle {
    // SGR colours (a terminal that has them), else plain text.
    bool colour = false;
    // Turns a time into the local date and time shown.
    std::tm (*localTime)(std::time_t) = nullptr;
};

// The table --scores prints: the ten best, then the last game played when
// it is not among them; with `dailySeed`, the ten best of that daily seed.
// Every line within 80 columns, each ending in a line break. "no games kept
// yet" when there is none.
std::string scoresTable(const std::vector<KeptGame>& games, std::optional<std::uint32_t> dailySeed,
                        const TableStyle& style);

// 1234567 as "1,234,567".
std::string groupedNumber(std::int64_t value);
// A time played as H:MM:SS.
std::string playedTime(std::uint64_t milliseconds);
// The local time of day, from localtime_r.
std::tm localTimeOf(std::time_t when);

}  // namespace dravenix::keep
