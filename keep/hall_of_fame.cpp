/*
 * Ranks the kept games, picks the finished ones that may go, and lays out the table of scores.
 * ranking is the base of the rest: placeOf, gamesToRemove and scoresTable all start from its list
 * of finished games, best first. The lists hold pointers into the caller's vector, so that vector
 * must outlive them and stay unchanged while they are in use. The table is built from plain cells
 * padded to fixed widths, and colour is put round a finished line last.
 */
#include "keep/hall_of_fame.h"

#include <algorithm>
#include <set>

#include "catalogue/catalogue.h"

namespace dravenix::keep {

namespace {

// The name settles what score and start leave equal, so games with different names have one fixed
// order and std::sort gives the same ranking whatever order they came in.
bool better(const KeptGame* a, const KeptGame* b) {
    if (a->summary.score != b->summary.score) return a->summary.score > b->summary.score;
    if (a->started != b->started) return a->started < b->started;
    return a->name < b->name;
}

// Newest first by the recording's modification time, not by when the game started: an old game
// resumed today counts as recent.
bool writtenLater(const KeptGame* a, const KeptGame* b) {
    if (a->modified != b->modified) return a->modified > b->modified;
    return a->name > b->name;
}

// The columns, with the width of each: 80 in all (the track's name is cut
// to fit).
constexpr int kPlaceWidth = 3;
constexpr int kScoreWidth = 8;
constexpr int kEndingWidth = 6;
constexpr int kTrackWidth = 15;
constexpr int kCarWidth = 6;
constexpr int kWhenWidth = 16;
// Ten digits for the largest 32-bit seed, 4294967295, and one for the "*" of a daily game.
constexpr int kSeedWidth = 11;
constexpr int kPlayedWidth = 8;

// Works in bytes. A left-aligned text too long for its column keeps width - 1 bytes and a full
// stop: at width 15, an 18-byte name becomes 14 bytes and ".". The std::min keeps the unsigned
// subtraction from wrapping when a right-aligned number is wider than its column.
std::string padded(std::string text, int width, bool right = false) {
    const auto size = static_cast<std::size_t>(width);
    // Names are cut to fit; a number never is.
    if (text.size() > size && !right) text = text.substr(0, size - 1) + ".";
    const std::string fill(size - std::min(size, text.size()), ' ');
    return right ? fill + text : text + fill;
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

std::string row(const std::string& place, const std::string& score, const std::string& ending,
                const std::string& track, const std::string& car, const std::string& when, const std::string& seed,
                const std::string& played) {
    // The eight widths add up to 73, and the seven spaces between them make the 80 columns.
    return trimmed(padded(place, kPlaceWidth, true) + ' ' + padded(score, kScoreWidth, true) + ' ' +
                   padded(ending, kEndingWidth) + ' ' + padded(track, kTrackWidth) + ' ' + padded(car, kCarWidth) +
                   ' ' + padded(when, kWhenWidth) + ' ' + padded(seed, kSeedWidth) + ' ' +
                   padded(played, kPlayedWidth, true));
}

std::string gameRow(int place, const KeptGame& game, const TableStyle& style) {
    const Catalogue& catalogue = gameCatalogue();
    // localTime must not be null here; scoresTable fills in the default before it calls.
    std::tm local = style.localTime(static_cast<std::time_t>(game.started));
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    const GameSummary& s = game.summary;
    // The track number indexes the catalogue as it stands, so it has to be in range: note clamps
    // it when a game is summarised, and parseIndexLine refuses any other in the index. Trailing
    // spaces of a car's name go before the padding, or they would count towards the cut.
    return row(std::to_string(place), groupedNumber(s.score), endingWord(s.ending),
               std::string(catalogue.tracks[s.track].name), trimmed(catalogue.cars[s.car].name), when,
               std::to_string(s.seed) + (game.daily ? "*" : ""), playedTime(s.playMilliseconds));
}

// Applied to whole lines after padding, so the escape sequences never count as columns.
std::string styled(const std::string& text, const char* sgr, bool colour) {
    return colour ? std::string("\x1b[") + sgr + "m" + text + "\x1b[0m" : text;
}

}  // namespace

std::vector<const KeptGame*> ranking(const std::vector<KeptGame>& games, std::optional<std::uint32_t> dailySeed) {
    std::vector<const KeptGame*> ranked;
    for (const KeptGame& game : games)
        if (game.summary.complete && (!dailySeed || (game.daily && game.summary.seed == *dailySeed)))
            ranked.push_back(&game);
    std::sort(ranked.begin(), ranked.end(), better);
    return ranked;
}

const KeptGame* lastFinished(const std::vector<KeptGame>& games) {
    const KeptGame* last = nullptr;
    for (const KeptGame& game : games)
        if (game.summary.complete && (last == nullptr || writtenLater(&game, last))) last = &game;
    return last;
}

int placeOf(const std::vector<KeptGame>& games, const std::string& name) {
    const std::vector<const KeptGame*> ranked = ranking(games);
    for (std::size_t i = 0; i < ranked.size(); ++i)
        if (ranked[i]->name == name) return static_cast<int>(i) + 1;
    return 0;
}

std::vector<std::string> gamesToRemove(const std::vector<KeptGame>& games, std::uint32_t todaysSeed) {
    std::set<std::string> staying;
    // The empty optional ranks every finished game, the second value today's daily games alone.
    // With the recent games below, at most 10 + 10 + 20 = 40 finished games stay, fewer where the
    // groups overlap.
    for (const std::optional<std::uint32_t> seed : {std::optional<std::uint32_t>{}, std::optional{todaysSeed}}) {
        const std::vector<const KeptGame*> ranked = ranking(games, seed);
        for (std::size_t i = 0; i < ranked.size() && i < kHallOfFameSize; ++i) staying.insert(ranked[i]->name);
    }
    // ranking serves here only to leave out unfinished games; the sort that follows replaces its
    // order.
    std::vector<const KeptGame*> recent = ranking(games);
    std::sort(recent.begin(), recent.end(), writtenLater);
    for (std::size_t i = 0; i < recent.size() && i < kRecentGamesKept; ++i) staying.insert(recent[i]->name);
    std::vector<std::string> removed;
    for (const KeptGame& game : games)
        if (game.summary.complete && !staying.contains(game.name)) removed.push_back(game.name);
    std::sort(removed.begin(), removed.end());
    return removed;
}

std::string scoresTable(const std::vector<KeptGame>& games, std::optional<std::uint32_t> dailySeed,
                        const TableStyle& givenStyle) {
    TableStyle style = givenStyle;
    if (style.localTime == nullptr) style.localTime = localTimeOf;
    const std::vector<const KeptGame*> ranked = ranking(games, dailySeed);
    if (ranked.empty()) {
        if (dailySeed) return "no daily games of today's seed (" + std::to_string(*dailySeed) + ") kept yet\n";
        return "no games kept yet\n";
    }
    std::string table = styled(row("#", "Score", "Ending", "Track", "Car", "Started", "Seed", "Played"), "1",
                               style.colour) +
                        "\n";
    bool lastShown = false;
    // Null for a daily table, which therefore neither highlights a line nor adds the last game
    // below.
    const KeptGame* last = dailySeed ? nullptr : lastFinished(games);
    for (std::size_t i = 0; i < ranked.size() && i < kHallOfFameSize; ++i) {
        const std::string line = gameRow(static_cast<int>(i) + 1, *ranked[i], style);
        const bool isLast = ranked[i] == last;
        lastShown = lastShown || isLast;
        table += (isLast ? styled(line, "33", style.colour) : line) + "\n";
    }
    if (last != nullptr && !lastShown) {
        // The search always finds it, since lastFinished and ranking both take every finished game
        // here. A game at index 12 is shown as place 13.
        const auto place = std::find(ranked.begin(), ranked.end(), last) - ranked.begin() + 1;
        table += "The last game played:\n";
        table += styled(gameRow(static_cast<int>(place), *last, style), "33", style.colour) + "\n";
    }
    table += "Endings: won the last track, wasted, short of points, quit; * a daily seed.\n";
    return table;
}

std::string groupedNumber(std::int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    // Goes from the right, so an insertion never shifts a position still to come: 1234567 gets a
    // comma at 4, then at 1. Stopping at 0 keeps 123 from becoming ",123", and the sign is left
    // off until the end for the same reason.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return negative ? "-" + digits : digits;
}

std::string playedTime(std::uint64_t milliseconds) {
    const std::uint64_t seconds = milliseconds / 1000;
    char text[32];
    // Hours are not wrapped into days, and part seconds are dropped: 3725900 ms is 3725 s, shown
    // as 1:02:05.
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60));
    return text;
}

std::tm localTimeOf(std::time_t when) {
    std::tm parts{};
    ::localtime_r(&when, &parts);
    return parts;
}

}  // namespace dravenix::keep
