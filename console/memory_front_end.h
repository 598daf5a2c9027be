#pragma once
// The front end that lives in memory, for tests: keys come from a script (or
// a callback that looks at the screen), the clock moves only when a wait
// idles (onto whole milliseconds), the random source is seeded or scripted with exact values, and the
// screen it is shown is kept for the test to read.

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/front_end.h"
#include "console/random_source.h"

namespace dravenix {

// Thrown when the game keeps polling after the script has run out, so that a
// test of a screen that waits forever ends instead of hanging.
class ScriptExhausted : public std::runtime_error {
public:
    ScriptExhausted() : std::runtime_error("the key script ran out while the game was waiting") {}
};

class MemoryFrontEnd : public FrontEnd {
public:
    explicit MemoryFrontEnd(std::uint32_t seed = 1);

    // Queues one key per character of the text ("a5 " is three keys).
    void typeKeys(std::string_view keys);
    // Queues one key as a whole text (a cursor key such as "\x1b[A").
    void typeKey(std::string key);
    bool keysPending() const { return !keys_.empty(); }

    // Asked for a key whenever the script is empty; "" means none yet.
    void setKeySource(std::function<std::string()> source) { keySource_ = std::move(source); }
    // Called after every idle (a timed wait of the game).
    void setIdleHook(std::function<void()> hook) { idleHook_ = std::move(hook); }
    // Called at every showing, with the screen shown.
    void setShowHook(std::function<void(const ScreenBuffer&)> hook) { showHook_ = std::move(hook); }
    // Asked at every blinkMayChange; without one, a blink may always change.
    void setBlinkGate(std::function<bool()> gate) { blinkGate_ = std::move(gate); }
    // Polls in a row that found no key before ScriptExhausted is thrown.
    void setEmptyPollLimit(long limit) { emptyPollLimit_ = limit; }

    // Exact values for randomUnit, returned before the seeded generator's.
    void scriptRandom(const std::vector<double>& values);
    // The same for decorationUnit.
    void scriptDecoration(const std::vector<double>& values);
    // The value that makes randomInt(lo, hi) give exactly `result`.
    static double unitFor(int result, int lo, int hi);
    std::size_t scriptedRandomLeft() const { return randomScript_.size(); }
    long randomDraws() const { return randomDraws_; }
    long decorationDraws() const { return decorationDraws_; }
    // How often the game seeded the generator, and the draws it made before
    // the first seed (a game that forgets to seed plays the same every time).
    int seedCount() const { return seedCount_; }
    long drawsBeforeSeed() const { return drawsBeforeSeed_; }

    void advanceClock(double seconds) { now_ += seconds; }
    long pollCount() const { return pollCount_; }
    long showCount() const { return showCount_; }
    // The screen shown last (blank before the first showing).
    const ScreenBuffer& shown() const { return ownScreen_ != nullptr ? *ownScreen_ : shown_; }

    void show(const ScreenBuffer& screen) override;
    std::string pollKey() override;
    void seedRandom() override;
    double randomUnit() override;
    double decorationUnit() override;
    double clockSeconds() override { return now_; }
    void idle(double seconds) override;
    bool blinkMayChange() override { return !blinkGate_ || blinkGate_(); }

protected:
    // The buffer of the console this front end is one object with, if any.
    const ScreenBuffer* ownScreen_ = nullptr;

private:
    std::deque<std::string> keys_;
    std::function<std::string()> keySource_;
    std::function<void()> idleHook_;
    std::function<void(const ScreenBuffer&)> showHook_;
    std::function<bool()> blinkGate_;
    std::deque<double> randomScript_;
    std::deque<double> decorationScript_;
    std::uint32_t seed_;
    GameRandom random_;
    ScreenBuffer shown_;
    double now_ = 0.0;
    long pollCount_ = 0;
    long showCount_ = 0;
    long emptyPolls_ = 0;
    long emptyPollLimit_ = 100000;
    long randomDraws_ = 0;
    long decorationDraws_ = 0;
    int seedCount_ = 0;
    long drawsBeforeSeed_ = 0;
};

}  // namespace dravenix
