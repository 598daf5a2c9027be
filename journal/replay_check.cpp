#include "journal/replay_check.h"

#include "journal/replay_console.h"

namespace dravenix::journal {

Rehearsal rehearseReplay(const Journal& journal, const std::function<void(Console&)>& playGame) {
    Rehearsal rehearsal;
    ReplayConsole console(journal, nullptr, 0.0);
    try {
        playGame(console);
        console.finish();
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
