// What a recording proves, from real recordings of whole campaigns: the
// summary a rehearsal gives, --verify's lines, and a game as a link.

#include <gtest/gtest.h>

#include <string>

#include "journal/game_version.h"
#include "journal/journal.h"
#include "keep/game_link.h"
#include "keep/game_summary.h"
#include "keep/verify_report.h"
#include "tests/keep/recorded_campaign.h"

namespace dravenix::keep {
namespace {

using test::playUnseen;

// Two campaigns recorded once for the whole suite: they differ in seed,
// score and length.
const test::RecordedCampaign& campaign(int which) {
    // The first call records both campaigns, whichever is asked for. 0 gives seed 5 and any other
    // value seed 21.
    static const test::RecordedCampaign first = test::recordCampaign(5);
    static const test::RecordedCampaign second = test::recordCampaign(21);
    return which == 0 ? first : second;
}

// Parses a text that must be well formed and throws otherwise, so the test fails with the reason
// instead of reading an empty result. Passing here does not prove the game: the edited texts below
// get through and are refused only by `summarise`.
journal::Journal checked(const std::string& text) {
    journal::Problem problem;
    auto journal = journal::Journal::check(text, journal::gameVersion(), problem);
    if (!journal) throw std::runtime_error(problem.message);
    return std::move(*journal);
}

TEST(GameSummary, IsWhatTheGameItselfReached) {
    for (const int which : {0, 1}) {
        SCOPED_TRACE(which);
        const test::RecordedCampaign& recorded = campaign(which);
        journal::Problem problem;
        const auto summary = summarise(checked(recorded.text), playUnseen, problem);
        ASSERT_TRUE(summary) << problem.message;
        EXPECT_TRUE(summary->complete);
        EXPECT_EQ(summary->seed, which == 0 ? 5u : 21u);
        // The expected score, track and car were noted when the campaign was recorded, so they are
        // compared with what playing it again reaches.
        EXPECT_EQ(summary->score, recorded.score);
        EXPECT_EQ(summary->track, recorded.track);
        EXPECT_EQ(summary->car, recorded.car);
        EXPECT_GT(summary->turns, 0);
        EXPECT_GT(summary->playMilliseconds, 0u);
    }
    // With equal scores, a summary taken from the wrong game could pass unnoticed.
    EXPECT_NE(campaign(0).score, campaign(1).score) << "the fixture's two games must differ";
}

TEST(GameSummary, ACutRecordingIsUnfinishedAndAnEditedOneProvesNothing) {
    const std::string& text = campaign(0).text;
    journal::Problem problem;
    // Cut just after its first race's end.
    const int raceEnd = test::lineStartingWith(text, "r ");
    ASSERT_GT(raceEnd, 0);
    const auto cut = summarise(checked(test::firstLines(text, raceEnd)), playUnseen, problem);
    ASSERT_TRUE(cut) << problem.message;
    EXPECT_FALSE(cut->complete);

    // The end record claims a higher score: the game's own end disagrees.
    const int end = test::lineStartingWith(text, "end ");
    const std::string endLine = test::lineAt(text, end);
    // Only the score changes; the last field is kept, so the record still has its form and passes
    // `checked`.
    const std::string claimed = "end 9999999" + endLine.substr(endLine.rfind(' '));
    EXPECT_FALSE(summarise(checked(test::replaceLine(text, end, claimed)), playUnseen, problem));
    // Everything before the end record is genuine, so the difference must be reported at that very
    // line.
    EXPECT_EQ(problem.line, end);

    // A command key changed: the game goes another way at once.
    const int prompt = test::lineStartingWith(text, "p ");
    const int key = prompt + test::lineStartingWith(text.substr(text.find(test::lineAt(text, prompt))), "k ") - 1;
    const std::string keyLine = test::lineAt(text, key);
    // Picks a key that surely differs from the recorded one: 7 if that was 9, otherwise 9.
    const std::string changed = keyLine.starts_with("k 9 ") ? "k 7" : "k 9";
    EXPECT_FALSE(summarise(checked(test::replaceLine(text, key, changed + keyLine.substr(keyLine.rfind(' ')))),
                           playUnseen, problem));
    // Where the game first departs from the recording depends on the campaign, so only the
    // presence of a line number is checked.
    EXPECT_GT(problem.line, 0);
}

TEST(VerifyReport, OneLineOrOneJsonObjectAFile) {
    // 2,467,000 milliseconds are 2467 seconds, or 41 minutes and 7 seconds. The text line shows
    // 0:41:07, the JSON 2467.000 seconds.
    const GameSummary won{true, 42, 23400, GameEnding::Won, 14, 3, 1204, 2'467'000};
    EXPECT_EQ(verifiedLine("a.rec", won),
              "a.rec: complete, seed 42, score 23,400, won the last track, track 14 (Emerald Gardens), car Tevo, "
              "1,204 turns, 0:41:07 played");
    // Chosen for the edge cases: a single turn is written without the plural, and half a second is
    // cut to 0:00:00. Its ending is set to Quit, but an unfinished game has no ending to report,
    // so the JSON must say null.
    const GameSummary cut{false, 7, 0, GameEnding::Quit, 2, 8, 1, 500};
    EXPECT_EQ(verifiedLine("b.rec", cut),
              "b.rec: unfinished, seed 7, score 0, at track 2 (Deepvale), car Corvia, 1 turn, 0:00:00 played");
    EXPECT_EQ(verifiedJson("a \"1\".rec", won),
              "{\"file\":\"a \\\"1\\\".rec\",\"genuine\":true,\"complete\":true,\"seed\":42,\"score\":23400,"
              "\"ending\":\"won\",\"track\":14,\"trackName\":\"Emerald Gardens\",\"car\":\"Tevo\",\"turns\":1204,"
              "\"playSeconds\":2467.000}");
    EXPECT_NE(verifiedJson("b.rec", cut).find("\"complete\":false,"), std::string::npos);
    EXPECT_NE(verifiedJson("b.rec", cut).find("\"ending\":null,"), std::string::npos);
    EXPECT_EQ(refusedLine("c.rec", {57, "the game differs"}), "c.rec:57: the game differs");
    EXPECT_EQ(refusedLine("c.rec", {0, "the file is empty"}), "c.rec: the file is empty");
    // The line break in the name must be escaped, or the object would no longer stand on one line.
    EXPECT_EQ(refusedJson("c\n.rec", {57, "x\\y"}),
              "{\"file\":\"c\\u000a.rec\",\"genuine\":false,\"line\":57,\"problem\":\"x\\\\y\"}");
}

TEST(GameLink, Base64urlAndRawDeflateCodings) {
    struct Row {
        std::string bytes;
        std::string text;
    };
    // RFC 4648's vectors, in the URL alphabet without padding.
    const std::vector<Row> rows{{"", ""},         {"f", "Zg"},         {"fo", "Zm8"},
                                {"foo", "Zm9v"},  {"foob", "Zm9vYg"},  {"\xfb\xff", "-_8"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The last row needs both characters that differ from plain base64: the bits of FB FF
        // split into 62, 63 and 60, which are '-', '_' and '8'.
        EXPECT_EQ(base64url(row.bytes), row.text);
        EXPECT_EQ(fromBase64url(row.text), row.bytes);
    }
    EXPECT_EQ(fromBase64url("Zm9vYg=="), "foob") << "padding is taken";
    EXPECT_FALSE(fromBase64url("Zm9v+g")) << "'+' is not in the URL alphabet";
    // Five characters leave one over after a group of four. It carries six bits, too few for a
    // byte.
    EXPECT_FALSE(fromBase64url("Zm9vY"));
    const std::string text = campaign(0).text;
    const std::string packed = deflateRaw(text);
    EXPECT_LT(packed.size(), text.size() / 3);
    // The limit is inclusive: exactly the size of the text is enough, and one byte less is
    // refused.
    EXPECT_EQ(inflateRaw(packed, text.size()), text);
    EXPECT_FALSE(inflateRaw(packed, text.size() - 1)) << "beyond its limit";
    EXPECT_FALSE(inflateRaw(packed.substr(0, packed.size() - 1), text.size())) << "cut";
}

TEST(GameLink, ALinkGivesBackTheWholeRecording) {
    for (const int which : {0, 1}) {
        SCOPED_TRACE(which);
        const std::string& text = campaign(which).text;
        const std::string fragment = linkFragment(checked(text));
        ASSERT_TRUE(fragment.starts_with("#dvx1."));
        // Apart from the leading '#' and the dot after the version, only the URL alphabet may
        // occur, so the link needs no escaping in an address.
        EXPECT_EQ(fragment.find_first_not_of(
                      "#.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        journal::Problem problem;
        EXPECT_EQ(recordingFromLink(fragment, playUnseen, problem), text) << problem.message;
        // The address before the '#' and the blanks and line break around the link must not
        // matter.
        EXPECT_EQ(recordingFromLink("  https://example.org/dravenix/" + fragment + "\n", playUnseen, problem), text);
    }
    // A game cut off goes by link too, up to where it stops.
    const std::string cut = test::firstLines(campaign(1).text, test::lineStartingWith(campaign(1).text, "r ") + 7);
    journal::Problem problem;
    // The text stops seven lines after its first "r " record and has no end record. The link must
    // give back just these lines and add no end.
    EXPECT_EQ(recordingFromLink(linkFragment(checked(cut)), playUnseen, problem), cut) << problem.message;
}

TEST(GameLink, ADamagedCutOrForeignLinkSaysSo) {
    const std::string fragment = linkFragment(checked(campaign(0).text));
    std::string flipped = fragment;
    // Replaces the middle character with 'A', or with 'B' if it is an 'A' already, so the link
    // always changes.
    flipped[fragment.size() / 2] = flipped[fragment.size() / 2] == 'A' ? 'B' : 'A';
    struct Row {
        std::string link;
        std::string message;
    };
    // Each row fails at a different point: missing characters, a character outside the alphabet,
    // another version in place of the six characters "#dvx1.", an address with no game in it, and
    // a link that unpacks well but holds no recording.
    const std::vector<Row> rows{
        {fragment.substr(0, fragment.size() - 40), "the link is damaged or cut short"},
        {fragment.substr(0, fragment.size() / 2) + "!" + fragment.substr(fragment.size() / 2), "the link is damaged"},
        {"#dvx2." + fragment.substr(6), "not a link to a game of Dravenix"},
        {"https://example.org/", "not a link to a game of Dravenix"},
        {"#dvx1." + base64url(deflateRaw("hello\n")), "not a Dravenix recording"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link.substr(0, 40));
        journal::Problem problem;
        EXPECT_FALSE(recordingFromLink(row.link, playUnseen, problem));
        // The expected text is searched for as a part, so a message may say more than the row
        // does.
        EXPECT_NE(problem.message.find(row.message), std::string::npos) << problem.message;
    }
    // One character changed anywhere: never the same game, whatever it unpacks to.
    journal::Problem problem;
    const auto changed = recordingFromLink(flipped, playUnseen, problem);
    // A refused link gives an empty result, which is also unequal to the text, so either outcome
    // passes.
    EXPECT_NE(changed, campaign(0).text);
}

}  // namespace
}  // namespace dravenix::keep
