/*
 * Feeds recorded inputs to the game and holds each one back until it is due on the display's
 * clock. An input is taken from the source first, which moves the recorded time on, and pace()
 * then waits for that time. Checkpoints are compared without any wait.
 */
#include "journal/replay_front_end.h"

#include <algorithm>

#include "console/console.h"
#include "journal/checkpoints.h"

namespace dravenix::journal {

namespace {

// The longest the display waits at a time, so the viewer's keys are seen.
constexpr double kWaitSlice = 0.05;

}  // namespace

ReplayFrontEnd::ReplayFrontEnd(const Journal& journal, FrontEnd* display, double speed)
    : source_(journal), display_(display), speed_(speed) {}

void ReplayFrontEnd::finish() {
    if (display_ != nullptr) display_->idle(0.0);
    // The end checkpoint must have been taken through gameEnded by now, since a record still
    // unread makes this throw.
    source_.end();
}

std::string ReplayFrontEnd::pollKey() {
    std::string key = source_.key();
    pace();
    return key;
}

void ReplayFrontEnd::seedRandom() {
    random_.seed(source_.seed());
    pace();
}

double ReplayFrontEnd::clockSeconds() {
    const double seconds = source_.clock();
    pace();
    return seconds;
}

void ReplayFrontEnd::commandPrompt(const GameContext& game) { source_.checkpoint(promptCheckpoint(game)); }

void ReplayFrontEnd::raceEnded(const GameContext& game, RaceEndKind ending) {
    source_.checkpoint(raceEndCheckpoint(game, ending));
}

void ReplayFrontEnd::gameEnded(const GameContext& game) { source_.checkpoint(gameEndCheckpoint(game)); }

void ReplayFrontEnd::idle(double) {
    if (display_ != nullptr) display_->idle(0.0);
}

void ReplayFrontEnd::pace() {
    if (display_ == nullptr) return;
    const double recorded = source_.time();
    if (!started_) {
        started_ = true;
        origin_ = display_->clockSeconds();
    } else {
        // Inputs recorded at 10, 13 and 30 seconds bring shown_ to 0, 3 and 8, the last gap being
        // cut to 5. At speed 2 the third is due 4 seconds after origin_.
        shown_ += std::clamp(recorded - lastRecorded_, 0.0, kLongestPause);
    }
    lastRecorded_ = std::max(lastRecorded_, recorded);

    // An idle before every key read shows the latest screen, and keeps a
    // terminal from waiting on the poll that follows an empty one.
    display_->idle(0.0);
    for (;;) {
        takeViewerKeys();
        const double now = display_->clockSeconds();
        // Checked before the due time, so a pause holds even at speed 0. Moving origin_ on by the
        // time spent idling keeps the pause from counting as showing time.
        if (paused_) {
            display_->idle(kWaitSlice);
            origin_ += display_->clockSeconds() - now;
            continue;
        }
        const double left = speed_ > 0.0 ? origin_ + shown_ / speed_ - now : 0.0;
        if (left <= 0.0) return;
        display_->idle(std::min(left, kWaitSlice));
    }
}

void ReplayFrontEnd::takeViewerKeys() {
    // Reads until no key is left, so two spaces typed together pause and resume again.
    for (std::string key = display_->pollKey(); !key.empty(); key = display_->pollKey()) {
        if (key == std::string(1, kEscapeKey)) throw ReplayStopped();
        if (key == " ") {
            paused_ = !paused_;
            if (pauseHook_) pauseHook_(paused_);
        }
    }
}

}  // namespace dravenix::journal
