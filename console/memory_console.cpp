/*
 * Feeds the game scripted keys and random values from two queues and moves its clock only on idle,
 * so a test needs no player and no real time. pollKey turns to the key source only once the key
 * queue is empty, and randomUnit uses up the scripted values before it falls back on the
 * generator. Both keep counts as they go.
 */
#include "console/memory_console.h"

#include <algorithm>

namespace dravenix {

MemoryConsole::MemoryConsole(std::uint32_t seed) : seed_(seed), random_(seed) {}

void MemoryConsole::typeKeys(std::string_view keys) {
    for (char key : keys) keys_.emplace_back(1, key);
}

void MemoryConsole::typeKey(std::string key) { keys_.push_back(std::move(key)); }

void MemoryConsole::scriptRandom(const std::vector<double>& values) {
    randomScript_.insert(randomScript_.end(), values.begin(), values.end());
}

double MemoryConsole::unitFor(int result, int lo, int hi) {
    // Aims at the middle of the result's slice, so rounding can't tip it into a neighbour: 3 in
    // 1..6 gives 2.5 / 6, which scales back to 2.5, floors to 2 and adds up to 3.
    return (static_cast<double>(result - lo) + 0.5) / static_cast<double>(hi - lo + 1);
}

std::string MemoryConsole::textAt(int row, int first, int last) const {
    return rowText(row).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

std::string MemoryConsole::pollKey() {
    ++pollCount_;
    if (keys_.empty() && keySource_) {
        std::string key = keySource_();
        if (!key.empty()) keys_.push_back(std::move(key));
    }
    if (keys_.empty()) {
        // Only empty polls in a row count, since any key resets the counter; a limit of 2 throws
        // on the third.
        if (++emptyPolls_ > emptyPollLimit_) throw ScriptExhausted();
        return {};
    }
    emptyPolls_ = 0;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

// Deterministic on purpose: a replay must give the same game every time.
void MemoryConsole::seedRandom() {
    random_.seed(seed_);
    ++seedCount_;
}

double MemoryConsole::randomUnit() {
    ++randomDraws_;
    if (seedCount_ == 0) ++drawsBeforeSeed_;
    if (!randomScript_.empty()) {
        const double value = randomScript_.front();
        randomScript_.pop_front();
        return value;
    }
    return random_.unit();
}

void MemoryConsole::idle(double seconds) {
    // At least a millisecond, so that a wait for a deadline always gets there
    // however the clock's fractions round.
    now_ += std::max(seconds, 0.001);
    if (idleHook_) idleHook_();
}

}  // namespace dravenix
