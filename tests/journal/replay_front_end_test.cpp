// The replaying front end: the recorded inputs come back in order, a game that
// leaves the recorded path is stopped, the display's clock paces the showing
// and the viewer's keys pause or end it without reaching the game.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/memory_front_end.h"
#include "console/random_source.h"
#include "journal/replay_check.h"
#include "journal/replay_front_end.h"

namespace dravenix::journal {
namespace {

// Feeds short hand-written journals to the replaying classes and plays the game's part, asking for
// the seed, keys and clock times in a chosen order. A request that fits takes the next recorded
// input; otherwise an exception is thrown, whose type tells a mismatch, a recording that ran out
// and a viewer's stop apart. Where a display is given, the waits are measured on its clock. The
// last test runs a toy game through the rehearsal, which returns a mismatch or an early end as a
// result instead.
const std::string kVersion = "4.0";

Journal journalOf(const std::string& records) {
    Problem problem;
    auto journal = Journal::check("dravenix-journal 2 dravenix 4.0\n" + records, kVersion, problem);
    if (!journal) throw std::runtime_error("bad test journal: line " + std::to_string(problem.line) + ": " + problem.message);
    return std::move(*journal);
}

const std::string kEsc(1, kEscapeKey);

TEST(ReplayFrontEnd, GivesBackTheRecordedInputsInOrder) {
    // The steps add up to 100, 200, 250, 750 and 900 ms, so the clock reads 0.25 twice and then
    // 0.75.
    const Journal journal = journalOf("seed 99 0\ne 2 100\nk A 100\nc 50 2\nc 500\nk \\x1b 150\nend 0 00000000\n");
    ReplayFrontEnd console(journal, nullptr, 1.0);
    console.seedRandom();
    RandomSource expected(99);
    // The journal holds the seed but no random numbers; they are drawn anew and must equal those
    // of a source seeded with 99.
    EXPECT_EQ(console.randomUnit(), expected.unit());
    EXPECT_EQ(console.randomUnit(), expected.unit());
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(console.line(), 3);
    EXPECT_EQ(console.pollKey(), "A");
    EXPECT_EQ(console.clockSeconds(), 0.25);
    EXPECT_EQ(console.clockSeconds(), 0.25);
    EXPECT_EQ(console.clockSeconds(), 0.75);
    EXPECT_EQ(console.pollKey(), kEsc);
    EXPECT_EQ(console.recordedSeconds(), 0.9);
}

TEST(ReplayFrontEnd, AGameOffTheRecordedPathIsStoppedAtItsLine) {
    struct Case {
        const char* what;
        std::string records;
        std::function<void(ReplayFrontEnd&)> game;
        int line;
        std::string message;
    };
    const auto seedThen = [](std::function<void(ReplayFrontEnd&)> rest) {
        return [rest](ReplayFrontEnd& console) {
            console.seedRandom();
            rest(console);
        };
    };
    const std::vector<Case> cases{
        {"a clock reading where a key was recorded", "seed 1 0\nk A 5\n",
         seedThen([](ReplayFrontEnd& c) { c.clockSeconds(); }), 3, "the game read the clock where line 3 holds a key"},
        {"a poll where a clock reading was recorded", "seed 1 0\nc 1\n",
         seedThen([](ReplayFrontEnd& c) { c.pollKey(); }), 3, "the game read a key where line 3 holds a clock reading"},
        {"a poll inside a clock run", "seed 1 0\nc 1 3\n",
         seedThen([](ReplayFrontEnd& c) {
             c.clockSeconds();
             c.pollKey();
         }),
         3, "the game read a key where line 3 holds a clock reading"},
        {"a clock reading inside an empty run", "seed 1 0\ne 4 9\n",
         seedThen([](ReplayFrontEnd& c) {
             c.pollKey();
             c.clockSeconds();
         }),
         3, "the game read the clock where line 3 holds empty polls"},
        {"a seed where a key was recorded", "k A 5\n", [](ReplayFrontEnd& c) { c.seedRandom(); }, 2,
         "the game seeded its random numbers where line 2 holds a key"},
        {"a poll after the end", "seed 1 0\nend 0 00000000\n", seedThen([](ReplayFrontEnd& c) { c.pollKey(); }), 3,
         "the game read a key where line 3 holds the end of the game"},
        {"an end before the last records", "seed 1 0\nk A 5\nend 0 00000000\n", seedThen([](ReplayFrontEnd& c) { c.finish(); }),
         3, "the game ended where line 3 holds a key"},
        {"an end inside a run", "seed 1 0\ne 3 5\nend 0 00000000\n",
         seedThen([](ReplayFrontEnd& c) {
             // Takes one of three polls. An end inside a started run has its own message, unlike
             // an end before an untouched record.
             c.pollKey();
             c.finish();
         }),
         3, "the game ended before line 3 was used up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Journal journal = journalOf(c.records);
        ReplayFrontEnd console(journal, nullptr, 0.0);
        try {
            c.game(console);
            ADD_FAILURE() << "no mismatch";
        } catch (const ReplayMismatch& mismatch) {
            EXPECT_EQ(mismatch.line, c.line);
            EXPECT_EQ(std::string(mismatch.what()), c.message);
        }
    }
}

TEST(ReplaySource, AGameThatPartsFromTheRecordingIsCaughtAtTheCheckpoint) {
    Record prompt;
    prompt.kind = RecordKind::Prompt;
    prompt.screen = 0x22222222;
    Record otherGame = prompt;
    otherGame.screen = 0x22222223;
    Record raceEnd;
    raceEnd.kind = RecordKind::RaceEnd;
    raceEnd.track = 2;
    raceEnd.ending = RaceEnding::Wasted;
    raceEnd.score = 900;
    raceEnd.carsUnlocked = 4;
    raceEnd.screen = 7;
    // Only the ending differs, so the mismatch can come from no other field.
    Record otherEnding = raceEnd;
    otherEnding.ending = RaceEnding::Survived;
    struct Case {
        const char* what;
        std::string records;
        std::function<void(ReplaySource&)> game;
        int line;
        std::string message;
    };
    // Two forms of message are expected: a checkpoint of the recorded kind with other contents
    // "differs", while an input or checkpoint of another kind is reported as what the game did
    // against what the line holds.
    const std::vector<Case> cases{
        {"the race or its screen differs", "seed 1 0\np 22222222\n", [&](ReplaySource& s) { s.checkpoint(otherGame); },
         3, "the game differs from the recording at line 3 (a race's command prompt)"},
        {"the ending differs", "seed 1 0\nr 2 wasted 900 4 00000007\n",
         [&](ReplaySource& s) { s.checkpoint(otherEnding); }, 3,
         "the game differs from the recording at line 3 (the end of a race)"},
        {"a prompt where a key was recorded", "seed 1 0\nk 6 5\n", [&](ReplaySource& s) { s.checkpoint(prompt); }, 3,
         "the game reached a race's command prompt where line 3 holds a key"},
        {"a key where a prompt was recorded", "seed 1 0\np 22222222\n", [](ReplaySource& s) { s.key(); }, 3,
         "the game read a key where line 3 holds a race's command prompt"},
        {"a race's end where a prompt was recorded", "seed 1 0\np 22222222\n",
         [&](ReplaySource& s) { s.checkpoint(raceEnd); }, 3,
         "the game reached the end of a race where line 3 holds a race's command prompt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Journal journal = journalOf(c.records);
        ReplaySource source(journal);
        source.seed();
        try {
            c.game(source);
            ADD_FAILURE() << "no mismatch";
        } catch (const ReplayMismatch& mismatch) {
            EXPECT_EQ(mismatch.line, c.line);
            EXPECT_EQ(std::string(mismatch.what()), c.message);
        }
    }
    // The very checkpoints recorded pass.
    const Journal journal = journalOf("seed 1 0\np 22222222\nr 2 wasted 900 4 00000007\n");
    ReplaySource source(journal);
    source.seed();
    EXPECT_NO_THROW(source.checkpoint(prompt));
    EXPECT_NO_THROW(source.checkpoint(raceEnd));
    // Both records are used up, which is enough even without an end record.
    EXPECT_TRUE(source.exhausted());
}

TEST(ReplayFrontEnd, ACutOffRecordingRunsOutAfterItsLastLine) {
    const Journal journal = journalOf("seed 1 0\nk 3 5\ne 2 7\n");
    ReplayFrontEnd console(journal, nullptr, 0.0);
    console.seedRandom();
    EXPECT_EQ(console.pollKey(), "3");
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(console.pollKey(), "");
    try {
        // A third empty poll finds no record left. This is running out, not a mismatch, since
        // nothing recorded contradicts the game.
        console.pollKey();
        ADD_FAILURE() << "did not run out";
    } catch (const ReplayRanOut& ranOut) {
        EXPECT_EQ(ranOut.line, 4);
        EXPECT_EQ(std::string(ranOut.what()), "the recording ends at line 4, before the game does");
    }
}

// The display's clock just after each input of the journal below is taken.
std::vector<double> showingTimes(double speed, MemoryFrontEnd& display) {
    // Yields nine times: the seed, key A, four empty polls, key B, the clock reading and key C.
    const Journal journal = journalOf("seed 1 1000\nk A 2000\ne 4 4000\nk B 500\nc 750\nk C 61750\n");
    display.setEmptyPollLimit(1'000'000'000);
    ReplayFrontEnd console(journal, &display, speed);
    std::vector<double> times;
    console.seedRandom();
    times.push_back(display.clockSeconds());
    for (int i = 0; i < 6; ++i) {
        console.pollKey();
        times.push_back(display.clockSeconds());
    }
    console.clockSeconds();
    times.push_back(display.clockSeconds());
    console.pollKey();
    times.push_back(display.clockSeconds());
    console.finish();
    return times;
}

TEST(ReplayFrontEnd, TheDisplaysClockPacesTheShowingAtTheGivenSpeed) {
    // Seconds after the seed: key A, the four empty polls spread up to their
    // stamp, key B, the clock reading, and key C after a pause cut to 5 s.
    const std::vector<double> recorded{0, 2, 3, 4, 5, 6, 6.5, 7.25, 12.25};
    // At 2.5 the last input is due after 12.25 / 2.5 = 4.9 s, so the long pause is cut to 5 s of
    // recorded time before the speed applies. At 0 there is no waiting.
    for (double speed : {1.0, 2.5, 0.0}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        MemoryFrontEnd display;
        const std::vector<double> times = showingTimes(speed, display);
        ASSERT_EQ(times.size(), recorded.size());
        for (std::size_t i = 0; i < times.size(); ++i) {
            // Every input idles the display once (a millisecond here) to show it.
            const double expected = speed > 0 ? recorded[i] / speed : 0.0;
            // Measured from the seed, so the seed's own 1000 ms play no part. The tolerance grows
            // by 2 ms per input because the idles add up, to 16 ms at input 8.
            EXPECT_NEAR(times[i] - times[0], expected, 0.002 * static_cast<double>(i) + 1e-9) << "input " << i;
        }
    }
}

TEST(ReplayFrontEnd, SpacePausesAndResumesEscapeEndsAndTheGameGetsNoViewerKey) {
    // Key A is due at 2 s, but the pause from 1 s to 4 s moves it to 5 s. Key B follows at 6 s,
    // and Escape at 6.5 s falls into the wait for key C.
    const Journal journal = journalOf("seed 1 0\nk A 2000\nk B 1000\nk C 6000\nend 0 00000000\n");
    MemoryFrontEnd display;
    display.setEmptyPollLimit(1'000'000'000);
    // The viewer pauses at 1 s, types keys the game must not see, resumes at
    // 4 s, and ends the replay at 6.5 s.
    std::vector<std::pair<double, std::string>> viewer{{1.0, " "}, {1.5, "Z"}, {2.0, "0"}, {4.0, " "}, {6.5, kEsc}};
    // Hands out at most one key per call, in list order, and none before its time on the display's
    // clock.
    display.setKeySource([&] {
        if (viewer.empty() || display.clockSeconds() < viewer.front().first) return std::string();
        std::string key = viewer.front().second;
        viewer.erase(viewer.begin());
        return key;
    });
    ReplayFrontEnd console(journal, &display, 1.0);
    console.seedRandom();
    const double start = display.clockSeconds();
    // The Z and 0 typed during the pause are swallowed; the game gets the recorded key.
    EXPECT_EQ(console.pollKey(), "A");
    EXPECT_NEAR(display.clockSeconds() - start, 2.0 + 3.0, 0.06) << "the three paused seconds are added";
    EXPECT_EQ(console.pollKey(), "B");
    EXPECT_THROW(console.pollKey(), ReplayStopped);
    EXPECT_NEAR(display.clockSeconds() - start, 6.5, 0.06);
}

TEST(ReplayFrontEnd, TheGamesDrawingGoesStraightToTheDisplay) {
    const Journal journal = journalOf("seed 1 0\ne 1 0\n");
    MemoryFrontEnd display;
    ReplayFrontEnd replay(journal, &display, 0.0);
    Console console(replay);
    console.seedRandom();
    console.moveCursor(12, 30);
    console.setColour(12, 4);
    console.printText("WASTED");
    EXPECT_EQ(display.showCount(), 0) << "shown before the game polls";
    console.pollKey();
    // Columns count from 1 in moveCursor but from 0 in substr, so column 30 is offset 29.
    EXPECT_EQ(display.shown().rowText(12).substr(29, 6), "WASTED");
    EXPECT_EQ(display.shown().cell(12, 30).background, 4);
    console.clearScreen();
    console.printLine("Tune in next time");
    // The journal's one poll is used up, so the closing text has to be shown without polling
    // again.
    console.showNow();
    replay.finish();
    EXPECT_EQ(display.shown().rowText(1).substr(0, 17), "Tune in next time");
    EXPECT_EQ(display.shown().cursorRow(), 2);
    EXPECT_EQ(display.shown().clears(), console.screen().clears());
}

// A small game for the rehearsal: seeds, waits for "0", then times a wait.
void toyGame(FrontEnd& frontEnd, GameObserver&) {
    Console console(frontEnd);
    console.seedRandom();
    // Drops every other key, empty polls included.
    while (console.pollKey() != "0") {
    }
    // Setting the deadline takes one clock reading and each test of the loop below another, so a
    // fitting journal must hold exactly that many.
    const double deadline = console.clockSeconds() + 0.1;
    while (console.clockSeconds() < deadline) console.idle(0.1);
}

TEST(ReplayRehearsal, TellsAFittingACutOffAndAForeignRecordingApart) {
    {
        // Key 0 comes at 10 + 20 + 30 = 60 ms. Of the two readings at 1000 ms, one sets the
        // deadline to 1.1 s and the other falls short of it. The last gives 1.1 s, which ends the
        // loop because the comparison is strict. The game returns with all records used, so
        // nothing counts as cut off.
        const Rehearsal fits = rehearseReplay(journalOf("seed 5 0\ne 9 10\nk 7 20\nk 0 30\nc 940 2\nc 100\n"), toyGame);
        EXPECT_FALSE(fits.problem);
        EXPECT_FALSE(fits.cutOff);
    }
    {
        const Rehearsal cutOff = rehearseReplay(journalOf("seed 5 0\ne 9 10\nk 7 20\n"), toyGame);
        EXPECT_FALSE(cutOff.problem);
        EXPECT_TRUE(cutOff.cutOff);
        EXPECT_EQ(cutOff.lastLine, 4);
    }
    struct Case {
        std::string records;
        int line;
    };
    for (const Case& c : std::vector<Case>{{"seed 5 0\nc 1\n", 3}, {"seed 5 0\nk 0 1\nc 1\nc 200\nk A 3\n", 6}}) {
        SCOPED_TRACE(c.records);
        const Rehearsal foreign = rehearseReplay(journalOf(c.records), toyGame);
        ASSERT_TRUE(foreign.problem);
        EXPECT_EQ(foreign.problem->line, c.line);
        EXPECT_NE(foreign.problem->message.find("not a recording of this game"), std::string::npos);
    }
}

}  // namespace
}  // namespace dravenix::journal
