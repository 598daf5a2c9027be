// The plain rules of keeping: the daily seed, the data folder's place, kept
// games' names and index lines.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "keep/daily_seed.h"
#include "keep/data_folder.h"
#include "keep/kept_game.h"
#include "tests/support/scratch_folder.h"

namespace dravenix::keep {
namespace {

// The seeds are written out rather than computed, so a changed formula cannot agree with itself.
// For the first row, 20270102 times 2654435761 leaves 4085907766 modulo 2^32.
TEST(DailySeed, PinnedDates) {
    // The rule the manual page gives: YYYYMMDD times 2654435761, modulo 2^32.
    struct Row {
        CivilDate date;
        std::uint32_t seed;
    };
    const std::vector<Row> rows{
        {{2027, 1, 2}, 4085907766u},
        {{2000, 2, 29}, 1139079253u},
        {{1999, 12, 31}, 839234831u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.date.year) + "-" + std::to_string(row.date.month) + "-" +
                     std::to_string(row.date.day));
        EXPECT_EQ(dailySeed(row.date), row.seed);
    }
}

TEST(DailySeed, TheDayTurnsAtMidnightUtc) {
    // 2027-01-02 23:59:59 UTC, then the next second.
    EXPECT_EQ(dailySeedAt(1798934399), dailySeed({2027, 1, 2}));
    // 1798934400 is exactly 20821 days of 86400 seconds, so this is the first second of a UTC day
    // and the value above the last of the day before.
    EXPECT_EQ(dailySeedAt(1798934400), dailySeed({2027, 1, 3}));
}

TEST(DataFolder, FollowsTheXdgRules) {
    struct Row {
        const char* xdg;
        const char* home;
        std::string path;
    };
    // An absolute first path wins, with or without a closing slash; otherwise the home folder is
    // used, and it must be absolute too. With neither usable the path is empty, which
    // makeDataFolder refuses.
    const std::vector<Row> rows{
        {"/data", "/home/ann", "/data/dravenix"},
        {"/data/", "/home/ann", "/data/dravenix"},
        {nullptr, "/home/ann", "/home/ann/.local/share/dravenix"},
        // Empty or relative is as if unset.
        {"", "/home/ann", "/home/ann/.local/share/dravenix"},
        {"data", "/home/ann/", "/home/ann/.local/share/dravenix"},
        {nullptr, "/", "/.local/share/dravenix"},
        {nullptr, nullptr, ""},
        {"rel", "also/rel", ""},
    };
    for (const Row& row : rows) {
        // A null pointer must not reach std::string, so unset values are replaced before the trace
        // text is built.
        SCOPED_TRACE(std::string(row.xdg ? row.xdg : "(unset)") + " " + (row.home ? row.home : "(unset)"));
        EXPECT_EQ(dataFolderPath(row.xdg, row.home), row.path);
    }
}

// Either switch is enough to turn keeping off: the flag, or the value "0". An empty value counts
// as not asked.
TEST(DataFolder, KeepingIsOffOnlyWhenAsked) {
    EXPECT_TRUE(keepingWanted(false, nullptr));
    EXPECT_TRUE(keepingWanted(false, "1"));
    EXPECT_TRUE(keepingWanted(false, ""));
    EXPECT_FALSE(keepingWanted(false, "0"));
    EXPECT_FALSE(keepingWanted(true, nullptr));
}

TEST(DataFolder, IsMadeWithItsParentsAndAFileInTheWayIsSaid) {
    const dravenix::test::ScratchFolder scratch("dravenix-keep");
    std::string problem;
    const std::string nested = (scratch / "a/b/dravenix").string();
    ASSERT_TRUE(makeDataFolder(nested, problem)) << problem;
    // The word struct is needed because the function stat has the same name.
    struct stat status {};
    ASSERT_EQ(::stat(nested.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask drops the file type bits, leaving the permissions: everything for the owner,
    // nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(makeDataFolder(nested, problem)) << "a second time";

    const std::string file = scratch.write("plain", "not a folder");
    EXPECT_FALSE(makeDataFolder(file, problem));
    EXPECT_EQ(problem, file + " is not a folder");
    // Here the obstacle is a parent: a plain file cannot hold a folder. Only the start of the
    // message is looked for, so the reason after it may vary.
    EXPECT_FALSE(makeDataFolder(file + "/dravenix", problem));
    EXPECT_NE(problem.find("cannot make " + file + "/dravenix"), std::string::npos) << problem;
    EXPECT_FALSE(makeDataFolder("", problem));
}

TEST(KeptGameName, SaysWhenTheGameBeganAndWhetherDaily) {
    // The time is 20820 days and 21384 seconds after the epoch, and 21384 seconds are 5:56:24,
    // hence 20270102-055624 in UTC.
    const std::string name = keptGameName(1798869384, 4242, true);
    EXPECT_EQ(name, "20270102-055624-4242-daily.rec");
    const auto parts = parseKeptGameName(name);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->started, 1798869384);
    EXPECT_TRUE(parts->daily);
    EXPECT_FALSE(parseKeptGameName(keptGameName(1798869384, 7, false))->daily);
    // In turn: no time stamp, another extension, a date one digit short, month 13, hour 25, and no
    // number after the time.
    for (const char* other : {"game.rec", "20270102-055624-4242.txt", "2027010-055624-4242.rec",
                              "20271302-055624-4242.rec", "20270102-255624-1.rec", "20270102-055624-.rec"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(parseKeptGameName(other));
    }
}

TEST(IndexLine, RoundTripsAndRefusesWhatItDoesNotWrite) {
    KeptGame game;
    game.name = "20270102-055624-4242-daily.rec";
    game.size = 14021;
    // Above 2^53 and not a multiple of 256, so this value would come back changed if it were ever
    // parsed through a double.
    game.modified = 1798869390938884102;
    game.started = 1798869384;
    game.daily = true;
    game.summary = {true, 4085907766u, 23400, GameEnding::ShortOfPoints, 5, 4, 812, 1234567};
    const std::string line = indexLine(game);
    EXPECT_EQ(parseIndexLine(line), game);
    // The first three are the good line with a field too many, a field too few and a slash in the
    // name. Further down, 07 has a leading zero in the seed's place and -5 stands in the score's
    // place.
    for (const std::string& bad : {line + " 1", line.substr(0, line.rfind(' ')), "x/" + line,
                                   std::string("a.rec 1 2 3 2 1 7 0 0 1 1 0 0"),   // daily 2
                                   std::string("a.rec 1 2 3 0 1 7 0 4 1 1 0 0"),   // no fifth ending
                                   std::string("a.rec 1 2 3 0 1 7 0 0 15 1 0 0"),  // no track 15
                                   std::string("a.rec 1 2 3 0 1 7 0 0 1 9 0 0"),   // no car 9
                                   std::string("a.rec 1 2 3 0 1 07 0 0 1 1 0 0"),
                                   std::string("a.rec 1 2 3 0 1 7 -5 0 1 1 0 0"), std::string("")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseIndexLine(bad));
    }
}

}  // namespace
}  // namespace dravenix::keep
