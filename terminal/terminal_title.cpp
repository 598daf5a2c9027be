#include "terminal/terminal_title.h"

#include "terminal/terminal_bytes.h"

namespace dravenix {

bool terminalTakesTitles(const EnvironmentLookup& environment) {
    const char* term = environment("TERM");
    if (term == nullptr || *term == '\0') return false;
    return startsWithAny(term, {"xterm", "vte", "gnome", "konsole", "kitty", "foot", "rxvt", "alacritty", "tmux",
                                "screen"});
}

std::string titleSequence(std::string_view title) {
    std::string shown;
    for (const char ch : title) {
        const auto byte = static_cast<unsigned char>(ch);
        // Printable ASCII alone: a byte above it could be a control to an
        // eight-bit terminal (0x9B is a CSI).
        shown += byte >= 0x20 && byte < 0x7F ? ch : '?';
    }
    return "\x1b]2;" + shown + "\x07";
}

std::string titleSaveSequence() { return "\x1b[22;0t"; }

std::string titleRestoreSequence() { return "\x1b[23;0t"; }

}  // namespace dravenix
