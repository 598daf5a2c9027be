#pragma once
// Goes on with a game cut off before its end: the recording is played back
// unseen, as fast as it goes, to where it stops; from there the live front
// end takes over, showing the screen the game stands at, and what is played
// from then on is recorded into the same journal, the clock and the random
// numbers going on from where the recording left them.

#include <string>

#include "console/front_end.h"
#include "journal/journal.h"
#include "journal/journal_writer.h"
#include "journal/replay_front_end.h"
#include "journal/seeding_front_end.h"
#include "state/game_observer.h"

namespace dravenix::journal {

class ContinuingFrontEnd : public FrontEnd, public GameObserver {
public:
    // The journal, the live front end and the writer must outlive it.
    ContinuingFrontEnd(const Journal& journal, FrontEnd& live, JournalWriter& writer);

    // True once the recording has been played to its end.
    bool live() const { return live_; }

    void show(const ScreenBuffer& screen) override;
    std::string pollKey() override;
    void idle(double seconds) override;
    double clockSeconds() override;
    void seedRandom() override;
    double randomUnit() override { return live_ ? recording_.randomUnit() : replay_.randomUnit(); }
    double decorationUnit() override { return live_ ? recording_.decorationUnit() : replay_.decorationUnit(); }
    // Unseen, no blink changes (as in a check); live, the live front end's
    // calm rules.
    bool blinkMayChange() override { return live_ && recording_.blinkMayChange(); }

    void commandPrompt(const GameContext& game) override;
    void raceEnded(const GameContext& game, RaceEndKind ending) override;
    void gameEnded(const GameContext& game) override;

private:
    // Runs `replayed` while the recording lasts; once it runs out, the live
    // side takes over and `recorded` runs instead.
    template <typename Replayed, typename Recorded>
    auto eitherSide(Replayed replayed, Recorded recorded);
    void goLive();

    FrontEnd& liveFrontEnd_;
    ReplayFrontEnd replay_;
    SeedingFrontEnd recording_;
    const ScreenBuffer* screen_ = nullptr;
    bool live_ = false;
};

}  // namespace dravenix::journal
