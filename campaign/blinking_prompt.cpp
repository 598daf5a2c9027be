#include "campaign/blinking_prompt.h"

#include "console/text_helpers.h"

namespace dravenix {

void blinkPromptUntilAnyKey(Console& console, std::string_view prompt) {
    for (bool first = true;; first = false) {
        // Drawn at every poll, applied only when a blink may show.
        const int colour = decorationInt(console, 1, 15);
        if (first || console.blinkMayChange()) {
            console.setColour(colour, 0);
            console.moveCursor(25, 1);
            printCentred(console, prompt);
        }
        if (!console.pollKey().empty()) return;
    }
}

}  // namespace dravenix
