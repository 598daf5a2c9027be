#pragma once
// Plays a recording through the game once, unseen and as fast as it goes,
// so that a recording that does not fit the game is refused before any
// terminal or window opens.

#include <functional>
#include <optional>

#include "console/front_end.h"
#include "state/game_observer.h"
#include "journal/journal.h"

namespace dravenix::journal {

struct Rehearsal {
    // Set when the recording cannot be replayed.
    std::optional<Problem> problem;
    // The recording ends before the game does: a replay shows it up to
    // `lastLine`, then says so.
    bool cutOff = false;
    int lastLine = 0;
};

// Runs the whole game on a front end, told of its checkpoints.
using PlayGame = std::function<void(FrontEnd&, GameObserver&)>;

// `playGame` runs the whole game on the front end and observer it is given.
Rehearsal rehearseReplay(const Journal& journal, const PlayGame& playGame);

}  // namespace dravenix::journal
