#pragma once
// Plays the game on a front end as the command line asks: plainly, from a
// given seed, recorded to a file, replayed from one, or continued from a
// recording that was cut off. All that can be refused (a recording file that
// exists or is another game's, a replay file that does not check, a game
// that is over) is refused by prepare(), before any front end opens; no file
// changes until play() begins.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/front_end.h"
#include "journal/journal.h"
#include "journal/journal_file.h"
#include "journal/journal_writer.h"
#include "program/command_line.h"
#include "state/game_observer.h"

namespace dravenix {

class GameSession {
public:
    // Reads and checks the replay or continued file (playing it through the
    // whole game, unseen), or makes ready the recording file. Returns false
    // and fills `problem` with the one line for standard error.
    bool prepare(const CommandLine& line, std::string& problem);
    // The front end did not open: every file is left as prepare found it.
    void abandon();
    // Plays on the front end and returns the exit status. `note` gets a line
    // for standard error, to print once the front end has closed: a
    // recording that could not be written, a replay cut off early.
    int play(FrontEnd& frontEnd, std::string& note);

    // After play: the game reached its own end (its closing text is the
    // screen shown last), rather than a replay stopped or cut off.
    bool reachedClosingText() const { return reachedClosingText_; }
    // The title a front end may show while it plays ("Dravenix - replay of
    // FILE", "(paused)" added while paused); empty when there is none to
    // show beyond the game's name.
    std::string title(bool paused = false) const;
    // After play: why a replay ended before the game did, in a few words for
    // a title ("the recording ends here"); empty when it did not.
    const std::string& endedEarly() const { return endedEarly_; }
    // After play: why the recording could not be written, in a few words
    // (empty when it was written whole, or there was none).
    std::string recordingFailure() const { return writer_ ? writer_->failure() : std::string(); }
    // Called while a replay plays, each time the viewer pauses or resumes.
    void setPauseHook(std::function<void(bool)> hook) { pauseHook_ = std::move(hook); }
    // Told of the game's moments too, after the recording or replay (which
    // may stop a game that parts): a front end that says what it sees.
    void setWatcher(GameObserver* watcher) { watcher_ = watcher; }
    // Called once the recording file has taken its place (the game has
    // really begun), before the game's first input.
    void setBegunHook(std::function<void()> hook) { begunHook_ = std::move(hook); }

private:
    int replay(FrontEnd& frontEnd, std::string& note);
    int continueGame(FrontEnd& frontEnd, std::string& note);
    bool startWriting(std::string& note);
    int recordingStatus(std::string& note);
    void runWatched(FrontEnd& frontEnd, GameObserver* observer);

    std::optional<std::uint32_t> seed_;
    std::string recordFile_;
    std::unique_ptr<journal::RecordingFile> file_;
    std::unique_ptr<journal::JournalWriter> writer_;
    std::string replayFile_;
    std::string continueFile_;
    std::optional<journal::Journal> journal_;
    std::function<void(bool)> pauseHook_;
    GameObserver* watcher_ = nullptr;
    std::function<void()> begunHook_;
    double speed_ = 1.0;
    bool reachedClosingText_ = false;
    std::string endedEarly_;
};

// The whole game on the front end: start-up to the closing text, which is
// the screen the front end is shown last. `observer` (may be null) is told
// of the game's checkpoints.
void runGame(FrontEnd& frontEnd, GameObserver* observer);

}  // namespace dravenix
