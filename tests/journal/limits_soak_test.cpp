// Recordings as long as players make them: a key held down or pasted a
// million times at car selection, then the game left at that prompt for two
// days and cut off there (as a kill leaves it). The recorder writes it
// whole, the reader takes it, it replays to where it stops, and the game
// goes on from there to its end.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "console/memory_front_end.h"
#include "journal/continuing_front_end.h"
#include "journal/journal.h"
#include "journal/replay_check.h"
#include "journal/seeding_front_end.h"
#include "tests/journal/memory_file.h"

namespace dravenix::journal {
namespace {

const std::string kVersion = "limits-test";

void playGame(FrontEnd& frontEnd, GameObserver& observer) {
    Console console(frontEnd);
    GameContext game(console, gameCatalogue());
    game.observer = &observer;
    runProgram(game);
}

struct Killed {};

TEST(JournalAtItsLimits, AMillionKeysAndTwoDaysAtAPromptReplayAndGoOn) {
    constexpr long kKeys = 1'000'000;
    // Two days at the live front ends' 33 polls a second.
    constexpr long kIdlePolls = 2L * 86'400 * 33;
    MemoryFile file;
    {
        JournalWriter writer(file.take(), kVersion);
        MemoryFrontEnd inputs(4);
        inputs.setEmptyPollLimit(kIdlePolls + 10);
        long polls = 0;
        // The title's key; then the keys, an empty poll after each, most of
        // them ignored and every hundredth choosing car 2 or 3 (a redraw);
        // then nothing for two days; then the game is killed.
        inputs.setKeySource([&]() -> std::string {
            ++polls;
            inputs.advanceClock(0.03);
            if (polls == 1) return "x";
            if (polls <= 1 + 2 * kKeys) {
                if (polls % 2 == 1) return "";
                const long key = polls / 2;
                if (key % 100 != 0) return "x";
                return key % 200 == 0 ? "2" : "3";
            }
            if (polls <= 1 + 2 * kKeys + kIdlePolls) return "";
            throw Killed{};
        });
        SeedingFrontEnd recording(inputs, 4u, &writer);
        Console console(recording);
        GameContext game(console, gameCatalogue());
        game.observer = &recording;
        EXPECT_THROW(runProgram(game), Killed);
        writer.finish();
        EXPECT_EQ(writer.failure(), "");
    }
    const std::string recorded = file.text();
    Problem problem;
    const auto journal = Journal::check(recorded, kVersion, problem);
    ASSERT_TRUE(journal) << problem.line << ": " << problem.message;
    EXPECT_FALSE(journal->complete());
    EXPECT_GE(journal->lastMilliseconds(), 2u * 86'400'000) << "two days and more";
    const Rehearsal rehearsal = rehearseReplay(*journal, playGame);
    EXPECT_FALSE(rehearsal.problem) << rehearsal.problem->message;
    EXPECT_TRUE(rehearsal.cutOff);

    // Continued: replayed unseen to the prompt it stopped at, then Escape.
    MemoryFile continued;
    {
        const int fd = continued.take();
        ASSERT_EQ(::write(fd, recorded.data(), recorded.size()), static_cast<ssize_t>(recorded.size()));
        JournalWriter writer(fd, JournalWriter::Continuing{journal->wholeBytes(), journal->lastMilliseconds(),
                                                           journal->replaySteps()});
        MemoryFrontEnd live(5);
        live.typeKeys("\x1b");
        ContinuingFrontEnd continuing(*journal, live, writer);
        playGame(continuing, continuing);
        EXPECT_TRUE(continuing.live());
        writer.finish();
        EXPECT_EQ(writer.failure(), "");
    }
    const std::string whole = continued.text();
    EXPECT_EQ(whole.substr(0, recorded.size()), recorded);
    const auto ended = Journal::check(whole, kVersion, problem);
    ASSERT_TRUE(ended) << problem.line << ": " << problem.message;
    EXPECT_TRUE(ended->complete());
    const Rehearsal again = rehearseReplay(*ended, playGame);
    EXPECT_FALSE(again.problem) << again.problem->message;
    EXPECT_FALSE(again.cutOff);
}

}  // namespace
}  // namespace dravenix::journal
