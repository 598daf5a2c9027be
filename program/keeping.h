#pragma once
// Every live game kept in the data folder: a game without --record is
// recorded there, one with --record FILE or --continue FILE is linked there
// too (a copy at its end where a link cannot be made); --resume and --watch
// find their kept game; after the game, the folder's index takes it in,
// what no longer needs to stay goes, and one line says where the game
// stands, or that it was not kept and why. Keeping never stops a game.

#include <ctime>
#include <string>

#include "program/command_line.h"
#include "program/game_session.h"

namespace dravenix {

class GameKeeping {
public:
    // `folder`: the data folder (empty when none can be found); `wanted`:
    // neither --no-keep nor DRAVENIX_KEEP=0.
    GameKeeping(std::string folder, bool wanted, std::time_t now, long process);

    // Turns --daily into its seed, --resume into --continue of the latest
    // unfinished kept game (`notice` says which) and --watch into --replay
    // of the game at that place. False, with the line for standard error in
    // `problem`, when there is no such game.
    bool resolve(CommandLine& line, std::string& notice, std::string& problem);

    // session.prepare, with the live game kept. False only when the game
    // itself is refused (as without keeping).
    bool prepare(GameSession& session, const CommandLine& line, std::string& problem);

    // Once the front end has closed: the kept game taken into the index.
    // The recording was the data folder's own: a write that failed there is
    // this line's to say, so `note` is emptied and `status` made 0. Returns
    // the line for standard output after the closing text (empty for none);
    // `problems` gets lines for standard error.
    std::string afterGame(const GameSession& session, std::string& note, int& status, std::string& problems);

    // The kept recording's file name in the folder (empty when not kept).
    const std::string& keptName() const { return keptName_; }

private:
    bool makeFolder();
    void linkIn(const std::string& file);
    void copyIn();

    std::string folder_;
    bool wanted_;
    std::time_t now_;
    long process_;
    bool daily_ = false;
    bool live_ = false;
    // The data folder's own recording (no --record, no --continue).
    bool recordedHere_ = false;
    // The player's file, to copy in at the end when no link could be made.
    std::string copyFrom_;
    std::string keptName_;
    std::string notKept_;
};

}  // namespace dravenix
