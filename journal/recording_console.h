#pragma once
// A console that wraps any other and takes the game's inputs into its own
// hands: the random numbers come from its own generator (seeded with a given
// seed, or from the time of day), and each seed, key and clock reading can be
// written to a journal. Keys and the clock come from the wrapped console;
// the game's drawing is mirrored onto it whenever it would show its screen.

#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/random_source.h"
#include "journal/journal_writer.h"
#include "journal/screen_mirror.h"

namespace dravenix::journal {

class RecordingConsole : public Console {
public:
    // Both `inner` and `journal` (null: nothing is written) must outlive it.
    RecordingConsole(Console& inner, std::optional<std::uint32_t> seed, JournalWriter* journal);

    // The game has ended: its last drawing goes onto the wrapped console (the
    // closing text, which that console shows or leaves behind), and the
    // journal gets its end record.
    void finish();

    // Keys longer than a journal holds are cut to that length, for the game
    // as for the journal; the game treats every key of two or more bytes the
    // same, so this changes nothing it does.
    std::string pollKey() override;
    void seedRandom() override;
    double randomUnit() override { return random_.unit(); }
    // The wrapped console's reading, held within the range a journal holds
    // and never below the previous one.
    double clockSeconds() override;
    void idle(double seconds) override;

private:
    double stampNow();

    Console& inner_;
    std::optional<std::uint32_t> seed_;
    JournalWriter* journal_;
    RandomSource random_;
    ScreenMirror mirror_;
    double lastClock_ = 0.0;
    double lastStamp_ = 0.0;
};

// A seed from the time of day, as every real console seeds, for a game not
// given one.
std::uint32_t timeOfDaySeed();

}  // namespace dravenix::journal
