// Going on with a cut-off game: whole campaigns of the automatic player are
// recorded, cut (at a line's end, or inside a line as a crash leaves it),
// and continued live by another player. The continued file must be one
// recording, whole and complete, that replays through every one of its
// checkpoints; and the game must go on from the very screen and state the
// cut left it in.

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <string>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "console/memory_front_end.h"
#include "journal/checkpoints.h"
#include "journal/continuing_front_end.h"
#include "journal/journal.h"
#include "journal/replay_check.h"
#include "journal/replay_front_end.h"
#include "journal/seeding_front_end.h"
#include "tests/campaign/autoplay/auto_player.h"
#include "tests/journal/memory_file.h"

namespace dravenix::journal {
namespace {

const std::string kVersion = "continue-test";

// One campaign of the automatic player, recorded; its journal. `calm`: the
// blinks are let change at one poll in three only, as a calm player's front
// end lets them.
std::string recordCampaign(unsigned seed, bool calm = false) {
    MemoryFile file;
    {
        JournalWriter writer(file.take(), kVersion);
        MemoryFrontEnd inputs(seed);
        inputs.setEmptyPollLimit(100);
        int asked = 0;
        if (calm) inputs.setBlinkGate([&] { return ++asked % 3 == 0; });
        SeedingFrontEnd recording(inputs, seed, &writer);
        Console console(recording);
        GameContext game(console, gameCatalogue());
        game.observer = &recording;
        autoplay::Coverage coverage;
        autoplay::AutoPlayer player(console, game, seed, coverage);
        player.allowAmbushes(false);
        inputs.setKeySource([&] { return player.nextKey(); });
        runProgram(game);
    }
    return file.text();
}

void playGame(FrontEnd& frontEnd, GameObserver& observer) {
    Console console(frontEnd);
    GameContext game(console, gameCatalogue());
    game.observer = &observer;
    runProgram(game);
}

// The screen and race a replay of `journal` stands at when it runs out.
struct Standing {
    std::uint32_t screen = 0;
    std::uint32_t race = 0;
};
Standing whereItStops(const Journal& journal) {
    MemoryFrontEnd display;
    display.setEmptyPollLimit(1'000'000'000);
    ReplayFrontEnd replay(journal, &display, 0.0);
    Console console(replay);
    GameContext game(console, gameCatalogue());
    game.observer = &replay;
    try {
        runProgram(game);
    } catch (const ReplayRanOut&) {
    }
    console.showNow();
    return {screenDigest(display.shown()), raceDigest(game)};
}

TEST(ContinuingFrontEnd, ACutOffCampaignGoesOnIntoOneWholeRecording) {
    for (unsigned seed : {3u, 21u}) {
        const std::string whole = recordCampaign(seed);
        for (int eighths : {1, 6}) {
            for (bool insideALine : {false, true}) {
                SCOPED_TRACE("seed " + std::to_string(seed) + ", cut at " + std::to_string(eighths) + "/8" +
                             (insideALine ? " inside a line" : ""));
                std::size_t cut = whole.find('\n', whole.size() * static_cast<std::size_t>(eighths) / 8) + 1;
                // A crash in the middle of writing a line leaves half of it.
                const std::string left = whole.substr(0, insideALine ? cut + 3 : cut);
                Problem problem;
                const auto journal = Journal::check(left, kVersion, problem);
                ASSERT_TRUE(journal) << problem.line << ": " << problem.message;
                ASSERT_FALSE(journal->complete());
                const Standing stopped = whereItStops(*journal);

                MemoryFile file;
                {
                    const int fd = file.take();
                    ASSERT_EQ(::write(fd, left.data(), left.size()), static_cast<ssize_t>(left.size()));
                    JournalWriter writer(fd, JournalWriter::Continuing{journal->wholeBytes(), journal->lastMilliseconds()});
                    MemoryFrontEnd live(seed + 1000);
                    live.setEmptyPollLimit(100);
                    ContinuingFrontEnd continuing(*journal, live, writer);
                    Console console(continuing);
                    GameContext game(console, gameCatalogue());
                    game.observer = &continuing;
                    autoplay::Coverage coverage;
                    autoplay::AutoPlayer player(console, game, seed + 1000, coverage);
                    player.allowAmbushes(false);
                    // The first screen the live side is shown, and the race then.
                    std::optional<Standing> wentOnFrom;
                    live.setShowHook([&](const ScreenBuffer& screen) {
                        if (!wentOnFrom) wentOnFrom = Standing{screenDigest(screen), raceDigest(game)};
                    });
                    live.setKeySource([&] { return player.nextKey(); });
                    runProgram(game);
                    EXPECT_TRUE(continuing.live());
                    ASSERT_TRUE(wentOnFrom);
                    EXPECT_EQ(wentOnFrom->screen, stopped.screen) << "the live game showed another screen first";
                    EXPECT_EQ(wentOnFrom->race, stopped.race);
                    EXPECT_EQ(writer.failure(), "");
                }
                const std::string continued = file.text();
                EXPECT_EQ(continued.substr(0, journal->wholeBytes()), left.substr(0, journal->wholeBytes()))
                    << "what was there is kept";
                const auto after = Journal::check(continued, kVersion, problem);
                ASSERT_TRUE(after) << problem.line << ": " << problem.message;
                EXPECT_TRUE(after->complete());
                const Rehearsal rehearsal = rehearseReplay(*after, playGame);
                EXPECT_FALSE(rehearsal.problem) << (rehearsal.problem ? rehearsal.problem->message : "");
                EXPECT_FALSE(rehearsal.cutOff);
            }
        }
    }
}

// Checked without the game: the replayed part is taken at once, whatever
// its recorded times, and the live clock goes on from the recorded one, so
// that a timed wait after the continue ends when it should.
TEST(ContinuingFrontEnd, TheReplayedPartNeverWaitsAndTheClockGoesOnFromTheRecordedTime) {
    // A day in, three empty polls a second later, then a clock reading.
    const std::string recorded = "dravenix-journal 2 dravenix " + kVersion + "\nseed 9 0\nc 86400000\ne 3 1000\nc 0\n";
    Problem problem;
    const auto journal = Journal::check(recorded, kVersion, problem);
    ASSERT_TRUE(journal) << problem.message;
    MemoryFile file;
    const int fd = file.take();
    ASSERT_EQ(::write(fd, recorded.data(), recorded.size()), static_cast<ssize_t>(recorded.size()));
    {
        JournalWriter writer(fd, JournalWriter::Continuing{journal->wholeBytes(), journal->lastMilliseconds(),
                                                           journal->replaySteps()});
        MemoryFrontEnd live(2);
        live.advanceClock(3.5);
        ContinuingFrontEnd continuing(*journal, live, writer);
        continuing.seedRandom();
        EXPECT_EQ(continuing.clockSeconds(), 86'400.0);
        for (int poll = 0; poll < 3; ++poll) EXPECT_EQ(continuing.pollKey(), "");
        EXPECT_EQ(continuing.clockSeconds(), 86'401.0);
        EXPECT_FALSE(continuing.live());
        EXPECT_EQ(live.clockSeconds(), 3.5) << "the replayed part waited on the live clock";
        EXPECT_EQ(live.pollCount(), 0);

        EXPECT_EQ(continuing.clockSeconds(), 86'401.0);
        EXPECT_TRUE(continuing.live());
        live.advanceClock(0.25);
        EXPECT_EQ(continuing.clockSeconds(), 86'401.25) << "the live clock must go on from the recorded time";
        continuing.idle(0.1);
        EXPECT_EQ(continuing.clockSeconds(), 86'401.35);
    }
    EXPECT_EQ(file.text(), recorded + "c 0\nc 250\nc 100\n");
}

// The viewer's calm setting changes only when a prompt's colour shows, never
// the game: a game played calm replays, and is checked, on any front end.
TEST(ContinuingFrontEnd, AGamePlayedCalmReplaysAndGoesOnWhateverTheViewersSetting) {
    for (unsigned seed : {5u, 13u}) {
        SCOPED_TRACE(seed);
        const std::string calm = recordCampaign(seed, true);
        Problem problem;
        const auto journal = Journal::check(calm, kVersion, problem);
        ASSERT_TRUE(journal) << problem.message;
        ASSERT_TRUE(journal->complete());
        const Rehearsal rehearsal = rehearseReplay(*journal, playGame);
        EXPECT_FALSE(rehearsal.problem) << (rehearsal.problem ? rehearsal.problem->message : "");
        EXPECT_FALSE(rehearsal.cutOff);
    }
}

}  // namespace
}  // namespace dravenix::journal
