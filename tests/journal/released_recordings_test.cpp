// Recordings made by released versions of the game, kept byte for byte as
// the game wrote them and replayed to their last checkpoint by every build,
// of their release and of every release after it. The
// recorder and the replayer share the journal and digest code, so a change
// to either (a digest that skips a row or a colour, a race end written
// another way) passes every round trip while the players' recordings stop
// replaying: here it fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "journal/game_version.h"
#include "journal/journal.h"
#include "journal/replay_check.h"
#include "program/game_session.h"
#include "tests/journal/released_recordings.h"

namespace dravenix::journal {
namespace {

using released::recordings;

constexpr std::string_view kDeliberate =
    "\nRecordings made by a release must replay in every build from then on. A change to the journal format or to "
    "a checkpoint digest would make the players' recordings unplayable: it must be a deliberate version bump "
    "(VERSION in the top CMakeLists.txt) that still reads the older releases' recordings, with the new release's "
    "recordings in a folder of their own under tests/journal/released/.";

void playUnseen(FrontEnd& frontEnd, GameObserver& observer) { runGame(frontEnd, &observer); }

std::string nameOf(const released::Recording& recording) {
    return std::string(recording.version) + "/" + std::string(recording.name);
}

TEST(ReleasedRecordings, EachReplaysWithEveryCheckpointAsRecorded) {
    int ofThisRelease = 0;
    for (const released::Recording& recording : recordings()) {
        SCOPED_TRACE(nameOf(recording));
        Problem problem;
        const auto journal = Journal::check(std::string(recording.text), gameVersion(), problem);
        if (recording.version == gameVersion()) ++ofThisRelease;
        ASSERT_TRUE(journal.has_value()) << "line " << problem.line << ": " << problem.message << kDeliberate;
        EXPECT_EQ(journal->complete(), recording.whole) << kDeliberate;
        const Rehearsal rehearsal = rehearseReplay(*journal, playUnseen);
        ASSERT_FALSE(rehearsal.problem.has_value())
            << "line " << rehearsal.problem->line << ": " << rehearsal.problem->message << kDeliberate;
        EXPECT_EQ(rehearsal.cutOff, !recording.whole)
            << (recording.whole ? "the game wants more than the recording holds" : "the cut recording ran to an end")
            << kDeliberate;
    }
    EXPECT_GT(ofThisRelease, 0) << "no recordings made by dravenix " << gameVersion()
                                << " are kept: make a few with the game (and tests/journal/released_maker) into "
                                   "tests/journal/released/"
                                << gameVersion() << "/, listed in its recordings.txt and in tests/journal/CMakeLists.txt";
}

// The replay above has teeth: one record of a kept recording changed, as a
// change to the game's digests or endings would change it, is caught at its
// line.
TEST(ReleasedRecordings, AChangedCheckpointIsCaughtAtItsLine) {
    struct Edit {
        const char* version;  // the edits are made for one release's recordings
        const char* name;
        const char* find;  // the first line that starts so is edited
        const char* into;  // what those first bytes become
    };
    const Edit edits[] = {
        {"1.0.0", "three_laps.rec", "r 1 survived", "r 1 complete"},
        {"1.0.0", "won_then_quit.rec", "r 1 complete 7650 4", "r 1 complete 7650 5"},
        {"1.0.0", "wasted.rec", "end 1900", "end 1901"},
        {"1.0.0", "continued.rec", "p ", "p 0"},
        {"1.0.0", "cut_off.rec", "p ", "p 0"},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const released::Recording* kept = nullptr;
        for (const released::Recording& recording : recordings())
            if (recording.version == edit.version && recording.name == edit.name) kept = &recording;
        ASSERT_NE(kept, nullptr) << "no such recording is kept";

        std::string text(kept->text);
        const std::size_t at = text.find(std::string("\n") + edit.find);
        ASSERT_NE(at, std::string::npos);
        const std::string_view into(edit.into);
        // A digest gets its first digit changed, whatever it was.
        if (into == "p 0" && text[at + 3] == '0') {
            text[at + 3] = '1';
        } else {
            text.replace(at + 1, into.size(), into);
        }
        const int line = 2 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));

        Problem problem;
        const auto journal = Journal::check(text, gameVersion(), problem);
        ASSERT_TRUE(journal.has_value()) << problem.message;
        const Rehearsal rehearsal = rehearseReplay(*journal, playUnseen);
        ASSERT_TRUE(rehearsal.problem.has_value());
        EXPECT_EQ(rehearsal.problem->line, line) << rehearsal.problem->message;
    }
}

}  // namespace
}  // namespace dravenix::journal
