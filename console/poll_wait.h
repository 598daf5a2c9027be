#pragma once
// A rule every real console keeps: when no key is waiting, a pollKey that
// follows another empty one waits up to this long for a key, so that the
// blinking prompts (which redraw at every poll) neither spin the processor
// nor flood the screen with redraws.

namespace dravenix {

inline constexpr double kPollWait = 0.03;

}  // namespace dravenix
