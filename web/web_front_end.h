#pragma once
// The game in a browser tab, built with Emscripten: the page's canvas shows
// the screen and its keyboard (or touch pad) gives the keys.
//
// - The game's loop stays as it is: a wait yields to the browser (through
//   Asyncify) until its time is up or a key comes, whichever is first.
// - A game that runs on without waiting (a replay at full speed) still
//   yields once a frame, so the page stays alive and shows it going.
// - A waiting prompt is polled (and blinks) at the calm rate: every blink is
//   a frame the browser composes, and a key ends the wait at once anyway.
// - Each poll and wait paints only the cells changed since the last one.

#include <deque>
#include <string>

#include "console/live_front_end.h"
#include "console/screen_buffer.h"
#include "web/painted_screen.h"

namespace dravenix {

class WebFrontEnd : public LiveFrontEnd {
public:
    void show(const ScreenBuffer& screen) override { shown_ = screen; }

    // A key from the page, in the game's terms (see gameKeyFor); "" is none.
    void pushKey(std::string key);
    // Paints what changed now (the closing text, once the game has ended).
    void paintNow();
    const ScreenBuffer& shownScreen() const { return shown_; }
    int keysWaiting() const { return static_cast<int>(keys_.size()); }

private:
    void service() override;
    std::string nextKey() override;
    bool waitForInput(double seconds) override;
    double emptyPollWait() override { return 1.0 / kCalmBlinksPerSecond; }

    ScreenBuffer shown_;
    PaintedScreen painted_;
    std::deque<std::string> keys_;
    double lastYield_ = 0.0;
};

}  // namespace dravenix
