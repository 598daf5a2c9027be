// The commands that play no game, on scratch files: --verify, --scores,
// --link and --from-link, as the program runs them.

#include <gtest/gtest.h>

#include <string>

#include "keep/kept_game.h"
#include "program/keep_commands.h"
#include "tests/keep/recorded_campaign.h"
#include "tests/support/scratch_folder.h"

namespace dravenix {
namespace {

// Calls the command functions directly on files in scratch folders and compares status, output and
// error text. A campaign recorded with seed 21 supplies the genuine recording, and `edited` makes
// the false one from it. Each test has its own folder and fills a CommandLine whose fields name
// the files or the link.
const keep::test::RecordedCampaign& campaign() {
    static const keep::test::RecordedCampaign recorded = keep::test::recordCampaign(21);
    return recorded;
}

// Puts 1 in place of the score and keeps the last field with its space. The campaign really ends
// on 11,550 points, so playing it again contradicts this end record.
std::string edited(const std::string& text) {
    const int end = keep::test::lineStartingWith(text, "end ");
    const std::string line = keep::test::lineAt(text, end);
    return keep::test::replaceLine(text, end, "end 1" + line.substr(line.rfind(' ')));
}

// UTC instead of local time, so that the expected dates hold in any time zone.
std::tm utc(std::time_t when) {
    std::tm parts{};
    ::gmtime_r(&when, &parts);
    return parts;
}

TEST(KeepCommands, VerifySaysOfEachFileWhatItProvesAndFailsOnAnyOther) {
    const dravenix::test::ScratchFolder scratch("dravenix-verify");
    const std::string good = scratch.write("good.rec", campaign().text);
    // The name holds an escape sequence that clears a terminal. The report must print it as
    // visible text, as `shownBad` spells it.
    const std::string bad = scratch.write("bad\x1b[2J.rec", edited(campaign().text));
    CommandLine line;
    line.verifyFiles = {good, bad};
    const CommandOutput text = verifyRecordings(line);
    // One refused file is enough for status 1, even though the other one is proved.
    EXPECT_EQ(text.status, 1);
    EXPECT_TRUE(text.out.starts_with(good + ": complete, seed 21, score 11,550, ")) << text.out;
    const std::string shownBad = (scratch / "bad\\x1B[2J.rec").string();
    // The leading line break ties the match to the start of a line. The edit replaces one line, so
    // the line number can be taken from the unedited text.
    EXPECT_NE(text.out.find("\n" + shownBad + ":" +
                            std::to_string(keep::test::lineStartingWith(campaign().text, "end ")) + ": the game differs"),
              std::string::npos)
        << text.out;
    line.json = true;
    line.verifyFiles = {good};
    const CommandOutput json = verifyRecordings(line);
    EXPECT_EQ(json.status, 0);
    EXPECT_TRUE(json.out.starts_with("{\"file\":\"" + good + "\",\"genuine\":true,")) << json.out;
    EXPECT_TRUE(json.out.ends_with("}\n"));
}

TEST(KeepCommands, ScoresFromTheDataFolder) {
    const dravenix::test::ScratchFolder scratch("dravenix-scores");
    const std::string folder = (scratch / "dravenix").string();
    CommandLine line;
    // The folder does not exist yet, which counts as no games and not as an error.
    EXPECT_EQ(showScores(line, {folder, 1798869384, false, utc}).out, "no games kept yet\n");
    std::filesystem::create_directory(folder);
    const std::int64_t started = 1798869384;
    // The name is built with 77 but the campaign was recorded with seed 21. The row must show 21,
    // so the seed column follows the recording.
    scratch.write("dravenix/" + keep::keptGameName(started, 77, false), campaign().text);
    const CommandOutput scores = showScores(line, {folder, started, false, utc});
    EXPECT_NE(scores.out.find("\n  1   11,550 "), std::string::npos) << scores.out;
    EXPECT_NE(scores.out.find(" 2027-01-02 05:56 21 "), std::string::npos) << scores.out;
    line.daily = true;
    EXPECT_TRUE(showScores(line, {folder, started, false, utc}).out.starts_with("no daily games of today's seed"));
}

TEST(KeepCommands, ALinkOfARecordingGivesItBackAndAnEditedOneHasNone) {
    const dravenix::test::ScratchFolder scratch("dravenix-link");
    CommandLine line;
    line.linkFile = scratch.write("game.rec", campaign().text);
    const CommandOutput link = showLink(line);
    ASSERT_EQ(link.status, 0) << link.err;
    ASSERT_TRUE(link.out.starts_with("#dvx1.") && link.out.ends_with("\n"));
    CommandLine back;
    // `link.out` still ends in its line break, so this also checks that a pasted address with one
    // is taken.
    back.link = "https://example.org/dravenix/" + link.out;
    const CommandOutput recording = recordingOfLink(back);
    EXPECT_EQ(recording.status, 0) << recording.err;
    EXPECT_EQ(recording.out, campaign().text);
    back.link = link.out.substr(0, link.out.size() / 2);
    const CommandOutput cut = recordingOfLink(back);
    EXPECT_EQ(cut.status, 1);
    EXPECT_TRUE(cut.out.empty());
    EXPECT_TRUE(cut.err.starts_with("dravenix: the link: the link is damaged")) << cut.err;

    // The file is well formed, so only playing it shows the false score. No link may be printed
    // for it.
    line.linkFile = scratch.write("edited.rec", edited(campaign().text));
    const CommandOutput refused = showLink(line);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_NE(refused.err.find("the game differs"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace dravenix
