/*
 * Plays a cut-off recording back through the replay side, then switches once, for good, to the
 * recording side around the live front end. The calls that may find the recording used up go
 * through eitherSide, whose catch is the one place that calls goLive. From then on live_ stays
 * true and the replay answers no more calls.
 */
#include "journal/continuing_front_end.h"

namespace dravenix::journal {

ContinuingFrontEnd::ContinuingFrontEnd(const Journal& journal, FrontEnd& live, JournalWriter& writer)
    : liveFrontEnd_(live), replay_(journal, nullptr, 0.0), recording_(live, std::nullopt, &writer) {}

// The return type is deduced, so both callables must return the same type; void works too.
template <typename Replayed, typename Recorded>
auto ContinuingFrontEnd::eitherSide(Replayed replayed, Recorded recorded) {
    if (!live_) {
        try {
            return replayed();
        } catch (const ReplayRanOut&) {
            // The recording stops here: nothing of this call was taken from
            // it, so the live side answers it.
            goLive();
        }
    }
    return recorded();
}

void ContinuingFrontEnd::goLive() {
    live_ = true;
    // The clock and the random state are handed over before `recorded` runs, so its answer goes on
    // from the replayed values.
    recording_.resume(replay_.recordedSeconds(), replay_.random());
    if (screen_ != nullptr) liveFrontEnd_.show(*screen_);
}

void ContinuingFrontEnd::show(const ScreenBuffer& screen) {
    // Kept by address for goLive, so the screen must still exist then.
    screen_ = &screen;
    if (live_) liveFrontEnd_.show(screen);
}

std::string ContinuingFrontEnd::pollKey() {
    return eitherSide([this] { return replay_.pollKey(); }, [this] { return recording_.pollKey(); });
}

void ContinuingFrontEnd::idle(double seconds) {
    if (live_) recording_.idle(seconds);
}

double ContinuingFrontEnd::clockSeconds() {
    return eitherSide([this] { return replay_.clockSeconds(); }, [this] { return recording_.clockSeconds(); });
}

void ContinuingFrontEnd::seedRandom() {
    eitherSide([this] { replay_.seedRandom(); }, [this] { recording_.seedRandom(); });
}

void ContinuingFrontEnd::commandPrompt(const GameContext& game) {
    eitherSide([&] { replay_.commandPrompt(game); }, [&] { recording_.commandPrompt(game); });
}

void ContinuingFrontEnd::raceEnded(const GameContext& game, RaceEndKind ending) {
    eitherSide([&] { replay_.raceEnded(game, ending); }, [&] { recording_.raceEnded(game, ending); });
}

void ContinuingFrontEnd::gameEnded(const GameContext& game) {
    eitherSide([&] { replay_.gameEnded(game); }, [&] { recording_.gameEnded(game); });
}

}  // namespace dravenix::journal
