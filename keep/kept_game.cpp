/*
 * Turns a kept game into text and back, in two places: the recording's file name, which carries
 * start, process and daily mark, and its line in the index, which carries the whole summary. Each
 * writer has a reader that takes its form strictly and gives nothing for any other, so a changed
 * line is never half read. Writer and reader have to be changed together.
 */
#include "keep/kept_game.h"

#include <charconv>
#include <ctime>
#include <vector>

#include "catalogue/catalogue.h"
#include "journal/journal_format.h"

namespace dravenix::keep {

namespace {

constexpr std::string_view kSuffix = ".rec";
constexpr std::string_view kDaily = "-daily";

// Accepts a number only as std::to_string writes one that is not negative: "0" and "70" pass,
// while "", "-1", "07" and "7x" do not. A value too large for Number is refused by from_chars.
template <typename Number>
bool numberField(std::string_view text, Number& value) {
    if (text.empty() || text[0] == '-' || (text.size() > 1 && text[0] == '0')) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

bool digits(std::string_view text) { return !text.empty() && text.find_first_not_of("0123456789") == text.npos; }

// Both characters must be known to be digits; parseKeptGameName checks that before it calls.
int twoDigits(std::string_view text, std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

}  // namespace

// The time is written in UTC, so a name does not depend on the time zone and timegm can turn it
// back. Start 0, process 42 and daily give "19700101-000000-42-daily.rec".
std::string keptGameName(std::int64_t started, long process, bool daily) {
    const auto when = static_cast<std::time_t>(started);
    std::tm parts{};
    ::gmtime_r(&when, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    return std::string(stamp) + "-" + std::to_string(process) + (daily ? std::string(kDaily) : "") +
           std::string(kSuffix);
}

std::optional<NameParts> parseKeptGameName(std::string_view name) {
    if (!name.ends_with(kSuffix)) return std::nullopt;
    name.remove_suffix(kSuffix.size());
    NameParts parts;
    if (name.ends_with(kDaily)) {
        parts.daily = true;
        name.remove_suffix(kDaily.size());
    }
    // YYYYMMDD-HHMMSS-PID
    if (name.size() < 17 || name[8] != '-' || name[15] != '-') return std::nullopt;
    // The least length of 17 is 8 + 1 + 6 + 1 and one digit of the process number, which is
    // checked but not kept.
    if (!digits(name.substr(0, 8)) || !digits(name.substr(9, 6)) || !digits(name.substr(16))) return std::nullopt;
    std::tm utc{};
    // tm counts years from 1900 and months from 0: "2024" gives 20 * 100 + 24 - 1900 = 124.
    utc.tm_year = twoDigits(name, 0) * 100 + twoDigits(name, 2) - 1900;
    utc.tm_mon = twoDigits(name, 4) - 1;
    utc.tm_mday = twoDigits(name, 6);
    utc.tm_hour = twoDigits(name, 9);
    utc.tm_min = twoDigits(name, 11);
    utc.tm_sec = twoDigits(name, 13);
    if (utc.tm_mon > 11 || utc.tm_mday < 1 || utc.tm_mday > 31 || utc.tm_hour > 23 || utc.tm_min > 59 ||
        utc.tm_sec > 60)
        return std::nullopt;
    parts.started = static_cast<std::int64_t>(::timegm(&utc));
    return parts;
}

//   name size modified started daily complete seed score ending track car turns milliseconds
std::string indexLine(const KeptGame& game) {
    // parseIndexLine reads these values by position. Spaces part the fields, so a name must not
    // contain one.
    const GameSummary& s = game.summary;
    std::string line = game.name;
    for (const std::int64_t value :
         {game.size, game.modified, game.started, std::int64_t{game.daily}, std::int64_t{s.complete},
          std::int64_t{s.seed}, std::int64_t{s.score}, static_cast<std::int64_t>(s.ending), std::int64_t{s.track},
          std::int64_t{s.car}, std::int64_t{s.turns}, static_cast<std::int64_t>(s.playMilliseconds)})
        line += ' ' + std::to_string(value);
    return line;
}

std::optional<KeptGame> parseIndexLine(std::string_view line) {
    const std::vector<std::string_view> fields = journal::splitFields(line);
    // The name and twelve numbers. A '/' is refused because the name is joined to the folder's
    // path.
    if (fields.size() != 13 || fields[0].empty() || fields[0].find('/') != std::string_view::npos)
        return std::nullopt;
    KeptGame game;
    game.name = std::string(fields[0]);
    int daily = 0;
    int complete = 0;
    int ending = 0;
    GameSummary& s = game.summary;
    const bool read = numberField(fields[1], game.size) && numberField(fields[2], game.modified) &&
                      numberField(fields[3], game.started) && numberField(fields[4], daily) &&
                      numberField(fields[5], complete) && numberField(fields[6], s.seed) &&
                      numberField(fields[7], s.score) && numberField(fields[8], ending) &&
                      numberField(fields[9], s.track) && numberField(fields[10], s.car) &&
                      numberField(fields[11], s.turns) && numberField(fields[12], s.playMilliseconds);
    // No lower bounds are needed, as numberField lets no minus through. The ending is stored as
    // its number, so reordering GameEnding would change what existing lines mean.
    if (!read || daily > 1 || complete > 1 || ending > static_cast<int>(GameEnding::Quit)) return std::nullopt;
    // gameRow uses both as indexes into the catalogue.
    if (s.track < 1 || s.track > kTrackCount || s.car < 1 || s.car > kCarCount) return std::nullopt;
    game.daily = daily == 1;
    s.complete = complete == 1;
    s.ending = static_cast<GameEnding>(ending);
    return game;
}

}  // namespace dravenix::keep
