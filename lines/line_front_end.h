#pragma once
// The line mode: the game told as plain lines, one after the other, for a
// screen reader or a braille display. It sits on top of another front end
// (which gives the keys, the clock and the random numbers) and watches the
// game, saying
//   - every screen once when it appears (a screen drawn again says only the
//     lines that changed, so a blinking prompt is said once);
//   - at every race command prompt: what happened since the last prompt, the
//     state in one line, what lies ahead lane by lane, the line of fire, and
//     the commands allowed now;
//   - when a race pass waits for Space, its messages and the wait, once.
// Two keys are its own and never reach the game, nor a recording made above
// it: R says the last report again, D describes the whole screen (in a race,
// the whole view lane by lane). Letters count in either case.
//
// The words come from the screens the game draws and, in a race, from the
// race as the observer sees it at a command prompt; the game is not changed.

#include <functional>
#include <string>
#include <vector>

#include "console/front_end.h"
#include "lines/screen_reading.h"
#include "state/game_observer.h"

namespace dravenix::lines {

inline constexpr char kRepeatKey = 'R';
inline constexpr char kDescribeKey = 'D';

// The sentence every way into the line mode says about its own keys.
inline constexpr const char* kLineModeKeys =
    "Line mode: R says the last report again, D describes the whole screen or, in a race, the whole view.";

class LineFrontEnd : public FrontEnd, public GameObserver {
public:
    // Each line, without a line break; UTF-8.
    using Sink = std::function<void(const std::string&)>;
    // The inner front end must outlive this one.
    LineFrontEnd(FrontEnd& inner, Sink sink);

    void show(const ScreenBuffer& screen) override;
    std::string pollKey() override;
    void idle(double seconds) override { inner_.idle(seconds); }
    double clockSeconds() override { return inner_.clockSeconds(); }
    void seedRandom() override { inner_.seedRandom(); }
    double randomUnit() override { return inner_.randomUnit(); }
    double decorationUnit() override { return inner_.decorationUnit(); }
    bool blinkMayChange() override { return inner_.blinkMayChange(); }

    // The observer's moments: the race's state is read at the prompt's
    // showing, from the context seen here (which lasts the whole game).
    void commandPrompt(const GameContext& game) override { game_ = &game; }
    void raceEnded(const GameContext& game, RaceEndKind) override { game_ = &game; }
    void gameEnded(const GameContext&) override { game_ = nullptr; }

    // Says a line of the program's own (a replay paused) as a report.
    void sayNote(const std::string& line);

private:
    void say(const std::string& line);
    void sayBlock(const std::vector<std::string>& lines);
    void showRace(const ScreenBuffer& screen, ScreenKind kind);
    void showScreen(const ScreenBuffer& screen, ScreenKind kind);
    std::vector<std::string> turnReport();
    void describe();

    FrontEnd& inner_;
    Sink sink_;
    const GameContext* game_ = nullptr;
    ScreenBuffer shown_;
    bool anyShown_ = false;
    bool keysSaid_ = false;
    ScreenKind kind_ = ScreenKind::Other;
    // What the current screen (not a race) says, and said last.
    std::vector<std::string> screenLines_;
    std::vector<std::string> lastReport_;
    // The race: events shown and not yet said, the page on the screen, the
    // pass whose prompt has been reported, and the state then.
    std::vector<std::string> pendingEvents_;
    std::string pageWait_;
    std::string pageSeen_;
    long pageClears_ = -1;
    bool pageAnnounced_ = true;
    long reportedClears_ = -1;
    bool raceStarted_ = false;
    int armourAtReport_ = -1;
};

}  // namespace dravenix::lines
