#pragma once
// What a front end (terminal, window, browser, the in-memory one of the
// tests) gives the game: the keys, the clock, the waits, the random source,
// and a place to show the screen. The game never calls it directly: the
// Console draws into its own buffer and hands it over here before every poll
// and wait. Recording and replaying wrap this interface alone, so a replay
// draws straight through onto the front end it shows on.

#include <string>

#include "console/screen_buffer.h"

namespace dravenix {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    FrontEnd() = default;
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // The screen as the game has drawn it so far: it is what the player is
    // to see from now on. A front end sends only what changed since the last
    // showing, and keeps the screen it was shown (the game's buffer may go
    // before the front end does: the last one is the closing text).
    virtual void show(const ScreenBuffer& screen) = 0;
    // Returns at once: "" when no key is waiting, else the next key in the
    // order typed. A typing key is one character ("A", "7", " ", Escape as 27,
    // Backspace as 8); a key that types nothing (arrows, function keys) is a
    // longer text that is none of the game's keys.
    virtual std::string pollKey() = 0;
    // Gives up the processor for at most the given seconds while a timed wait
    // runs; a wait loop still checks clockSeconds itself. The in-memory front
    // end advances its clock instead of sleeping.
    virtual void idle(double seconds) = 0;
    // Seconds elapsed, with fractions; never goes backwards.
    virtual double clockSeconds() = 0;
    // Seeds both random streams (real front ends use the time of day).
    virtual void seedRandom() = 0;
    // The rules' next random number, uniform in [0, 1); never 1.
    virtual double randomUnit() = 0;
    // The decoration's next random number (blinking colours), from a
    // stream of its own seeded with the same seed; see GameRandom.
    virtual double decorationUnit() = 0;
    // Whether a blinking prompt may change its colour now. A blink loop still
    // draws its colour from decorationUnit at every poll (so the draws, and
    // with them a recorded game, are the same either way) and applies it only
    // when this says yes. A calm front end says yes a few times a second.
    virtual bool blinkMayChange() { return true; }
};

}  // namespace dravenix
