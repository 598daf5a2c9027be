// The recording console: the game's inputs pass through unchanged and land in
// the journal; its random numbers come from its own seed; its drawing shows
// on the wrapped console.

#include <gtest/gtest.h>

#include <string>

#include "console/memory_console.h"
#include "console/random_source.h"
#include "journal/recording_console.h"
#include "tests/journal/memory_file.h"

namespace dravenix::journal {
namespace {

TEST(RecordingConsole, PassesInputsThroughAndJournalsThemInOrder) {
    MemoryConsole inner(5);
    inner.typeKeys("x");
    inner.typeKey(std::string(40, '['));
    MemoryFile memory;
    {
        JournalWriter writer(memory.take(), "9");
        RecordingConsole console(inner, 4000000000u, &writer);
        console.seedRandom();
        RandomSource expected(4000000000u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(console.randomUnit(), expected.unit());

        EXPECT_EQ(console.pollKey(), "x");
        // A key longer than a journal holds is cut, for the game too.
        EXPECT_EQ(console.pollKey(), std::string(kMaxKeyBytes, '['));
        EXPECT_EQ(console.pollKey(), "");
        inner.advanceClock(1.25);
        EXPECT_EQ(console.pollKey(), "");
        EXPECT_EQ(console.clockSeconds(), 1.25);
        console.idle(0.5);
        EXPECT_EQ(console.clockSeconds(), 1.75);
        EXPECT_EQ(console.clockSeconds(), 1.75);
        console.finish();
    }
    EXPECT_EQ(memory.text(), "dravenix-journal 1 dravenix 9\n"
                             "seed 4000000000 0\n"
                             "k x 0\n"
                             "k " + std::string(kMaxKeyBytes, '[') + " 0\n"
                             "e 2 1250\n"
                             "c 1.25\n"
                             "c 1.75 2\n"
                             "end\n");
}

TEST(RecordingConsole, WithASeedAloneWritesNothingAndDrawsOnTheWrappedConsole) {
    MemoryConsole inner(5);
    RecordingConsole console(inner, 77u, nullptr);
    console.seedRandom();
    EXPECT_EQ(console.randomUnit(), RandomSource(77u).unit());

    console.moveCursor(2, 10);
    console.printText("ENFORCER");
    EXPECT_EQ(inner.textAt(2, 10, 17), "        ") << "drawn before the screen is shown";
    console.pollKey();
    EXPECT_EQ(inner.textAt(2, 10, 17), "ENFORCER");

    console.clearScreen();
    console.printLine("the closing text");
    console.finish();
    EXPECT_EQ(inner.textAt(1, 1, 16), "the closing text");
    EXPECT_EQ(inner.screen().cursorRow(), 2);
}

}  // namespace
}  // namespace dravenix::journal
