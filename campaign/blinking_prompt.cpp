#include "campaign/blinking_prompt.h"

#include "console/text_helpers.h"

namespace dravenix {

void blinkPromptUntilAnyKey(Console& console, std::string_view prompt) {
    for (;;) {
        console.setColour(decorationInt(console, 1, 15), 0);
        console.moveCursor(25, 1);
        printCentred(console, prompt);
        if (!console.pollKey().empty()) return;
    }
}

}  // namespace dravenix
