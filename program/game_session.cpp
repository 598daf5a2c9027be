#include "program/game_session.h"

#include <unistd.h>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "journal/game_version.h"
#include "journal/journal_file.h"
#include "journal/recording_front_end.h"
#include "journal/replay_check.h"
#include "journal/replay_front_end.h"

namespace dravenix {

void runGame(FrontEnd& frontEnd) {
    Console console(frontEnd);
    GameContext game(console, gameCatalogue());
    runProgram(game);
    console.showNow();
}

bool GameSession::prepare(const CommandLine& line, std::string& problem) {
    seed_ = line.seed;
    speed_ = line.speed;
    journal::Problem why;
    if (!line.replayFile.empty()) {
        replayFile_ = line.replayFile;
        journal_ = journal::readJournalFile(replayFile_, journal::gameVersion(), why);
        if (journal_) {
            const journal::Rehearsal rehearsal = journal::rehearseReplay(*journal_, runGame);
            if (rehearsal.problem) {
                why = *rehearsal.problem;
                journal_.reset();
            }
        }
        if (!journal_) problem = journal::describeProblem(replayFile_, why);
        return journal_.has_value();
    }
    if (!line.recordFile.empty()) {
        std::FILE* file = journal::createRecordingFile(line.recordFile, line.force, why);
        if (file == nullptr) {
            problem = journal::describeProblem(line.recordFile, why);
            return false;
        }
        recordFile_ = line.recordFile;
        writer_ = std::make_unique<journal::JournalWriter>(file, journal::gameVersion());
    }
    return true;
}

void GameSession::abandon() {
    if (!writer_) return;
    writer_.reset();
    ::unlink(recordFile_.c_str());
}

int GameSession::play(FrontEnd& frontEnd, std::string& note) {
    if (journal_) return replay(frontEnd, note);
    if (!seed_ && !writer_) {
        runGame(frontEnd);
        return 0;
    }
    journal::RecordingFrontEnd recording(frontEnd, seed_, writer_.get());
    runGame(recording);
    recording.finish();
    if (writer_ && !writer_->failure().empty()) {
        note = journal::describeProblem(recordFile_, {0, "the recording could not be written: " + writer_->failure()});
        return 1;
    }
    return 0;
}

int GameSession::replay(FrontEnd& frontEnd, std::string& note) {
    journal::ReplayFrontEnd replay(*journal_, &frontEnd, speed_);
    try {
        runGame(replay);
        replay.finish();
    } catch (const journal::ReplayStopped&) {
        return 0;
    } catch (const journal::ReplayRanOut& ranOut) {
        note = journal::describeProblem(replayFile_, {ranOut.line, "the recording ends here, before the game did"});
        return 0;
    } catch (const journal::ReplayMismatch& mismatch) {
        // The rehearsal already played it through; only a game that changed
        // since then could get here.
        note = journal::describeProblem(replayFile_, {mismatch.line, mismatch.what()});
        return 1;
    }
    return 0;
}

}  // namespace dravenix
