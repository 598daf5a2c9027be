// The blinking prompts with a calm front end: the colour is drawn at every
// poll whether or not it shows, so a calm game draws the very same random
// numbers as a flickering one; only the colours shown change less often.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "campaign/blinking_prompt.h"
#include "campaign/race_outcome.h"
#include "console/memory_console.h"

namespace dravenix {
namespace {

struct Prompt {
    const char* name;
    std::function<void(Console&)> run;
    int row;
    std::string lastKey;
};

const std::vector<Prompt>& prompts() {
    static const std::vector<Prompt> all{
        {"any key", [](Console& console) { blinkPromptUntilAnyKey(console, "Press any key to begin"); }, 25, "x"},
        {"Backspace", [](Console& console) { waitForBackspace(console); }, 24, "\x08"},
    };
    return all;
}

// Draws at both ends of the range and between, every one differing from the
// one before it.
const std::vector<int> kDrawn{15, 1, 8, 15, 2, 1};

struct PromptRun {
    std::vector<int> colours;  // the prompt's colour at each poll
    long decorationDraws = 0;
};

PromptRun runPrompt(const Prompt& prompt, const std::vector<bool>& gate) {
    MemoryConsole console;
    std::vector<double> units;
    for (int colour : kDrawn) units.push_back(MemoryConsole::unitFor(colour, 1, 15));
    console.scriptDecoration(units);
    std::size_t asked = 0;
    if (!gate.empty()) console.setBlinkGate([&] { return gate.at(asked++); });
    PromptRun run;
    console.setKeySource([&] {
        const std::string text = console.rowText(prompt.row);
        const std::size_t start = text.find("Press");
        EXPECT_NE(start, std::string::npos) << text;
        run.colours.push_back(start == std::string::npos ? -1 : console.screen().cell(prompt.row, static_cast<int>(start) + 1).foreground);
        return run.colours.size() == kDrawn.size() ? prompt.lastKey : std::string();
    });
    prompt.run(console);
    run.decorationDraws = console.decorationDraws();
    EXPECT_EQ(asked, gate.empty() ? 0 : kDrawn.size() - 1) << "asked at every poll but the first";
    return run;
}

TEST(BlinkingPrompt, ACalmFrontEndHoldsTheColourYetEveryPollDrawsOne) {
    struct Case {
        const char* name;
        std::vector<bool> gate;  // the front end's answers, from the second poll on
        std::vector<int> shown;
    };
    const std::vector<Case> cases{
        {"flicker (no gate)", {}, kDrawn},
        {"always yes", {true, true, true, true, true}, kDrawn},
        {"calm", {false, true, false, false, true}, {15, 15, 8, 8, 8, 1}},
        {"never", {false, false, false, false, false}, {15, 15, 15, 15, 15, 15}},
    };
    for (const Prompt& prompt : prompts()) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(prompt.name) + ", " + test.name);
            const PromptRun run = runPrompt(prompt, test.gate);
            EXPECT_EQ(run.colours, test.shown);
            EXPECT_EQ(run.decorationDraws, static_cast<long>(kDrawn.size()));
        }
    }
}

}  // namespace
}  // namespace dravenix
