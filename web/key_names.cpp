/*
 * Tests run from the most specific to the most general and the first match decides, so the
 * bracketed name at the end catches whatever is left.
 */
#include "web/key_names.h"

#include <array>

#include "console/console.h"

namespace dravenix {

namespace {

constexpr char kEnterKey = 13;

constexpr std::array<std::string_view, 10> kModifiers{
    "Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "CapsLock", "NumLock", "ScrollLock", "Fn"};

}  // namespace

std::string gameKeyFor(std::string_view key, std::string_view code) {
    constexpr std::string_view kNumpad = "Numpad";
    // Goes by position, since with Num Lock off `key` may say "Home" while "Numpad7" still gives
    // "7"; the length test rejects "NumpadAdd".
    if (code.size() == kNumpad.size() + 1 && code.starts_with(kNumpad) && code.back() >= '0' && code.back() <= '9')
        return std::string(1, code.back());
    if (key == "Escape" || key == "Esc") return std::string(1, kEscapeKey);
    if (key == "Backspace") return std::string(1, kBackspaceKey);
    if (key == "Enter") return std::string(1, kEnterKey);
    for (const std::string_view modifier : kModifiers)
        if (key == modifier) return {};
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ' && static_cast<unsigned char>(key[0]) < 127)
        return std::string(key);
    // An empty `key` falls back on `code` for its name.
    return "<" + std::string(key.empty() ? code : key) + ">";
}

}  // namespace dravenix
