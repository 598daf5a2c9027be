#pragma once
// The screens that are not a race turn, read back as lines of words: which
// screen is showing, and what it says. Everything comes from the screen as
// the game drew it, so the lines say what a sighted player reads there.

#include <string>
#include <vector>

#include "console/screen_buffer.h"

namespace dravenix::lines {

enum class ScreenKind {
    Title,
    CarSelection,
    Tips,
    RacePrompt,    // a race turn's command prompt
    RaceMessages,  // a race pass showing its messages
    RaceOther,     // a race screen between the two (not yet waiting)
    RaceEnd,       // the outcome of a race
    Other,         // the closing text, or anything else
};

ScreenKind screenKind(const ScreenBuffer& screen);
inline bool isRace(ScreenKind kind) {
    return kind == ScreenKind::RacePrompt || kind == ScreenKind::RaceMessages || kind == ScreenKind::RaceOther;
}

// The lines a screen that is not a race says, in reading order; its waiting
// prompt last.
std::vector<std::string> screenLines(const ScreenBuffer& screen, ScreenKind kind);

// The message rows (22 to 25) of a race pass, as drawn, blanks trimmed;
// empty rows left out.
std::vector<std::string> messageRows(const ScreenBuffer& screen);

}  // namespace dravenix::lines
