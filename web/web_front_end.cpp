#include "web/web_front_end.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// The page paints the cells (see PaintedScreen::changes for their form).
EM_JS(void, paintCellsOnPage, (const unsigned char* cells, int count), {
    Module.paintCells(HEAPU8.subarray(cells, cells + count * 4));
});

// Yields to the browser for `milliseconds`, or until the page calls
// Module.wakeGame() because a key came.
EM_ASYNC_JS(void, waitOnPage, (double milliseconds), {
    await new Promise(resolve => {
        const done = () => {
            clearTimeout(timer);
            Module.wakeGame = null;
            resolve();
        };
        const timer = setTimeout(done, milliseconds);
        Module.wakeGame = done;
    });
});

namespace dravenix {

namespace {

// How long the game may run before it lets the browser draw and take input.
constexpr double kLongestRun = 1.0 / 60.0;

}  // namespace

void WebFrontEnd::pushKey(std::string key) {
    if (!key.empty()) keys_.push_back(std::move(key));
}

void WebFrontEnd::paintNow() {
    const std::vector<std::uint8_t>& cells = painted_.changes(shown_);
    if (!cells.empty()) paintCellsOnPage(cells.data(), static_cast<int>(cells.size() / 4));
}

void WebFrontEnd::service() {
    paintNow();
    if (clockSeconds() - lastYield_ >= kLongestRun) {
        waitOnPage(0.0);
        lastYield_ = clockSeconds();
    }
}

std::string WebFrontEnd::nextKey() {
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool WebFrontEnd::waitForInput(double seconds) {
    if (keys_.empty()) waitOnPage(seconds * 1000.0);
    lastYield_ = clockSeconds();
    return false;
}

}  // namespace dravenix
