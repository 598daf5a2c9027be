// The game in a browser tab: the page starts the module with the arguments
// of the native game (--seed, --record, --replay, --speed, --calm, --lines), its
// files in the module's in-memory file system, and is told when the game has
// ended. In the line mode each line goes to the page, which puts it in a live
// region for the player's screen reader.

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "lines/line_front_end.h"
#include "program/command_line.h"
#include "program/game_session.h"
#include "web/key_names.h"
#include "web/screen_keys.h"
#include "web/web_front_end.h"

// The page offers another game, and the recording of this one.
EM_JS(void, tellThePageTheGameEnded, (int status), {
    if (Module.gameEnded) Module.gameEnded(status);
});

// One line of the line mode, UTF-8, for the page's log.
EM_JS(void, tellThePageALine, (const char* line), {
    if (Module.sayLine) Module.sayLine(UTF8ToString(line));
});

namespace {

// The page's line mode, which the player may turn on and off during a game:
// the game plays on this front end, which is the line mode over the page's
// front end while the lines are on, and the page's front end alone while
// they are off (R and D are then the game's keys, as in the full screen).
// A line mode turned on mid-game is a fresh one: it says the screen when the
// game next draws it, which a waiting game does at every poll, so at once.
class PageLines : public dravenix::FrontEnd, public dravenix::GameObserver {
public:
    PageLines(dravenix::FrontEnd& page, bool on) : page_(page), wanted_(on) { follow(); }

    // Takes effect before the next key is read or screen shown.
    void setLines(bool on) { wanted_ = on; }
    void sayNote(const std::string& line) {
        if (lines_) lines_->sayNote(line);
    }

    void show(const dravenix::ScreenBuffer& screen) override {
        follow();
        active().show(screen);
    }
    std::string pollKey() override {
        follow();
        return active().pollKey();
    }
    void idle(double seconds) override { page_.idle(seconds); }
    double clockSeconds() override { return page_.clockSeconds(); }
    void seedRandom() override { page_.seedRandom(); }
    double randomUnit() override { return page_.randomUnit(); }
    double decorationUnit() override { return page_.decorationUnit(); }
    bool blinkMayChange() override { return page_.blinkMayChange(); }

    void commandPrompt(const dravenix::GameContext& game) override {
        game_ = &game;
        if (lines_) lines_->commandPrompt(game);
    }
    void raceEnded(const dravenix::GameContext& game, dravenix::RaceEndKind ending) override {
        game_ = &game;
        if (lines_) lines_->raceEnded(game, ending);
    }
    void gameEnded(const dravenix::GameContext& game) override {
        game_ = nullptr;
        if (lines_) lines_->gameEnded(game);
    }

private:
    // Starts or ends the line mode as the page wants it.
    void follow() {
        if (wanted_ == (lines_ != nullptr)) return;
        if (!wanted_) {
            lines_.reset();
            return;
        }
        lines_ = std::make_unique<dravenix::lines::LineFrontEnd>(
            page_, [](const std::string& line) { tellThePageALine(line.c_str()); });
        // The race it joins, if any: the context lasts the whole game.
        if (game_ != nullptr) lines_->commandPrompt(*game_);
    }
    dravenix::FrontEnd& active() { return lines_ ? static_cast<dravenix::FrontEnd&>(*lines_) : page_; }

    dravenix::FrontEnd& page_;
    bool wanted_;
    std::unique_ptr<dravenix::lines::LineFrontEnd> lines_;
    const dravenix::GameContext* game_ = nullptr;
};

// The page's keys reach the game through these exported functions, which
// need the one front end of this module instance.
dravenix::WebFrontEnd* frontEndOfThePage = nullptr;
PageLines* linesOfThePage = nullptr;

void complain(const std::string& message) {
    std::fprintf(stderr, "%s\n", dravenix::printableMessage(message).c_str());
}

}  // namespace

extern "C" {

// Where the page writes the key and code it hands dravenix_key: two texts
// of up to 63 bytes, at 0 and at 64. (ccall would wait for the game's own
// wait to end before calling.)
EMSCRIPTEN_KEEPALIVE char* dravenix_key_text() {
    static char text[128];
    return text;
}

// A keydown (KeyboardEvent key and code) or a touch pad button: 1 when it
// gives the game a key, so that the page keeps it from the browser.
EMSCRIPTEN_KEEPALIVE int dravenix_key(const char* key, const char* code) {
    if (frontEndOfThePage == nullptr) return 0;
    std::string gameKey = dravenix::gameKeyFor(key, code);
    if (gameKey.empty()) return 0;
    frontEndOfThePage->pushKey(std::move(gameKey));
    return 1;
}

// How many keys the game has not read yet: once none, the page is showing
// what the last one did.
EMSCRIPTEN_KEEPALIVE int dravenix_keys_waiting() {
    return frontEndOfThePage == nullptr ? 0 : frontEndOfThePage->keysWaiting();
}

// The cell at index (row * 80 + column, from 0) of the screen shown last:
// the glyph, then the foreground and the background in four bits each.
EMSCRIPTEN_KEEPALIVE int dravenix_cell(int index) {
    if (frontEndOfThePage == nullptr || index < 0 || index >= dravenix::kScreenRows * dravenix::kScreenColumns)
        return -1;
    const dravenix::Cell& cell = frontEndOfThePage->shownScreen().cell(index / dravenix::kScreenColumns + 1,
                                                                       index % dravenix::kScreenColumns + 1);
    return cell.glyph | (cell.foreground << 8) | (cell.background << 12);
}

// The keys the screen shown last takes (ScreenKeys' flags), for the page's
// pad and help.
EMSCRIPTEN_KEEPALIVE int dravenix_screen_keys() {
    if (frontEndOfThePage == nullptr) return 0;
    return static_cast<int>(dravenix::keysTheScreenTakes(frontEndOfThePage->shownScreen()));
}

// The page's calm setting, changed during a game (1 on, 0 off).
EMSCRIPTEN_KEEPALIVE void dravenix_calm(int calm) {
    if (frontEndOfThePage != nullptr) frontEndOfThePage->setCalm(calm != 0);
}

// The page's line mode, turned on (1) or off (0) during a game.
EMSCRIPTEN_KEEPALIVE void dravenix_lines(int on) {
    if (linesOfThePage != nullptr) linesOfThePage->setLines(on != 0);
}

}  // extern "C"

int main(int argc, char* argv[]) {
    using dravenix::CommandLine;
    const CommandLine line = dravenix::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    int status = 0;
    if (line.action != CommandLine::Action::Play) {
        complain(line.error.empty() ? "dravenix: the page takes no such option" : line.error);
        status = 2;
    } else {
        // Outlives main, so that the page can still read the closing text.
        static dravenix::WebFrontEnd frontEnd;
        frontEnd.setCalm(line.calm);
        frontEndOfThePage = &frontEnd;
        PageLines lines(frontEnd, line.lines);
        linesOfThePage = &lines;
        {
            dravenix::GameSession session;
            std::string problem;
            if (!session.prepare(line, problem)) {
                complain(problem);
                status = 1;
            } else {
                session.setWatcher(&lines);
                if (const std::string title = session.title(); !title.empty()) lines.sayNote(title + ".");
                session.setPauseHook([&lines](bool paused) {
                    lines.sayNote(paused ? "Replay paused: Space goes on, Escape ends it." : "Replay goes on.");
                });
                std::string note;
                status = session.play(lines, note);
                if (!note.empty()) complain(note);
            }
            // The session closes the recording here, before the page reads it.
        }
        linesOfThePage = nullptr;
        frontEnd.paintNow();
    }
    tellThePageTheGameEnded(status);
    return status;
}
