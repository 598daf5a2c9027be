/*
 * Plays a journal through the game with no display and sorts the outcome: played to the end, cut
 * short, or not matching.
 */
#include "journal/replay_check.h"

#include "journal/replay_front_end.h"

namespace dravenix::journal {

Rehearsal rehearseReplay(const Journal& journal, const PlayGame& playGame) {
    Rehearsal rehearsal;
    ReplayFrontEnd replay(journal, nullptr, 0.0);
    try {
        playGame(replay, replay);
        // Stays inside the try because records left over after the game are a mismatch too.
        replay.finish();
    } catch (const ReplayRanOut& ranOut) {
        rehearsal.cutOff = true;
        rehearsal.lastLine = ranOut.line;
        return rehearsal;
    } catch (const ReplayMismatch& mismatch) {
        rehearsal.problem = Problem{mismatch.line, std::string(mismatch.what()) + "; not a recording of this game"};
        return rehearsal;
    }
    rehearsal.lastLine = journal.lines();
    return rehearsal;
}

}  // namespace dravenix::journal
