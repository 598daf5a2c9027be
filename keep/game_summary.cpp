/*
 * Plays a recording through the game with a front end that takes down score, track and car at each
 * checkpoint, and hands back the last values noted. summariseFile reads and checks the file, then
 * passes it to summarise, which runs the game against an Inspector and turns the way the replay
 * stops into an answer: complete, cut off, or refused. The seed and the playing time are taken
 * from the journal once the replay has got through.
 */
#include "keep/game_summary.h"

#include <algorithm>

#include "journal/game_version.h"
#include "journal/journal_file.h"
#include "journal/replay_front_end.h"
#include "state/game_context.h"

namespace dravenix::keep {

namespace {

// A replay that checks every checkpoint as a replay does, and notes what
// the game's state says at each.
class Inspector : public journal::ReplayFrontEnd {
public:
    explicit Inspector(const journal::Journal& journal) : ReplayFrontEnd(journal, nullptr, 0.0) {}

    void commandPrompt(const GameContext& game) override {
        // The base class's check comes first: if it throws, nothing of this checkpoint is counted
        // or noted.
        ReplayFrontEnd::commandPrompt(game);
        // A shot leaves the prompt up for the move: the turn counts once.
        if (game.race.canFire > 0) ++summary.turns;
        note(game);
    }
    void raceEnded(const GameContext& game, RaceEndKind ending) override {
        ReplayFrontEnd::raceEnded(game, ending);
        lastEnding_ = ending;
        // Taken after the base call, so it is the line reached once the race's end has been
        // handled; gameEnded compares its own line with it.
        raceEndLine_ = line();
        note(game);
    }
    void gameEnded(const GameContext& game) override {
        // Straight after a race's end, with no key read between, the game
        // ended by that race; else at car selection, by Escape.
        const bool byRace = raceEndLine_ > 0 && line() == raceEndLine_;
        ReplayFrontEnd::gameEnded(game);
        // Tested before the race endings, since it holds whatever lastEnding_ says. With 14
        // tracks, a currentTrack of 15 gives Won, while note clamps the track stored to 14.
        if (game.campaign.currentTrack > kTrackCount) {
            summary.ending = GameEnding::Won;
        } else if (byRace && lastEnding_ == RaceEndKind::Wasted) {
            summary.ending = GameEnding::Wasted;
        } else if (byRace && lastEnding_ == RaceEndKind::Survived) {
            summary.ending = GameEnding::ShortOfPoints;
        } else {
            summary.ending = GameEnding::Quit;
        }
        note(game);
    }

    GameSummary summary;

private:
    void note(const GameContext& game) {
        summary.score = game.campaign.score;
        summary.track = std::clamp(game.campaign.currentTrack, 1, kTrackCount);
        summary.car = game.campaign.selectedCar;
    }

    RaceEndKind lastEnding_ = RaceEndKind::Quit;
    // Stays 0 until a race has ended, which is why gameEnded asks for more than 0 before it trusts
    // lastEnding_.
    int raceEndLine_ = 0;
};

// Parses the first record alone. The result is 0 when that line has no line break, does not parse
// or is of another kind, so 0 does not tell a missing seed from a seed of 0.
std::uint32_t seedOf(const journal::Journal& journal) {
    const std::string_view text = journal.text();
    const std::size_t start = journal.firstRecord();
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return 0;
    std::string problem;
    const auto record = journal::parseRecord(text.substr(start, end - start), problem);
    return record && record->kind == journal::RecordKind::Seed ? record->seed : 0;
}

}  // namespace

const char* endingWord(GameEnding ending) {
    switch (ending) {
        case GameEnding::Won: return "won";
        case GameEnding::Wasted: return "wasted";
        case GameEnding::ShortOfPoints: return "short";
        case GameEnding::Quit: return "quit";
    }
    return "quit";
}

const char* endingWords(GameEnding ending) {
    switch (ending) {
        case GameEnding::Won: return "won the last track";
        case GameEnding::Wasted: return "wasted";
        case GameEnding::ShortOfPoints: return "not enough points";
        case GameEnding::Quit: return "quit with Escape";
    }
    return "quit with Escape";
}

std::optional<GameSummary> summarise(const journal::Journal& journal, const journal::PlayGame& playGame,
                                     journal::Problem& problem) {
    Inspector inspector(journal);
    try {
        playGame(inspector, inspector);
        inspector.finish();
        // Reached only when both the game and finish() return without throwing.
        inspector.summary.complete = true;
    } catch (const journal::ReplayRanOut&) {
        // A recording cut off is still a result: the values noted so far stay, and the ending
        // keeps its default.
        inspector.summary.complete = false;
    } catch (const journal::ReplayMismatch& mismatch) {
        problem = journal::Problem{mismatch.line, std::string(mismatch.what()) + "; not a recording of this game"};
        return std::nullopt;
    }
    inspector.summary.seed = seedOf(journal);
    inspector.summary.playMilliseconds = journal.lastMilliseconds();
    return inspector.summary;
}

std::optional<GameSummary> summariseFile(const std::string& path, const journal::PlayGame& playGame,
                                         journal::Problem& problem) {
    const auto journal = journal::readJournalFile(path, journal::gameVersion(), problem);
    if (!journal) return std::nullopt;
    return summarise(*journal, playGame, problem);
}

}  // namespace dravenix::keep
