// The data folder with real recordings in it: the index rebuilt from them,
// a damaged one moved aside, a changed one played again, and what stays.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "keep/hall_of_fame.h"
#include "keep/kept_folder.h"
#include "tests/keep/recorded_campaign.h"
#include "tests/support/scratch_folder.h"

namespace dravenix::keep {
namespace {

// Puts real recordings into scratch folders, refreshes a KeptFolder on them and checks the list of
// games, the notes and the files left on disk. Two campaigns, seeds 5 and 21, are recorded on the
// first call and shared by the tests. File names and modification times are set by hand from one
// base time, so age and order do not depend on how fast a test runs. Where a test changes a file,
// it refreshes the same folder object again to see whether the change is noticed.
const test::RecordedCampaign& campaign(int which) {
    static const test::RecordedCampaign first = test::recordCampaign(5);
    static const test::RecordedCampaign second = test::recordCampaign(21);
    return which == 0 ? first : second;
}

// 2027-01-02 05:56:24 UTC. Tests add small numbers of seconds to it, so a larger offset means a
// later game.
constexpr std::int64_t kStart = 1798869384;

// The offset goes into both the start time and the number, so each offset has its own name:
// `nameAt(2)` is built from `kStart` + 2 and 102.
std::string nameAt(int second) { return keptGameName(kStart + second, 100 + second, false); }

// Sets access and modification time to a whole second. ASSERT_EQ leaves only this helper when it
// fails, and the calling test goes on.
void setModified(const std::string& path, std::int64_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The result points into `games`, so the vector must outlive it. Null means that no game has the
// name.
const KeptGame* find(const std::vector<KeptGame>& games, const std::string& name) {
    for (const KeptGame& game : games)
        if (game.name == name) return &game;
    return nullptr;
}

TEST(KeptFolder, ADamagedIndexIsRebuiltFromTheRecordings) {
    const dravenix::test::ScratchFolder scratch("dravenix-kept");
    scratch.write(nameAt(1), campaign(0).text);
    scratch.write(nameAt(2), campaign(1).text);
    // The first line is a valid header and only the entry is bad, so looking at the header alone
    // would not reveal the damage.
    scratch.write("index", "dravenix-kept-index 1\nthis is no entry\n");
    KeptFolder folder(scratch.path().string(), test::playUnseen);
    const auto refreshed = folder.refresh(false, 0);
    ASSERT_EQ(refreshed.games.size(), 2u);
    EXPECT_TRUE(refreshed.notes.empty());
    EXPECT_EQ(find(refreshed.games, nameAt(1))->summary.score, campaign(0).score);
    EXPECT_EQ(find(refreshed.games, nameAt(2))->summary.score, campaign(1).score);
    // The campaign was recorded without knowledge of `kStart`, so this start time can only come
    // from the file name.
    EXPECT_EQ(find(refreshed.games, nameAt(2))->started, kStart + 2);
    // The index written back reads as the same games, with no rehearsal.
    const std::string index = scratch.read("index");
    EXPECT_TRUE(index.starts_with("dravenix-kept-index 1\n" + nameAt(1) + " ")) << index;
    // With a good index in place, a second refresh must list equal games and leave the index the
    // same byte for byte.
    EXPECT_EQ(folder.refresh(false, 0).games, refreshed.games);
    EXPECT_EQ(scratch.read("index"), index);
}

TEST(KeptFolder, ADamagedRecordingIsListedAndMovedAsideAndNeverTakesAPlace) {
    const dravenix::test::ScratchFolder scratch("dravenix-kept");
    const std::string& text = campaign(0).text;
    const int end = test::lineStartingWith(text, "end ");
    const std::string endLine = test::lineAt(text, end);
    // The edited game claims the best score of all.
    scratch.write(nameAt(1), test::replaceLine(text, end, "end 9999999" + endLine.substr(endLine.rfind(' '))));
    scratch.write(nameAt(2), campaign(1).text);
    KeptFolder folder(scratch.path().string(), test::playUnseen);
    const auto refreshed = folder.refresh(false, 0);
    ASSERT_EQ(refreshed.games.size(), 1u);
    EXPECT_EQ(refreshed.games[0].name, nameAt(2));
    EXPECT_EQ(placeOf(refreshed.games, nameAt(2)), 1);
    ASSERT_EQ(refreshed.notes.size(), 1u);
    // The line number stands twice: after the path, and inside the message. Both mean the end
    // record, the only line that was edited.
    EXPECT_EQ(refreshed.notes[0], "dravenix: " + (scratch / nameAt(1)).string() + ":" + std::to_string(end) +
                                      ": the game differs from the recording at line " + std::to_string(end) +
                                      " (the end of the game); not a recording of this game; moved aside into " +
                                      (scratch / "damaged").string() + "/");
    EXPECT_FALSE(std::filesystem::exists(scratch / nameAt(1)));
    EXPECT_FALSE(scratch.read("damaged/" + nameAt(1)).empty()) << "moved, not deleted";
    EXPECT_EQ(folder.damagedCount(), 1);
}

TEST(KeptFolder, AChangedRecordingIsPlayedAgain) {
    const dravenix::test::ScratchFolder scratch("dravenix-kept");
    const std::string& text = campaign(1).text;
    const std::string path = scratch.write(nameAt(3), test::firstLines(text, test::lineStartingWith(text, "r ")));
    // The two versions get times ten seconds apart. Without this, both writes could fall so close
    // together that the times say nothing about the change.
    setModified(path, kStart + 10);
    KeptFolder folder(scratch.path().string(), test::playUnseen);
    const auto before = folder.refresh(false, 0);
    ASSERT_EQ(before.games.size(), 1u);
    EXPECT_FALSE(before.games[0].summary.complete);
    // The game goes on to its end in the same file.
    scratch.write(nameAt(3), text);
    setModified(path, kStart + 20);
    // The index now holds the unfinished summary from the first refresh. Taking it over unchecked
    // would leave the game unfinished here.
    const auto after = folder.refresh(false, 0);
    ASSERT_EQ(after.games.size(), 1u);
    EXPECT_TRUE(after.games[0].summary.complete);
    EXPECT_EQ(after.games[0].summary.score, campaign(1).score);
}

TEST(KeptFolder, PruningKeepsTheBoundsAndNeverAGameInUse) {
    const dravenix::test::ScratchFolder scratch("dravenix-kept");
    // 35 finished games of one score: the ten that began first stand in the
    // hall of fame, the twenty written last stay; games 10 to 14 may go,
    // but game 12 is being played by another process.
    for (int i = 0; i < 35; ++i) setModified(scratch.write(nameAt(i), campaign(0).text), kStart + 100 + i);
    const std::string cut = scratch.write(nameAt(40), test::firstLines(campaign(0).text, 30));
    setModified(cut, kStart);  // the oldest of all, but unfinished
    // A flock lock belongs to the open file, not to the process. A second open of the same file
    // therefore meets the lock even from within this test, which lets it stand in for another
    // process.
    const int held = ::open((scratch / nameAt(12)).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    KeptFolder folder(scratch.path().string(), test::playUnseen);
    EXPECT_TRUE(folder.inUse(nameAt(12)));
    EXPECT_FALSE(folder.inUse(nameAt(13)));
    // The lock must still be held during this call; closing `held` releases it.
    const auto refreshed = folder.refresh(true, 0);
    ::close(held);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        if (entry.path().extension() == ".rec") left.insert(entry.path().filename().string());
    for (int i = 0; i <= 40; ++i) {
        SCOPED_TRACE(i);
        // Games 0 to 9 stay as the ten best and 15 to 34 as the last twenty. Of the five between
        // them, 12 is locked, so 10, 11, 13 and 14 go.
        const bool gone = (i >= 10 && i <= 14 && i != 12);
        // Offsets 35 to 39 were never written; 40 is the unfinished game.
        if (i > 34 && i != 40) continue;
        // The folder and the returned list are checked separately, since a file could be removed
        // and still be listed, or the reverse.
        EXPECT_EQ(left.contains(nameAt(i)), !gone);
        EXPECT_EQ(find(refreshed.games, nameAt(i)) != nullptr, !gone);
    }
    // 35 finished games and one unfinished, less the four removed.
    EXPECT_EQ(refreshed.games.size(), 32u);
}

TEST(KeptFolder, ResumeTakesTheLatestUnfinishedGameNoOtherProcessHolds) {
    const dravenix::test::ScratchFolder scratch("dravenix-kept");
    const std::string part = test::firstLines(campaign(1).text, 40);
    setModified(scratch.write(nameAt(1), part), kStart + 1);
    setModified(scratch.write(nameAt(2), part), kStart + 2);
    setModified(scratch.write(nameAt(3), campaign(1).text), kStart + 3);  // finished
    KeptFolder folder(scratch.path().string(), test::playUnseen);
    const auto games = folder.refresh(false, 0).games;
    // The predicate says whether a game may be taken, so the choice can be tested without any
    // locks.
    const auto any = [](const std::string&) { return true; };
    // Game 3 was written later but is finished, so the later of the two unfinished games is taken.
    EXPECT_EQ(latestUnfinished(games, any)->name, nameAt(2));
    EXPECT_EQ(latestUnfinished(games, [](const std::string& name) { return name != nameAt(2); })->name, nameAt(1));
    EXPECT_EQ(latestUnfinished(games, [](const std::string&) { return false; }), nullptr);
}

}  // namespace
}  // namespace dravenix::keep
