/*
 * Takes the times it hands to the game and stamps on inputs from now(), which shifts the wrapped
 * clock by an offset, brings it to whole milliseconds and never goes back. Stamps and readings
 * thus share one timeline in last_. For a continued game, resume() has to come before further
 * input, so that times and random numbers follow on from the replay.
 */
#include "journal/seeding_front_end.h"

#include <algorithm>

#include "console/random_seed.h"
#include "journal/checkpoints.h"

namespace dravenix::journal {

SeedingFrontEnd::SeedingFrontEnd(FrontEnd& inner, std::optional<std::uint32_t> seed, JournalWriter* journal)
    : inner_(inner), seed_(seed), journal_(journal) {}

void SeedingFrontEnd::resume(double seconds, const GameRandom& random) {
    last_ = secondsFor(millisecondsFor(seconds));
    // After a replay to 90 s with the wrapped clock at 2 s, the offset is 88, so a later 3 s reads
    // as 91 s.
    offset_ = last_ - inner_.clockSeconds();
    random_ = random;
}

std::string SeedingFrontEnd::pollKey() {
    std::string key = inner_.pollKey();
    if (key.size() > kMaxKeyBytes) key.resize(kMaxKeyBytes);
    if (journal_ != nullptr) {
        if (key.empty()) {
            journal_->emptyPoll(now());
        } else {
            journal_->key(key, now());
        }
    }
    return key;
}

void SeedingFrontEnd::seedRandom() {
    // A given seed is used again on each call; without one, the time of day is asked each time.
    const std::uint32_t seed = seed_ ? *seed_ : seedFromTimeOfDay();
    random_.seed(seed);
    if (journal_ != nullptr) journal_->seed(seed, now());
}

double SeedingFrontEnd::clockSeconds() {
    const double reading = now();
    if (journal_ != nullptr) journal_->clock(reading);
    return reading;
}

double SeedingFrontEnd::now() {
    // A NaN or a clock that went back reads as the last time again.
    const double inner = inner_.clockSeconds() + offset_;
    const double reading = secondsFor(millisecondsFor(inner));
    if (reading > last_) last_ = reading;
    return last_;
}

void SeedingFrontEnd::commandPrompt(const GameContext& game) {
    if (journal_ != nullptr) journal_->checkpoint(promptCheckpoint(game));
}

void SeedingFrontEnd::raceEnded(const GameContext& game, RaceEndKind ending) {
    if (journal_ != nullptr) journal_->checkpoint(raceEndCheckpoint(game, ending));
}

void SeedingFrontEnd::gameEnded(const GameContext& game) {
    if (journal_ != nullptr) journal_->end(gameEndCheckpoint(game));
}

}  // namespace dravenix::journal
