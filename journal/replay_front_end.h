#pragma once
// A front end that plays a journal back into the game: seeds, keys and clock
// readings all come from the recording, so the game takes the very same path
// and draws the very same screens. The game's screen goes straight to a
// display front end, and the display's own clock paces the showing: each input
// is handed over when its recorded time comes (scaled by the speed). The
// display's keys belong to the viewer: Space pauses and resumes, Escape ends
// the replay at once; nothing the viewer types reaches the game. As the
// game's observer it holds the game to the recorded checkpoints.

#include <functional>
#include <stdexcept>
#include <string>

#include "console/front_end.h"
#include "console/random_source.h"
#include "journal/replay_source.h"
#include "state/game_observer.h"

namespace dravenix::journal {

// Escape ended the replay.
class ReplayStopped : public std::runtime_error {
public:
    ReplayStopped() : std::runtime_error("the replay was stopped") {}
};

class ReplayFrontEnd : public FrontEnd, public GameObserver {
public:
    // A recorded pause longer than this is shown this long (before scaling),
    // so that a player who stepped away does not stop the show.
    static constexpr double kLongestPause = 5.0;

    // `display` null: a replay that shows nothing and never waits (to check a
    // recording through the whole game before showing it). `speed` is
    // recorded seconds per real second; 0 shows everything as fast as it can.
    // The journal and the display must outlive the replay.
    ReplayFrontEnd(const Journal& journal, FrontEnd* display, double speed);

    // The game has ended: shows its last screen and checks that the
    // recording ends there too (throws ReplayMismatch when it goes on).
    void finish();

    void show(const ScreenBuffer& screen) override {
        if (display_ != nullptr) display_->show(screen);
    }
    std::string pollKey() override;
    void seedRandom() override;
    double randomUnit() override { return random_.rules(); }
    double decorationUnit() override { return random_.decoration(); }
    // Unseen, a blink never changes: nobody sees it and no checkpoint holds a
    // blinking prompt's colour, and a prompt redrawn at every poll would make
    // a night at it cost ten times what it costs undrawn.
    bool blinkMayChange() override { return display_ != nullptr && display_->blinkMayChange(); }
    double clockSeconds() override;
    // Only shows the screen (an idle of no time on the display): the recorded
    // clock readings pace the waits.
    void idle(double seconds) override;

    void commandPrompt(const GameContext& game) override;
    void raceEnded(const GameContext& game, RaceEndKind ending) override;
    void gameEnded(const GameContext& game) override;

    // Told each time the viewer pauses (true) or resumes (false).
    void setPauseHook(std::function<void(bool)> hook) { pauseHook_ = std::move(hook); }

    // The line of the record the last input came from.
    int line() const { return source_.line(); }
    // Where the replay stands: the recorded clock, and the random numbers.
    double recordedSeconds() const { return secondsFor(source_.milliseconds()); }
    const GameRandom& random() const { return random_; }

private:
    // Holds the input taken last until its time on the display's clock,
    // reading the viewer's keys meanwhile.
    void pace();
    void takeViewerKeys();

    ReplaySource source_;
    FrontEnd* display_;
    std::function<void(bool)> pauseHook_;
    double speed_;
    GameRandom random_;
    bool started_ = false;
    bool paused_ = false;
    double lastRecorded_ = 0.0;
    // Recorded seconds shown so far, long pauses shortened.
    double shown_ = 0.0;
    // The display's clock when the showing began, moved on by every pause.
    double origin_ = 0.0;
};

}  // namespace dravenix::journal
