// The hall of fame on plain entries: ranking and ties, what stays in the
// data folder, and the table --scores prints.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "keep/hall_of_fame.h"

namespace dravenix::keep {
namespace {

// A finished game; `at` orders both when it began and when it was written.
KeptGame finished(const std::string& name, int score, std::int64_t at) {
    KeptGame game;
    game.name = name;
    game.started = 1798800000 + at;
    game.modified = (1798800000 + at + 600) * 1'000'000'000LL;
    game.summary = {true, static_cast<std::uint32_t>(1000 + at), score, GameEnding::Wasted, 3, 2, 40, 754000};
    return game;
}

std::vector<std::string> names(const std::vector<const KeptGame*>& games) {
    std::vector<std::string> result;
    for (const KeptGame* game : games) result.push_back(game->name);
    return result;
}

std::tm utc(std::time_t when) {
    std::tm parts{};
    ::gmtime_r(&when, &parts);
    return parts;
}

TEST(Ranking, ByScoreThenTheEarlierGameFirst) {
    std::vector<KeptGame> games{finished("later.rec", 5000, 30), finished("best.rec", 9000, 20),
                                finished("earlier.rec", 5000, 10), finished("low.rec", 100, 5)};
    KeptGame cut = finished("cut.rec", 99999, 40);
    cut.summary.complete = false;
    games.push_back(cut);
    EXPECT_EQ(names(ranking(games)), (std::vector<std::string>{"best.rec", "earlier.rec", "later.rec", "low.rec"}));
    EXPECT_EQ(placeOf(games, "later.rec"), 3);
    EXPECT_EQ(placeOf(games, "cut.rec"), 0) << "an unfinished game has no place";
    EXPECT_EQ(lastFinished(games)->name, "later.rec") << "the cut game was written last but is no finished game";
}

TEST(Ranking, TheDailyTableHoldsOnlyThatSeedsDailyGames) {
    std::vector<KeptGame> games{finished("a.rec", 700, 1), finished("b.rec", 800, 2), finished("c.rec", 900, 3)};
    games[0].daily = true;
    games[0].summary.seed = 77;
    games[1].daily = true;
    games[1].summary.seed = 78;
    games[2].summary.seed = 77;  // the seed, but not played as the daily game
    EXPECT_EQ(names(ranking(games, 77u)), std::vector<std::string>{"a.rec"});
}

TEST(KeepingBounds, TheHallOfFameTheLastTwentyAndEveryUnfinishedGameStay) {
    // 40 finished games: scores rise with age, so the oldest are the best
    // and the newest twenty are the worst.
    std::vector<KeptGame> games;
    for (int i = 0; i < 40; ++i) games.push_back(finished("g" + std::to_string(100 + i) + ".rec", 100000 - i * 100, i));
    KeptGame cut = finished("cut.rec", 5, 0);
    cut.summary.complete = false;
    games.push_back(cut);
    KeptGame daily = finished("daily.rec", 1, 1);  // worst and old, but today's daily best
    daily.daily = true;
    daily.summary.seed = 4242;
    games.push_back(daily);

    const std::vector<std::string> removed = gamesToRemove(games, 4242);
    const std::set<std::string> gone(removed.begin(), removed.end());
    // g100..g109 are the ten best, g120..g139 the last twenty.
    std::set<std::string> expected;
    for (int i = 10; i < 20; ++i) expected.insert("g" + std::to_string(100 + i) + ".rec");
    EXPECT_EQ(gone, expected);
    // Another day, the daily game is only an old, poor game.
    const std::vector<std::string> otherDay = gamesToRemove(games, 1);
    EXPECT_TRUE(std::set<std::string>(otherDay.begin(), otherDay.end()).contains("daily.rec"));
}

TEST(ScoresTable, TenBestThenTheLastGameWithinEightyColumns) {
    std::vector<KeptGame> games;
    for (int i = 0; i < 12; ++i) games.push_back(finished("g" + std::to_string(10 + i) + ".rec", 50000 - i * 1000, i));
    // The last game played, place 13, with the longest names and numbers.
    KeptGame last = finished("last.rec", 1234, 50);
    last.summary.track = 8;  // The Quantum Reactor Loop
    last.summary.car = 6;
    last.summary.seed = 4294967295u;
    last.summary.playMilliseconds = 36'000'000;
    last.daily = true;
    last.summary.ending = GameEnding::ShortOfPoints;
    games.push_back(last);

    const std::string table = scoresTable(games, std::nullopt, {false, utc});
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < table.size();) {
        const std::size_t end = table.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "every line ends in a line break";
        lines.push_back(table.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 1u + 10u + 1u + 1u + 1u) << table;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(lines[0], "  #    Score Ending Track           Car    Started          Seed          Played");
    EXPECT_EQ(lines[1], "  1   50,000 wasted Foundry Quarter Rako   2027-01-01 10:40 1000         0:12:34");
    EXPECT_EQ(lines[10].substr(0, 19), " 10   41,000 wasted");
    EXPECT_EQ(lines[11], "The last game played:");
    EXPECT_EQ(lines[12], " 13    1,234 short  The Quantum Re. Brodix 2027-01-01 10:40 4294967295* 10:00:00");
    EXPECT_EQ(table.find('\x1b'), std::string::npos) << "no colour unless asked";

    const std::string coloured = scoresTable(games, std::nullopt, {true, utc});
    EXPECT_NE(coloured.find("\x1b[1m  #    Score"), std::string::npos);
    EXPECT_NE(coloured.find("\x1b[33m 13    1,234"), std::string::npos);
}

TEST(ScoresTable, SaysWhenThereIsNothing) {
    EXPECT_EQ(scoresTable({}, std::nullopt, {false, utc}), "no games kept yet\n");
    KeptGame cut = finished("cut.rec", 5, 0);
    cut.summary.complete = false;
    EXPECT_EQ(scoresTable({cut}, std::nullopt, {false, utc}), "no games kept yet\n");
    EXPECT_EQ(scoresTable({finished("a.rec", 1, 1)}, 99u, {false, utc}),
              "no daily games of today's seed (99) kept yet\n");
}

TEST(Numbers, GroupedAndPlayedTime) {
    EXPECT_EQ(groupedNumber(0), "0");
    EXPECT_EQ(groupedNumber(999), "999");
    EXPECT_EQ(groupedNumber(23400), "23,400");
    EXPECT_EQ(groupedNumber(2147483647), "2,147,483,647");
    EXPECT_EQ(playedTime(0), "0:00:00");
    EXPECT_EQ(playedTime(3'599'999), "0:59:59");
    EXPECT_EQ(playedTime(90'061'000), "25:01:01");
}

}  // namespace
}  // namespace dravenix::keep
