/*
 * Sits between the game and another console so that what the game reads can be noted as it passes.
 * Before a poll or an idle the game's screen is mirrored onto the inner console, so the player
 * sees the latest drawing before answering it. With a journal, seeds and keys are stamped and
 * written as they are handed over.
 */
#include "journal/recording_console.h"

#include <algorithm>
#include <chrono>

#include "console/random_seed.h"

namespace dravenix::journal {

namespace {

// Within 0..kMaxSeconds and never below `floor` (a NaN becomes `floor`).
double held(double seconds, double floor) {
    // The negated comparison is what catches a NaN, which a plain seconds < floor would let
    // through. With a floor of 12.5, a reading of 12.3 gives 12.5.
    if (!(seconds >= floor)) return floor;
    return std::min(seconds, kMaxSeconds);
}

}  // namespace

std::uint32_t timeOfDaySeed() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return seedFromClock(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()));
}

RecordingConsole::RecordingConsole(Console& inner, std::optional<std::uint32_t> seed, JournalWriter* journal)
    : inner_(inner), seed_(seed), journal_(journal) {}

void RecordingConsole::finish() {
    mirror_.update(screen(), inner_);
    if (journal_ != nullptr) journal_->end();
}

std::string RecordingConsole::pollKey() {
    mirror_.update(screen(), inner_);
    std::string key = inner_.pollKey();
    if (key.size() > kMaxKeyBytes) key.resize(kMaxKeyBytes);
    if (journal_ != nullptr) {
        if (key.empty()) {
            journal_->emptyPoll(stampNow());
        } else {
            journal_->key(key, stampNow());
        }
    }
    return key;
}

void RecordingConsole::seedRandom() {
    const std::uint32_t seed = seed_ ? *seed_ : timeOfDaySeed();
    random_.seed(seed);
    if (journal_ != nullptr) journal_->seed(seed, stampNow());
}

double RecordingConsole::clockSeconds() {
    lastClock_ = held(inner_.clockSeconds(), lastClock_);
    if (journal_ != nullptr) journal_->clock(lastClock_);
    return lastClock_;
}

void RecordingConsole::idle(double seconds) {
    mirror_.update(screen(), inner_);
    inner_.idle(seconds);
}

double RecordingConsole::stampNow() {
    // Stamps have a floor of their own, so taking one does not raise the floor that clockSeconds
    // holds the game's readings to.
    lastStamp_ = held(inner_.clockSeconds(), lastStamp_);
    return lastStamp_;
}

}  // namespace dravenix::journal
