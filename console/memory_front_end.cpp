#include "console/memory_front_end.h"

#include <algorithm>
#include <cmath>

namespace dravenix {

MemoryFrontEnd::MemoryFrontEnd(std::uint32_t seed) : seed_(seed) { random_.seed(seed); }

void MemoryFrontEnd::typeKeys(std::string_view keys) {
    for (char key : keys) keys_.emplace_back(1, key);
}

void MemoryFrontEnd::typeKey(std::string key) { keys_.push_back(std::move(key)); }

void MemoryFrontEnd::scriptRandom(const std::vector<double>& values) {
    randomScript_.insert(randomScript_.end(), values.begin(), values.end());
}

void MemoryFrontEnd::scriptDecoration(const std::vector<double>& values) {
    decorationScript_.insert(decorationScript_.end(), values.begin(), values.end());
}

double MemoryFrontEnd::unitFor(int result, int lo, int hi) {
    return (static_cast<double>(result - lo) + 0.5) / static_cast<double>(hi - lo + 1);
}

void MemoryFrontEnd::show(const ScreenBuffer& screen) {
    ++showCount_;
    // The buffer of a console that is one object with this front end needs
    // no copy: it outlives nothing.
    if (&screen != ownScreen_) shown_ = screen;
    if (showHook_) showHook_(screen);
}

std::string MemoryFrontEnd::pollKey() {
    ++pollCount_;
    if (keys_.empty() && keySource_) {
        std::string key = keySource_();
        if (!key.empty()) keys_.push_back(std::move(key));
    }
    if (keys_.empty()) {
        if (++emptyPolls_ > emptyPollLimit_) throw ScriptExhausted();
        return {};
    }
    emptyPolls_ = 0;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

// Deterministic on purpose: a replay must give the same game every time.
void MemoryFrontEnd::seedRandom() {
    random_.seed(seed_);
    ++seedCount_;
}

double MemoryFrontEnd::randomUnit() {
    ++randomDraws_;
    if (seedCount_ == 0) ++drawsBeforeSeed_;
    if (!randomScript_.empty()) {
        const double value = randomScript_.front();
        randomScript_.pop_front();
        return value;
    }
    return random_.rules();
}

double MemoryFrontEnd::decorationUnit() {
    ++decorationDraws_;
    if (!decorationScript_.empty()) {
        const double value = decorationScript_.front();
        decorationScript_.pop_front();
        return value;
    }
    return random_.decoration();
}

void MemoryFrontEnd::idle(double seconds) {
    // At least a millisecond, so that a wait for a deadline always gets there
    // however the clock's fractions round; and onto whole milliseconds, as
    // a recording hands the game its clock, so that a game played here and
    // the same game recorded wait alike.
    now_ = std::floor((now_ + std::max(seconds, 0.001)) * 1000.0 + 0.5) / 1000.0;
    if (idleHook_) idleHook_();
}

}  // namespace dravenix
