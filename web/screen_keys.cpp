/*
 * Searches each screen row for known prompt texts and combines the key groups of those found,
 * keeping no state between calls.
 */
#include "web/screen_keys.h"

#include <array>
#include <string>
#include <string_view>

namespace dravenix {

namespace {

struct Prompt {
    std::string_view text;  // as the screen shows it, anywhere on a row
    ScreenKeys keys;
};

// Matching is exact, case and spaces included, so a prompt reworded on the screen must change here
// too.
constexpr std::array<Prompt, 6> kPrompts{{
    {"Press any key", ScreenKeys::AnyKey},
    {"(0) BEGIN RACE!", ScreenKeys::CarSelection},
    {"ENTER COMMAND >", ScreenKeys::Command},
    {"Press Spacebar", ScreenKeys::Space},
    {"Press Backspace to Continue", ScreenKeys::Backspace},
    {"try this track again? (y/n)", ScreenKeys::YesNo},
}};

}  // namespace

ScreenKeys keysTheScreenTakes(const ScreenBuffer& screen) {
    ScreenKeys keys = ScreenKeys::None;
    for (int row = 1; row <= kScreenRows; ++row) {
        const std::string text = screen.rowText(row);
        // No stop at the first match, so groups add up: Command (4) and Space (8) give 12.
        for (const Prompt& prompt : kPrompts)
            if (text.find(prompt.text) != std::string::npos) keys = keys | prompt.keys;
    }
    return keys;
}

}  // namespace dravenix
