// The game in a browser tab: the page starts the module with the arguments
// of the native game (--seed, --record, --replay, --speed, --calm), its files in the
// module's in-memory file system, and is told when the game has ended.

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program/command_line.h"
#include "program/game_session.h"
#include "web/key_names.h"
#include "web/screen_keys.h"
#include "web/web_front_end.h"

// The page offers another game, and the recording of this one.
EM_JS(void, tellThePageTheGameEnded, (int status), {
    if (Module.gameEnded) Module.gameEnded(status);
});

namespace {

// The page's keys reach the game through these exported functions, which
// need the one front end of this module instance.
dravenix::WebFrontEnd* frontEndOfThePage = nullptr;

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
        {
            dravenix::GameSession session;
            std::string problem;
            if (!session.prepare(line, problem)) {
                complain(problem);
                status = 1;
            } else {
                std::string note;
                status = session.play(frontEnd, note);
                if (!note.empty()) complain(note);
            }
            // The session closes the recording here, before the page reads it.
        }
        frontEnd.paintNow();
    }
    tellThePageTheGameEnded(status);
    return status;
}
