#pragma once
// A console that lives in memory, for tests and replays: the screen is the
// shared buffer, keys come from a script (or a callback that looks at the
// screen), the clock moves only when a wait idles, and the random source is
// seeded or scripted with exact values.

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/random_source.h"

namespace dravenix {

// Thrown when the game keeps polling after the script has run out, so that a
// test of a screen that waits forever ends instead of hanging.
class ScriptExhausted : public std::runtime_error {
public:
    ScriptExhausted() : std::runtime_error("the key script ran out while the game was waiting") {}
};

class MemoryConsole : public Console {
public:
    explicit MemoryConsole(std::uint32_t seed = 1);

    // Queues one key per character of the text ("a5 " is three keys).
    void typeKeys(std::string_view keys);
    // Queues one key as a whole text (a cursor key such as "\x1b[A").
    void typeKey(std::string key);
    bool keysPending() const { return !keys_.empty(); }

    // Asked for a key whenever the script is empty; "" means none yet.
    void setKeySource(std::function<std::string()> source) { keySource_ = std::move(source); }
    // Called after every idle (a timed wait of the game).
    void setIdleHook(std::function<void()> hook) { idleHook_ = std::move(hook); }
    // Polls in a row that found no key before ScriptExhausted is thrown.
    void setEmptyPollLimit(long limit) { emptyPollLimit_ = limit; }

    // Exact values for randomUnit, returned before the seeded generator's.
    void scriptRandom(const std::vector<double>& values);
    // The value that makes randomInt(lo, hi) give exactly `result`.
    static double unitFor(int result, int lo, int hi);
    std::size_t scriptedRandomLeft() const { return randomScript_.size(); }
    long randomDraws() const { return randomDraws_; }
    // How often the game seeded the generator, and the draws it made before
    // the first seed (a game that forgets to seed plays the same every time).
    int seedCount() const { return seedCount_; }
    long drawsBeforeSeed() const { return drawsBeforeSeed_; }

    void advanceClock(double seconds) { now_ += seconds; }
    long pollCount() const { return pollCount_; }

    // The glyph bytes of a screen row, all 80 columns.
    std::string rowText(int row) const { return screen().rowText(row); }
    // Columns first..last of a row (inclusive) as bytes.
    std::string textAt(int row, int first, int last) const;

    std::string pollKey() override;
    void seedRandom() override;
    double randomUnit() override;
    double clockSeconds() override { return now_; }
    void idle(double seconds) override;

private:
    std::deque<std::string> keys_;
    std::function<std::string()> keySource_;
    std::function<void()> idleHook_;
    std::deque<double> randomScript_;
    std::uint32_t seed_;
    RandomSource random_;
    double now_ = 0.0;
    long pollCount_ = 0;
    long emptyPolls_ = 0;
    long emptyPollLimit_ = 100000;
    long randomDraws_ = 0;
    int seedCount_ = 0;
    long drawsBeforeSeed_ = 0;
};

}  // namespace dravenix
