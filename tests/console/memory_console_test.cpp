/*
 * Checks the inputs a MemoryConsole supplies in place of a real terminal. Keys come from a queue,
 * time moves through idle and advanceClock, and random units come from a script before the seeded
 * generator takes over. The last test checks that generator, RandomSource, by itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/memory_console.h"
#include "console/random_source.h"

namespace dravenix {
namespace {

TEST(MemoryConsoleKeys, ReturnsKeysOnceEachInOrderThenNothing) {
    MemoryConsole console;
    EXPECT_EQ(console.pollKey(), "");
    // typeKeys makes one key of each byte, while typeKey queues its whole string as one key, so
    // the three bytes of "\x1b[A" come back from a single poll.
    console.typeKeys("a\x1b");
    console.typeKey("\x1b[A");
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_EQ(console.pollKey(), std::string(1, kEscapeKey));
    EXPECT_EQ(console.pollKey(), "\x1b[A");
    EXPECT_EQ(console.pollKey(), "");
}

TEST(MemoryConsoleKeys, EndlessWaitingEndsWithScriptExhausted) {
    MemoryConsole console;
    // The loop below has no exit of its own; only the exception thrown at this limit ends it.
    console.setEmptyPollLimit(10);
    EXPECT_THROW(
        {
            for (;;) console.pollKey();
        },
        ScriptExhausted);
}

TEST(MemoryConsoleClock, IdleAdvancesTheClockAndCallsTheHook) {
    MemoryConsole console;
    int calls = 0;
    console.setIdleHook([&calls] { ++calls; });
    const double start = console.clockSeconds();
    console.idle(0.05);
    console.idle(0.05);
    EXPECT_NEAR(console.clockSeconds() - start, 0.1, 1e-9);
    EXPECT_EQ(calls, 2);
}

TEST(MemoryConsoleClock, ATinyIdleStillMovesTheClockLateInARun) {
    MemoryConsole console;
    console.advanceClock(7.3);
    const double before = console.clockSeconds();
    // Doubles near 7.3 lie about 9e-16 apart, so simply adding 3e-17 would leave the clock where
    // it was, and a loop waiting for time to pass could spin for ever.
    console.idle(3e-17);
    EXPECT_GT(console.clockSeconds(), before);
}

TEST(MemoryConsoleRandom, SameSeedSameSequence) {
    MemoryConsole first(99);
    MemoryConsole second(99);
    first.seedRandom();
    second.seedRandom();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(first.randomUnit(), second.randomUnit());
}

TEST(MemoryConsoleRandom, NotesDrawsBeforeTheFirstSeed) {
    MemoryConsole console(7);
    // One scripted value serves the first of three draws; scripted and generated draws count
    // alike.
    console.scriptRandom({0.5});
    console.randomUnit();
    console.randomUnit();
    console.seedRandom();
    console.randomUnit();
    EXPECT_EQ(console.drawsBeforeSeed(), 2);
    EXPECT_EQ(console.seedCount(), 1);
    EXPECT_EQ(console.randomDraws(), 3);
}

TEST(MemoryConsoleRandom, ScriptedValuesComeFirst) {
    MemoryConsole console;
    console.scriptRandom({0.25, 0.5});
    EXPECT_EQ(console.randomUnit(), 0.25);
    EXPECT_EQ(console.randomUnit(), 0.5);
    EXPECT_EQ(console.scriptedRandomLeft(), 0u);
}

TEST(RandomSourceTest, UnitIsNeverOneOrNegative) {
    RandomSource random(2024);
    for (int i = 0; i < 200000; ++i) {
        const double u = random.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

}  // namespace
}  // namespace dravenix
