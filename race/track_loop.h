#pragma once
// Moving one cell along the looped track.

#include "state/race_state.h"

namespace dravenix {

// The cell ahead: 499 is followed by 0.
constexpr int nextPosition(int position) { return position + 1 >= kTrackLength ? 0 : position + 1; }
// The cell behind: a push back from 0 lands on 499.
constexpr int previousPosition(int position) { return position <= 0 ? kTrackLength - 1 : position - 1; }

}  // namespace dravenix
