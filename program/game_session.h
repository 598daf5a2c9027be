#pragma once
// Plays the game on a front end as the command line asks: plainly,
// from a given seed, recorded to a file, or replayed from one. All that can
// be refused (a recording file that exists, a replay file that does not
// check) is refused by prepare(), before any front end opens.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "program/command_line.h"
#include "console/front_end.h"
#include "journal/journal.h"
#include "journal/journal_writer.h"

namespace dravenix {

class GameSession {
public:
    // Reads and checks the replay file (playing it through the whole game,
    // unseen), or creates the recording file. Returns false and fills
    // `problem` with the one line for standard error.
    bool prepare(const CommandLine& line, std::string& problem);
    // The front end did not open: removes the recording file prepare created.
    void abandon();
    // Plays on the front end and returns the exit status. `note`
    // gets a line for standard error, to print once the front end has closed:
    // a recording that could not be written, a replay cut off early.
    int play(FrontEnd& frontEnd, std::string& note);

private:
    int replay(FrontEnd& frontEnd, std::string& note);

    std::optional<std::uint32_t> seed_;
    std::string recordFile_;
    std::unique_ptr<journal::JournalWriter> writer_;
    std::string replayFile_;
    std::optional<journal::Journal> journal_;
    double speed_ = 1.0;
};

// The whole game on the front end: start-up to the closing text, which is
// the screen the front end is shown last.
void runGame(FrontEnd& frontEnd);

}  // namespace dravenix
