#pragma once
// The front end that seeds the game and, when asked, records it: it wraps
// any other and takes the game's inputs into its own hands. The random
// numbers come from its own generator (seeded with a given seed, or from the
// time of day), the clock is handed over in whole milliseconds, and, given a
// journal writer, each seed, key and clock reading, and each checkpoint of
// the game it observes, is written to the journal. Keys, the clock and the
// screen go to and come from the wrapped front end. A game played with
// --seed alone runs through it with no writer.

#include <cstdint>
#include <optional>
#include <string>

#include "console/front_end.h"
#include "console/random_source.h"
#include "journal/journal_writer.h"
#include "state/game_observer.h"

namespace dravenix::journal {

class SeedingFrontEnd : public FrontEnd, public GameObserver {
public:
    // Both `inner` and `journal` (null: nothing is written) must outlive it.
    SeedingFrontEnd(FrontEnd& inner, std::optional<std::uint32_t> seed, JournalWriter* journal);

    // Goes on from a game replayed to `seconds` (a continued recording): the
    // clock goes on from there, and the random numbers come from `random`,
    // as the replay left them.
    void resume(double seconds, const GameRandom& random);

    void show(const ScreenBuffer& screen) override { inner_.show(screen); }
    // Keys longer than a journal holds are cut to that length, for the game
    // as for the journal; the game treats every key of two or more bytes the
    // same, so this changes nothing it does.
    std::string pollKey() override;
    void seedRandom() override;
    double randomUnit() override { return random_.rules(); }
    double decorationUnit() override { return random_.decoration(); }
    bool blinkMayChange() override { return inner_.blinkMayChange(); }
    // The wrapped front end's reading in whole milliseconds, held within the
    // range a journal holds and never below the previous one.
    double clockSeconds() override;
    void idle(double seconds) override { inner_.idle(seconds); }

    void commandPrompt(const GameContext& game) override;
    void raceEnded(const GameContext& game, RaceEndKind ending) override;
    void gameEnded(const GameContext& game) override;

private:
    double now();

    FrontEnd& inner_;
    std::optional<std::uint32_t> seed_;
    JournalWriter* journal_;
    GameRandom random_;
    double offset_ = 0.0;
    double last_ = 0.0;
};

}  // namespace dravenix::journal
