/*
 * Reprints a centred prompt in a random colour and polls for a key, round and round, until one
 * arrives.
 */
#include "campaign/blinking_prompt.h"

#include "console/text_helpers.h"

namespace dravenix {

void drawBlinkingPrompt(Console& console, int row, std::string_view prompt, bool first) {
    // Drawn at every poll, applied only when a blink may show.
    const int colour = decorationInt(console, 1, 15);
    if (first || console.blinkMayChange()) {
        console.setColour(pcColour(colour), PcColour::Black);
        console.moveCursor(row, 1);
        printCentred(console, prompt);
    }
}

void blinkPromptUntilAnyKey(Console& console, std::string_view prompt) {
    for (bool first = true;; first = false) {
        drawBlinkingPrompt(console, 25, prompt, first);
        // pollKey shows the screen before it reads the keyboard, so the prompt has to be printed
        // first.
        if (!console.pollKey().empty()) return;
    }
}

}  // namespace dravenix
