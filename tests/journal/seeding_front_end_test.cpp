// The front end that seeds and records: the game's inputs pass through
// unchanged and land in the journal; its random numbers come from its own seed; the game's
// screen goes straight to the wrapped front end.

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/memory_front_end.h"
#include "console/random_source.h"
#include "journal/journal.h"
#include "journal/seeding_front_end.h"
#include "tests/journal/memory_file.h"

namespace dravenix::journal {
namespace {

TEST(SeedingFrontEnd, PassesInputsThroughAndJournalsThemInOrder) {
    MemoryFrontEnd inner(5);
    inner.typeKeys("x");
    inner.typeKey(std::string(40, '['));
    MemoryFile memory;
    {
        JournalWriter writer(memory.take(), "9");
        SeedingFrontEnd console(inner, 4000000000u, &writer);
        console.seedRandom();
        RandomSource expected(4000000000u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(console.randomUnit(), expected.unit());

        EXPECT_EQ(console.pollKey(), "x");
        // A key longer than a journal holds is cut, for the game too.
        EXPECT_EQ(console.pollKey(), std::string(kMaxKeyBytes, '['));
        EXPECT_EQ(console.pollKey(), "");
        inner.advanceClock(1.2496);
        EXPECT_EQ(console.pollKey(), "");
        // The game is handed the nearest whole milliseconds.
        EXPECT_EQ(console.clockSeconds(), 1.25);
        console.idle(0.5);
        EXPECT_EQ(console.clockSeconds(), 1.75);
        EXPECT_EQ(console.clockSeconds(), 1.75);
        // A clock that goes back reads as the last time again.
        inner.advanceClock(-1.0);
        EXPECT_EQ(console.clockSeconds(), 1.75);
    }
    EXPECT_EQ(memory.text(), "dravenix-journal 2 dravenix 9\n"
                             "seed 4000000000 0\n"
                             "k x 0\n"
                             "k " + std::string(kMaxKeyBytes, '[') + " 0\n"
                             "e 2 1250\n"
                             "c 0\n"
                             "c 500 3\n");
}

TEST(SeedingFrontEnd, PastTheLatestTimeAJournalHoldsTheClockGoesOnAndTheRecordingEndsWhole) {
    MemoryFrontEnd inner(5);
    MemoryFile memory;
    JournalWriter writer(memory.take(), "9");
    SeedingFrontEnd console(inner, 3u, &writer);
    console.seedRandom();
    inner.advanceClock(kMaxSeconds - 0.5);
    EXPECT_EQ(console.clockSeconds(), kMaxSeconds - 0.5);
    inner.advanceClock(1.0);
    // A wait of the game's keeps going: the clock never stops at the limit.
    EXPECT_EQ(console.clockSeconds(), kMaxSeconds + 0.5);
    inner.advanceClock(0.1);
    EXPECT_EQ(console.clockSeconds(), kMaxSeconds + 0.6);
    writer.finish();
    EXPECT_TRUE(writer.reachedLimit());
    Problem problem;
    EXPECT_TRUE(Journal::check(memory.text(), "9", problem)) << problem.message;
}

TEST(SeedingFrontEnd, WithASeedAloneWritesNothingAndShowsOnTheWrappedFrontEnd) {
    MemoryFrontEnd inner(5);
    SeedingFrontEnd recording(inner, 77u, nullptr);
    Console console(recording);
    console.seedRandom();
    EXPECT_EQ(console.randomUnit(), RandomSource(77u).unit());

    console.moveCursor(2, 10);
    console.printText("ENFORCER");
    EXPECT_EQ(inner.showCount(), 0) << "drawn before the screen is shown";
    console.pollKey();
    EXPECT_EQ(inner.shown().rowText(2).substr(9, 8), "ENFORCER");

    console.clearScreen();
    console.printLine("the closing text");
    console.showNow();
    EXPECT_EQ(inner.shown().rowText(1).substr(0, 16), "the closing text");
    EXPECT_EQ(inner.shown().cursorRow(), 2);
}

}  // namespace
}  // namespace dravenix::journal
