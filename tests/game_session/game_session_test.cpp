// The game session on an in-memory front end: a seeded, recorded game and its
// replay show the same screens; every file that will not do is refused before
// the front end opens, in one line naming it.

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/memory_front_end.h"
#include "program/game_session.h"
#include "journal/game_version.h"
#include "tests/support/scratch_folder_test.h"

namespace dravenix {
namespace {

// Gives the tests that need files one short scripted game and the journal it leaves. The other
// tests replay that journal, cut it, or re-encode it, so the keys typed here decide what those
// tests find in it.
class GameSessionFiles : public test::ScratchFolderTest {
protected:
    // A short game: a key for the title, a cursor key car selection
    // ignores, car 2, auto advance off, then Escape; empty polls between.
    static void typeShortGame(MemoryFrontEnd& console) {
        // The key source outlives this function, so the remaining keys live on the heap and the
        // lambda shares ownership of them. A reference to a local vector would dangle by the time
        // the session polls.
        auto keys = std::make_shared<std::vector<std::string>>(
            std::vector<std::string>{"", "", "x", "", "\x1b[A", "2", "", "", "", "a", "\x1b"});
        console.setKeySource([keys] {
            // Once the script has run out, each further poll gets an empty string, which means no
            // key; front() on an empty vector would be undefined.
            if (keys->empty()) return std::string();
            std::string key = keys->front();
            keys->erase(keys->begin());
            return key;
        });
    }

    // Returns the journal; `screens` gets the last screen's rows.
    std::string recordShortGame(const std::string& file, std::vector<std::string>& screens) {
        // The checks in this helper are EXPECT, not ASSERT, because a fatal gtest assertion
        // returns without a value and so does not compile in a function returning a string.
        CommandLine line;
        // Above 2147483647, the largest signed 32-bit value, so a seed that passed through a
        // signed int would not come back as the same digits in the journal's seed line.
        line.seed = 2718281828u;
        line.recordFile = file;
        GameSession session;
        std::string problem;
        EXPECT_TRUE(session.prepare(line, problem)) << problem;
        // The generator seed here is 1 while the replay below uses 99, so equal screens cannot
        // come from the two front ends drawing alike.
        MemoryFrontEnd frontEnd(1);
        typeShortGame(frontEnd);
        std::string note;
        EXPECT_EQ(session.play(frontEnd, note), 0);
        EXPECT_EQ(note, "");
        // Rows are numbered from 1 and appended to whatever `screens` already holds. Callers
        // therefore count back from the end: row 1 is at size() - kScreenRows and the last row at
        // size() - 1.
        for (int row = 1; row <= kScreenRows; ++row) screens.push_back(frontEnd.shown().rowText(row));
        return contents(file);
    }
};

TEST_F(GameSessionFiles, ARecordedGameReplaysToTheSameLastScreen) {
    std::vector<std::string> recorded;
    const std::string journal = recordShortGame(path("game.rec"), recorded);
    // rfind with position 0 can match only at the very start, so a result of 0 means the journal
    // begins with this text.
    EXPECT_EQ(journal.rfind("dravenix-journal 2 dravenix " + std::string(journal::gameVersion()) + "\nseed 2718281828 ", 0), 0u)
        << journal;
    // The journal holds the Escape byte as the four characters \x1b, which keeps a record on one
    // printable line. The cursor key is recorded even though car selection ignores it, since the
    // replay has to hand the game the same reads.
    EXPECT_NE(journal.find("\nk \\x1b[A "), std::string::npos);
    // Starting the search at size() - 2 skips the final newline, so the one found is the newline
    // before the last line. In "a\nend 0 5\n", of size 10, the search starts at 8 and finds 1, and
    // the six characters from 2 are "end 0 ".
    EXPECT_EQ(journal.substr(journal.rfind('\n', journal.size() - 2) + 1, 6), "end 0 ") << "the game's own end";

    // Speed may change how long a replay takes but not what it ends on, so both values must give
    // the recorded last screen.
    for (double speed : {0.0, 1000.0}) {
        CommandLine line;
        line.replayFile = path("game.rec");
        line.speed = speed;
        GameSession session;
        std::string problem;
        ASSERT_TRUE(session.prepare(line, problem)) << problem;
        MemoryFrontEnd frontEnd(99);
        frontEnd.typeKeys("0");  // the viewer's key, never the game's
        std::string note;
        EXPECT_EQ(session.play(frontEnd, note), 0);
        EXPECT_EQ(note, "");
        for (int row = 1; row <= kScreenRows; ++row)
            EXPECT_EQ(frontEnd.shown().rowText(row), recorded[recorded.size() - kScreenRows + static_cast<std::size_t>(row) - 1]);
    }
}

// Two replays that stop early, and neither is a failure: play() returns 0 for both. The viewer's
// own Escape leaves no note, while a recording that runs out before its game does is explained in
// one.
TEST_F(GameSessionFiles, EscapeEndsAReplayAndACutOffOneSaysWhereItEnds) {
    std::vector<std::string> recorded;
    const std::string journal = recordShortGame(path("game.rec"), recorded);
    {
        CommandLine line;
        line.replayFile = path("game.rec");
        GameSession session;
        std::string problem;
        ASSERT_TRUE(session.prepare(line, problem)) << problem;
        MemoryFrontEnd frontEnd;
        frontEnd.typeKeys("\x1b");
        std::string note;
        EXPECT_EQ(session.play(frontEnd, note), 0);
        EXPECT_EQ(note, "");
        // Row 1 of the recorded last screen. If the Escape had been ignored, the replay would have
        // run on to that screen and the two rows would be equal.
        EXPECT_NE(frontEnd.shown().rowText(1), recorded[recorded.size() - kScreenRows]) << "it did not end at once";
    }
    // Cut after the title's key: header, seed, the key.
    std::size_t cut = 0;
    for (int lines = 0; lines < 3; ++lines) cut = journal.find('\n', cut) + 1;
    put(path("cut.rec"), journal.substr(0, cut));
    CommandLine line;
    line.replayFile = path("cut.rec");
    line.speed = 0;
    GameSession session;
    std::string problem;
    ASSERT_TRUE(session.prepare(line, problem)) << problem;
    MemoryFrontEnd frontEnd;
    std::string note;
    EXPECT_EQ(session.play(frontEnd, note), 0);
    EXPECT_EQ(note, "dravenix: " + path("cut.rec") + ":3: the recording ends here, before the game did");
}

TEST_F(GameSessionFiles, FilesThatWillNotDoAreRefusedBeforeTheFrontEndOpens) {
    put(path("kept.rec"), "precious");
    put(path("text.rec"), "hello\n");
    put(path("foreign.rec"), "dravenix-journal 2 dravenix " + std::string(journal::gameVersion()) + "\nseed 1 0\nc 5\n");
    struct Case {
        CommandLine line;
        std::string problem;
    };
    CommandLine kept;
    kept.recordFile = path("kept.rec");
    CommandLine missing;
    missing.replayFile = path("missing.rec");
    CommandLine text;
    text.replayFile = path("text.rec");
    CommandLine foreign;
    foreign.replayFile = path("foreign.rec");
    for (const Case& c : {Case{kept, path("kept.rec") + ": already exists; add --force to write over it"},
                          Case{missing, path("missing.rec") + ": cannot open it: No such file or directory"},
                          Case{text, path("text.rec") + ":1: not a Dravenix recording"},
                          Case{foreign, path("foreign.rec") +
                                            ":3: the game read a key where line 3 holds a clock reading; not a "
                                            "recording of this game"}}) {
        SCOPED_TRACE(c.problem);
        GameSession session;
        std::string problem;
        EXPECT_FALSE(session.prepare(c.line, problem));
        EXPECT_EQ(problem, "dravenix: " + c.problem);
    }
    // A refusal must leave the existing file's bytes alone, not merely return false.
    EXPECT_EQ(contents(path("kept.rec")), "precious");
}

TEST_F(GameSessionFiles, ForceWritesOverAFileAndAnAbandonedRecordingLeavesNone) {
    put(path("old.rec"), "an old game");
    CommandLine line;
    line.recordFile = path("old.rec");
    line.force = true;
    {
        GameSession session;
        std::string problem;
        ASSERT_TRUE(session.prepare(line, problem)) << problem;
        MemoryFrontEnd frontEnd;
        typeShortGame(frontEnd);
        std::string note;
        EXPECT_EQ(session.play(frontEnd, note), 0);
    }
    EXPECT_EQ(contents(path("old.rec")).rfind("dravenix-journal 2 ", 0), 0u);

    line.recordFile = path("new.rec");
    line.force = false;
    GameSession session;
    std::string problem;
    ASSERT_TRUE(session.prepare(line, problem)) << problem;
    EXPECT_FALSE(std::filesystem::exists(path("new.rec"))) << "a name is taken only by a file that replays";
    session.abandon();
    // Counts every entry in the folder, so a temporary file left behind under any name would make
    // it 2, which a check for new.rec alone would miss.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_->path()), {}), 1) << "only old.rec is left";
}

// Each case changes the file from inside a key poll, in the middle of play(). The game must still
// reach its closing text, while the return value of 1 and the note tell that the recording is
// incomplete.
TEST_F(GameSessionFiles, AFileAnotherProgramChangesWhileTheGameRecordsIsReportedAndTheGameGoesOn) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "in the web build's in-memory file system no other program can touch the file";
#endif
    struct Case {
        const char* what;
        std::function<void(const std::string&)> doIt;
        std::string note;
        std::string leftThere;  // "" for no file at all
    };
    const std::vector<Case> cases{
        {"deleted", [](const std::string& file) { std::filesystem::remove(file); },
         "another program deleted or moved the file", ""},
        {"replaced",
         [](const std::string& file) {
             // Writing beside the file and renaming over it puts a different file under the same
             // name. Writing to the name directly would change the contents of the file being
             // recorded, which is another case.
             put(file + ".new", "someone else's");
             std::filesystem::rename(file + ".new", file);
         },
         "another program put another file in its place", "someone else's"},
        {"cut short", [](const std::string& file) { std::filesystem::resize_file(file, 0); },
         "another program cut the file short", "(empty)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("game.rec");
        // The cases share one name and do not set force, so a file left by the case before would
        // make prepare() refuse. Removing a file that is not there is no error, which covers the
        // first case.
        std::filesystem::remove(file);
        CommandLine line;
        line.seed = 99u;
        line.recordFile = file;
        GameSession session;
        std::string problem;
        ASSERT_TRUE(session.prepare(line, problem)) << problem;
        MemoryFrontEnd frontEnd;
        int polls = 0;
        // The title's key, car 2, another program's doing, then Escape.
        frontEnd.setKeySource([&] {
            switch (++polls) {
                case 1: return std::string("x");
                case 3: return std::string("2");
                // The change happens before this poll returns its key, so "3" and the later Escape
                // both reach the game after the file was touched.
                case 5: c.doIt(file); return std::string("3");
                case 7: return std::string("\x1b");
                default: return std::string();
            }
        });
        std::string note;
        EXPECT_EQ(session.play(frontEnd, note), 1);
        EXPECT_TRUE(session.reachedClosingText()) << "the game went on to its end";
        EXPECT_EQ(note, "dravenix: " + file + ": the recording stopped: " + c.note +
                            " while the game went on; the rest of the game was not recorded");
        if (c.leftThere.empty()) {
            EXPECT_FALSE(std::filesystem::exists(file));
        } else {
            const std::string text = contents(file);
            // An empty file is spelled "(empty)" because "" already stands for no file at all. The
            // replaced file must keep the other program's text, and the shortened one must still
            // have no bytes.
            EXPECT_EQ(text.empty() ? "(empty)" : text, c.leftThere) << "nothing written into it after";
        }
    }
}

TEST_F(GameSessionFiles, AContinuedGameGoesOnIntoItsFileAndAGameThatIsOverIsRefused) {
    std::vector<std::string> recorded;
    const std::string journal = recordShortGame(path("game.rec"), recorded);
    // Cut off before its end record, in the middle of writing a line.
    const std::string withoutEnd = journal.substr(0, journal.rfind("end ", journal.size()));
    put(path("game.rec"), withoutEnd + "c 12");
    CommandLine line;
    line.continueFile = path("game.rec");
    {
        GameSession session;
        std::string problem;
        ASSERT_TRUE(session.prepare(line, problem)) << problem;
        EXPECT_EQ(contents(path("game.rec")), withoutEnd + "c 12") << "nothing changes before the game begins";
        // No key source is needed: the recorded keys already include the Escape that ends the
        // game, so the session gets to the closing text from the file alone.
        MemoryFrontEnd frontEnd;
        std::string note;
        EXPECT_EQ(session.play(frontEnd, note), 0);
        EXPECT_TRUE(session.reachedClosingText());
        EXPECT_EQ(note, "dravenix: " + path("game.rec") + ":" +
                            std::to_string(std::count(withoutEnd.begin(), withoutEnd.end(), '\n') + 1) +
                            ": its last line was cut off inside; the game went on from the line before");
        for (int row = 1; row <= kScreenRows; ++row)
            EXPECT_EQ(frontEnd.shown().rowText(row), recorded[recorded.size() - kScreenRows + static_cast<std::size_t>(row) - 1]);
    }
    // The half line must be gone and the end record written again, byte for byte. That also gives
    // the file an end, which is why the same command line is refused next.
    EXPECT_EQ(contents(path("game.rec")), journal) << "the same game, whole again";
    GameSession again;
    std::string problem;
    EXPECT_FALSE(again.prepare(line, problem));
    EXPECT_EQ(problem, "dravenix: " + path("game.rec") + ": that game is over; replay it with --replay");
}

// A file an editor re-saved replays as it was, but going on with it would
// cut it where the game's own bytes end, in the middle of the editor's.
TEST_F(GameSessionFiles, ARecordingReSavedByAnEditorIsNotContinuedAndStaysAsItIs) {
    std::vector<std::string> recorded;
    const std::string journal = recordShortGame(path("game.rec"), recorded);
    const std::string withoutEnd = journal.substr(0, journal.rfind("end ", journal.size()));
    std::string windows;
    // Turns each newline into two bytes, so "a\nb\n" grows from 4 bytes to 6. Positions counted in
    // the game's own text would then no longer match positions in the file.
    for (char ch : withoutEnd) windows += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    for (const std::string& resaved : {"\xEF\xBB\xBF" + withoutEnd, windows}) {
        put(path("game.rec"), resaved);
        CommandLine line;
        line.continueFile = path("game.rec");
        GameSession session;
        std::string problem;
        EXPECT_FALSE(session.prepare(line, problem));
        EXPECT_EQ(problem, "dravenix: " + path("game.rec") +
                               ": re-saved by an editor (a byte-order mark or Windows line ends); it replays, but "
                               "only a file as the game wrote it goes on");
        EXPECT_EQ(contents(path("game.rec")), resaved);
        // Cleared first so that continueFile does not stay set beside replayFile. The same session
        // is asked again, so a refused prepare() must leave it able to accept another command
        // line.
        line = CommandLine{};
        line.replayFile = path("game.rec");
        EXPECT_TRUE(session.prepare(line, problem)) << problem;
    }
}

// --seed without --record: the game of that seed, whatever front end it is
// shown on (each in-memory front end has a generator of its own).
TEST(GameSessionSeed, ASeedAlonePlaysTheGameOfThatSeed) {
    // The track of the first race as its first command prompt shows it.
    const auto firstTrack = [](std::optional<std::uint32_t> seed, unsigned frontEndSeed) {
        CommandLine line;
        line.seed = seed;
        GameSession session;
        std::string problem;
        EXPECT_TRUE(session.prepare(line, problem)) << problem;
        MemoryFrontEnd frontEnd(frontEndSeed);
        std::vector<std::string> track;
        int keys = 0;
        // Past the title into the first race, out at its first prompt.
        frontEnd.setKeySource([&] {
            ++keys;
            if (keys == 1) return std::string("x");
            if (keys == 2) return std::string("0");
            // The screen is read inside the third poll, while the prompt waits and the track is
            // still showing; after play() returns, the screen would be a later one.
            for (int row = 2; row <= 17; ++row) track.push_back(frontEnd.shown().rowText(row));
            return std::string("\x1b");
        });
        std::string note;
        EXPECT_EQ(session.play(frontEnd, note), 0);
        EXPECT_EQ(note, "");
        // A fourth poll would append another 16 rows, and fewer than three would mean the prompt
        // was not reached.
        EXPECT_EQ(keys, 3);
        return track;
    };
    const std::vector<std::string> seeded = firstTrack(4'000'000'007u, 1);
    // Without this guard, two runs that captured nothing would compare equal and the next check
    // would pass on empty lists.
    ASSERT_EQ(seeded.size(), 16u);
    EXPECT_EQ(firstTrack(4'000'000'007u, 2), seeded);
    // Neighbouring seeds on the same front end seed must differ, and so must a game without a
    // seed; otherwise the equality above could come from a track that ignores the seed.
    EXPECT_NE(firstTrack(4'000'000'006u, 1), seeded);
    EXPECT_NE(firstTrack(std::nullopt, 1), seeded);
}

}  // namespace
}  // namespace dravenix
