/*
 * Passes key polls and clock readings from the wrapped front end to the game, and copies them to
 * the journal when there is one. Keys, empty polls and seeds carry a stamp read separately from
 * the game's own clock. Both times go through held(), so neither runs backwards.
 */
#include "journal/recording_front_end.h"

#include <algorithm>

#include "console/random_seed.h"

namespace dravenix::journal {

namespace {

// Within 0..kMaxSeconds and never below `floor` (a NaN becomes `floor`).
double held(double seconds, double floor) {
    // The negated test also catches a NaN, which a plain seconds < floor would let through.
    if (!(seconds >= floor)) return floor;
    return std::min(seconds, kMaxSeconds);
}

}  // namespace

RecordingFrontEnd::RecordingFrontEnd(FrontEnd& inner, std::optional<std::uint32_t> seed, JournalWriter* journal)
    : inner_(inner), seed_(seed), journal_(journal) {}

void RecordingFrontEnd::finish() {
    if (journal_ != nullptr) journal_->end();
}

std::string RecordingFrontEnd::pollKey() {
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

void RecordingFrontEnd::seedRandom() {
    const std::uint32_t seed = seed_ ? *seed_ : seedFromTimeOfDay();
    random_.seed(seed);
    if (journal_ != nullptr) journal_->seed(seed, stampNow());
}

double RecordingFrontEnd::clockSeconds() {
    lastClock_ = held(inner_.clockSeconds(), lastClock_);
    if (journal_ != nullptr) journal_->clock(lastClock_);
    return lastClock_;
}

double RecordingFrontEnd::stampNow() {
    // Kept apart from lastClock_, so stamping a poll never moves the time the game is handed next.
    lastStamp_ = held(inner_.clockSeconds(), lastStamp_);
    return lastStamp_;
}

}  // namespace dravenix::journal
