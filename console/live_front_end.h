#pragma once
// What every real front end (terminal, window, browser) does the same way:
// the poll and wait rules, the clock, and the random source seeded from the
// time of day. A front end supplies how to take what is waiting, how to wait
// for more, and its keys.
//
// - Each pollKey and idle first takes what is waiting and shows the screen.
// - When no key is waiting, a pollKey that follows another empty one waits
//   up to kPollWait (or the front end's emptyPollWait) for input, so that
//   the blinking prompts (which redraw at every poll) neither spin the
//   processor nor flood the output with redraws. Only such a poll waits: a prompt loop polls again and again,
//   while a timed wait calls idle between its polls.
// - idle waits for the time given, taking input as it comes (keys wait in
//   order) without ending the wait.
// - In calm mode a blinking prompt changes colour at most kCalmBlinksPerSecond
//   times a second (by the front end's own clock); otherwise at every poll.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "console/front_end.h"
#include "console/random_source.h"

namespace dravenix {

inline constexpr double kPollWait = 0.03;
// Well below the flash rates photosensitivity guidance warns about.
inline constexpr double kCalmBlinksPerSecond = 3.0;

// The calm rule on its own, fed the clock's readings: yes at the first
// question, then once at least 1/kCalmBlinksPerSecond has passed since the
// last yes.
class BlinkLimiter {
public:
    bool mayChange(double now);

private:
    std::optional<double> lastChange_;
};

// The whole milliseconds a wait of `seconds` takes where waits are counted in
// milliseconds: at least 1 for any wait, so that none becomes a poll that
// returns at once and spins.
int waitMilliseconds(double seconds);

class LiveFrontEnd : public FrontEnd {
public:
    using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;
    // `clock` reads the steady clock (a test gives one of its own).
    explicit LiveFrontEnd(SteadyClock clock = std::chrono::steady_clock::now);

    std::string pollKey() final;
    void idle(double seconds) final;
    // Seconds since the front end was made, on the steady clock, less the
    // time it stood still (see pauseClock).
    double clockSeconds() final;
    void seedRandom() final;
    double randomUnit() final { return random_.rules(); }
    double decorationUnit() final { return random_.decoration(); }
    bool blinkMayChange() final { return !calm_ || blinks_.mayChange(clockSeconds()); }
    // Calm mode (off at first): see the rules above.
    void setCalm(bool calm) { calm_ = calm; }

protected:
    // Takes every waiting input and event, then shows the screen's changes.
    virtual void service() = 0;
    // The next key decoded so far, or "".
    virtual std::string nextKey() = 0;
    // Waits up to `seconds` for input or an event, taking what comes; true
    // when something came that must end a timed wait at once (a signal).
    virtual bool waitForInput(double seconds) = 0;
    // When a key still being read (a lone Escape) is decided, if any: a
    // waiting poll wakes then rather than after the whole kPollWait.
    virtual std::optional<double> keyDeadline() { return std::nullopt; }
    // How long such a poll waits at most when no key is being read.
    virtual double emptyPollWait() { return kPollWait; }
    // The clock stands still from pauseClock to resumeClock: time the game
    // could not go on (suspended, held for a terminal too small) is no time
    // to it, so that neither a wait nor a replay races through the missed
    // seconds afterwards. Pauses nest: the clock goes on at the last resume.
    void pauseClock();
    void resumeClock();

private:
    GameRandom random_;
    SteadyClock clock_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::duration stoodStill_{};
    std::optional<std::chrono::steady_clock::time_point> pausedAt_;
    int pauses_ = 0;
    bool waitOnEmptyPoll_ = false;
    bool calm_ = false;
    BlinkLimiter blinks_;
};

}  // namespace dravenix
