/*
 * Carries one game from checked arguments to an exit status. prepare() opens, reads and rehearses
 * the files and leaves the outcome in journal_, file_ and the file names; play() chooses its path
 * from those, so prepare() must have returned true first. Each path except the plain one wraps the
 * caller's front end in a journal one, which also serves as observer when a recording or replay is
 * involved, and runs it through runWatched() into runGame(). Endings that are not the game's own
 * arrive as exceptions, which become a note and a status.
 */
#include "program/game_session.h"

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "journal/continuing_front_end.h"
#include "journal/game_version.h"
#include "journal/replay_check.h"
#include "journal/replay_front_end.h"
#include "journal/seeding_front_end.h"

namespace dravenix {

void runGame(FrontEnd& frontEnd, GameObserver* observer) {
    Console console(frontEnd);
    GameContext game(console, gameCatalogue());
    // Set before runProgram(), so the observer hears the game from its first checkpoint; null
    // means nobody is told.
    game.observer = observer;
    runProgram(game);
    console.showNow();
}

namespace {

// Fits runGame() to the callback rehearseReplay() takes. It goes round runWatched(), so a
// rehearsal never reaches watcher_.
void playUnseen(FrontEnd& frontEnd, GameObserver& observer) { runGame(frontEnd, &observer); }

// Two observers told in turn: the first may stop the game before the second hears.
class ObserverPair : public GameObserver {
public:
    // Holds references only, so both observers must outlive the pair. If the first throws, the
    // second is not told of that moment.
    ObserverPair(GameObserver& first, GameObserver& second) : first_(first), second_(second) {}
    void commandPrompt(const GameContext& game) override {
        first_.commandPrompt(game);
        second_.commandPrompt(game);
    }
    void raceEnded(const GameContext& game, RaceEndKind ending) override {
        first_.raceEnded(game, ending);
        second_.raceEnded(game, ending);
    }
    void gameEnded(const GameContext& game) override {
        first_.gameEnded(game);
        second_.gameEnded(game);
    }

private:
    GameObserver& first_;
    GameObserver& second_;
};

}  // namespace

bool GameSession::prepare(const CommandLine& line, std::string& problem) {
    seed_ = line.seed;
    speed_ = line.speed;
    journal::Problem why;
    // Empty when neither a replay nor a continued game was asked for; the code then falls through
    // to the recording file.
    const std::string& readFile = !line.replayFile.empty() ? line.replayFile : line.continueFile;
    if (!readFile.empty()) {
        if (!line.continueFile.empty()) {
            // Locked before it is read, so no other game changes it meanwhile.
            file_ = journal::RecordingFile::continuing(readFile, why);
            if (!file_) {
                problem = journal::describeProblem(readFile, why);
                return false;
            }
        }
        journal_ = journal::readJournalFile(readFile, journal::gameVersion(), why);
        // The checks from here on share one way to refuse: fill `why` and reset journal_. The test
        // of journal_ further down then reports whichever came first, and later checks are
        // skipped.
        if (journal_ && !line.continueFile.empty()) {
            if (journal_->complete()) {
                why = {0, "that game is over; replay it with --replay"};
                journal_.reset();
            } else if (journal_->resaved()) {
                why = {0, "re-saved by an editor (a byte-order mark or Windows line ends); it replays, but only a "
                          "file as the game wrote it goes on"};
                journal_.reset();
            }
        }
        if (journal_) {
            // Plays the whole journal with no screen, so a recording that does not match this game
            // is refused here and not halfway through play.
            const journal::Rehearsal rehearsal = journal::rehearseReplay(*journal_, playUnseen);
            if (rehearsal.problem) {
                why = *rehearsal.problem;
                journal_.reset();
            }
        }
        if (!journal_) {
            // Gives up the file held for continuing; for a plain replay it is already null.
            file_.reset();
            problem = journal::describeProblem(readFile, why);
            return false;
        }
        (line.replayFile.empty() ? continueFile_ : replayFile_) = readFile;
        // Returning here leaves recordFile_ empty, and the messages below rely on that to name
        // continueFile_ instead.
        return true;
    }
    if (!line.recordFile.empty()) {
        file_ = journal::RecordingFile::create(line.recordFile, line.force, why);
        if (!file_) {
            problem = journal::describeProblem(line.recordFile, why);
            return false;
        }
        recordFile_ = line.recordFile;
    }
    return true;
}

void GameSession::abandon() {
    // The writer goes first because it was given a raw pointer to file_.
    writer_.reset();
    file_.reset();
}

std::string GameSession::title(bool paused) const {
    if (replayFile_.empty()) return {};
    return "Dravenix - replay of " + replayFile_ + (paused ? " (paused)" : "");
}

// Needs file_ to be set: play() tests it, and continueGame() relies on prepare() having filled it.
// On failure no writer is made and the caller returns 1 before the game starts.
bool GameSession::startWriting(std::string& note) {
    journal::Problem why;
    const int fd = file_->begin(why);
    if (fd < 0) {
        note = journal::describeProblem(recordFile_.empty() ? continueFile_ : recordFile_, why);
        return false;
    }
    if (continueFile_.empty()) {
        writer_ = std::make_unique<journal::JournalWriter>(fd, journal::gameVersion(), file_.get());
    } else {
        // The writer picks up from the journal's whole bytes, its last time and its replay steps,
        // so journal_ must still hold what prepare() read.
        writer_ = std::make_unique<journal::JournalWriter>(
            fd,
            journal::JournalWriter::Continuing{journal_->wholeBytes(), journal_->lastMilliseconds(),
                                               journal_->replaySteps()},
            file_.get());
    }
    if (begunHook_) begunHook_();
    return true;
}

int GameSession::recordingStatus(std::string& note) {
    if (!writer_) return 0;
    // Finished before failure() is asked, so that an error in the last writing counts too.
    writer_->finish();
    if (writer_->failure().empty()) return 0;
    const std::string& file = recordFile_.empty() ? continueFile_ : recordFile_;
    // Each promises only what the file holds.
    std::string what;
    if (writer_->lostToAnotherProgram()) {
        what = "the recording stopped: " + writer_->failure() + " while the game went on; the rest of the game "
               "was not recorded";
    } else if (writer_->reachedLimit()) {
        what = "the recording stopped at the longest a recording may be; it holds the game up to there, where "
               "a replay of it ends";
    } else if (!writer_->placed()) {
        what = "the recording could not be written (" + writer_->failure() + "); nothing was recorded, and " +
               (file_->replaces() ? "the file there is as it was" : "no file was made");
    } else {
        what = "the recording could not be written (" + writer_->failure() + "); it holds the game up to its "
               "last whole record, and --continue goes on from there";
    }
    note = journal::describeProblem(file, {0, what});
    return 1;
}

// With only one of the two observers present it is passed on directly, and with neither runGame()
// gets null. With both, the recording or replay comes first, so a mismatch it throws stops the
// game before the watcher speaks of that moment.
void GameSession::runWatched(FrontEnd& frontEnd, GameObserver* observer) {
    if (watcher_ == nullptr || observer == nullptr) {
        runGame(frontEnd, observer != nullptr ? observer : watcher_);
        return;
    }
    ObserverPair both(*observer, *watcher_);
    runGame(frontEnd, &both);
}

int GameSession::play(FrontEnd& frontEnd, std::string& note) {
    // Cleared at the start, so the paths that return early leave no result from an earlier play.
    reachedClosingText_ = false;
    endedEarly_.clear();
    if (!replayFile_.empty()) return replay(frontEnd, note);
    if (!continueFile_.empty()) return continueGame(frontEnd, note);
    if (!seed_ && !file_) {
        runWatched(frontEnd, nullptr);
        reachedClosingText_ = true;
        return 0;
    }
    if (file_ && !startWriting(note)) return 1;
    // Seeded, and recorded when a file was asked for.
    journal::SeedingFrontEnd seeded(frontEnd, seed_, writer_.get());
    // The seeding front end observes only when there is a writer; a game that is merely seeded
    // tells the watcher alone.
    runWatched(seeded, writer_ ? &seeded : nullptr);
    // Set before the recording is judged: a game played to its end counts as such even when its
    // recording failed and the status is 1.
    reachedClosingText_ = true;
    return recordingStatus(note);
}

int GameSession::continueGame(FrontEnd& frontEnd, std::string& note) {
    if (!startWriting(note)) return 1;
    journal::ContinuingFrontEnd continuing(*journal_, frontEnd, *writer_);
    try {
        runWatched(continuing, &continuing);
    } catch (const journal::ReplayMismatch& mismatch) {
        // The rehearsal played it through; only a game changed since then
        // could get here.
        note = journal::describeProblem(continueFile_, {mismatch.line, mismatch.what()});
        return 1;
    }
    reachedClosingText_ = true;
    const int status = recordingStatus(note);
    if (note.empty() && journal_->cutInsideLine()) {
        note = journal::describeProblem(continueFile_, {journal_->lines() + 1, "its last line was cut off inside; the "
                                                                               "game went on from the line before"});
    }
    return status;
}

int GameSession::replay(FrontEnd& frontEnd, std::string& note) {
    journal::ReplayFrontEnd replay(*journal_, &frontEnd, speed_);
    if (pauseHook_) replay.setPauseHook(pauseHook_);
    try {
        runWatched(replay, &replay);
        // Inside the try, so anything finish() throws is sorted by the same handlers as the game
        // itself.
        replay.finish();
    } catch (const journal::ReplayStopped&) {
        // A replay stopped this way is no failure: status 0, no note, and reachedClosingText_
        // stays false.
        return 0;
    } catch (const journal::ReplayRanOut& ranOut) {
        endedEarly_ = "the recording ends here";
        // Running out of recording still gives status 0, unlike the mismatch below, which gives 1;
        // both leave a note and a few words for the title.
        note = journal::describeProblem(replayFile_, {ranOut.line, journal_->cutInsideLine()
                                                                       ? "the recording ends here (its last line "
                                                                         "was cut off), before the game did"
                                                                       : "the recording ends here, before the game did"});
        return 0;
    } catch (const journal::ReplayMismatch& mismatch) {
        // The rehearsal already played it through; only a game that changed
        // since then could get here.
        note = journal::describeProblem(replayFile_, {mismatch.line, mismatch.what()});
        endedEarly_ = "stopped: the game differs from the recording";
        return 1;
    }
    reachedClosingText_ = true;
    return 0;
}

}  // namespace dravenix
