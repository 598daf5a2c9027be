#pragma once
// A front end that wraps any other and takes the game's inputs into its own
// hands: the random numbers come from its own generator (seeded with a given
// seed, or from the time of day), and each seed, key and clock reading can be
// written to a journal. Keys, the clock and the screen go to and come from
// the wrapped front end.

#include <cstdint>
#include <optional>
#include <string>

#include "console/front_end.h"
#include "console/random_source.h"
#include "journal/journal_writer.h"

namespace dravenix::journal {

class RecordingFrontEnd : public FrontEnd {
public:
    // Both `inner` and `journal` (null: nothing is written) must outlive it.
    RecordingFrontEnd(FrontEnd& inner, std::optional<std::uint32_t> seed, JournalWriter* journal);

    // The game has ended: the journal gets its end record.
    void finish();

    void show(const ScreenBuffer& screen) override { inner_.show(screen); }
    // Keys longer than a journal holds are cut to that length, for the game
    // as for the journal; the game treats every key of two or more bytes the
    // same, so this changes nothing it does.
    std::string pollKey() override;
    void seedRandom() override;
    double randomUnit() override { return random_.rules(); }
    double decorationUnit() override { return random_.decoration(); }
    bool blinkMayChange() override { return inner_.blinkMayChange(); }
    // The wrapped front end's reading, held within the range a journal holds
    // and never below the previous one.
    double clockSeconds() override;
    void idle(double seconds) override { inner_.idle(seconds); }

private:
    double stampNow();

    FrontEnd& inner_;
    std::optional<std::uint32_t> seed_;
    JournalWriter* journal_;
    GameRandom random_;
    double lastClock_ = 0.0;
    double lastStamp_ = 0.0;
};

}  // namespace dravenix::journal
