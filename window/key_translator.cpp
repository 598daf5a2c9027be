#include "window/key_translator.h"

#include <algorithm>

#include "console/console.h"

namespace dravenix {
namespace {

constexpr char kEnterKey = 13;
// Keys typed with these held are the desktop's or nobody's, never the game's.
constexpr Uint16 kCommandModifiers = KMOD_ALT | KMOD_CTRL | KMOD_GUI;

bool isModifier(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI:
        case SDL_SCANCODE_MODE:
        case SDL_SCANCODE_CAPSLOCK:
        case SDL_SCANCODE_NUMLOCKCLEAR:
        case SDL_SCANCODE_SCROLLLOCK:
            return true;
        default:
            return false;
    }
}

// The keypad's digit, whatever Num Lock says; 0 for any other key.
char keypadDigit(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return static_cast<char>('1' + (scancode - SDL_SCANCODE_KP_1));
    if (scancode == SDL_SCANCODE_KP_0) return '0';
    return 0;
}

// The length of the UTF-8 character that begins with `lead` (1 for a stray
// continuation byte, so that nothing is lost or read past).
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string ignoredKeyText(SDL_Scancode scancode) { return "<key " + std::to_string(static_cast<int>(scancode)) + ">"; }

KeyTranslator::Request KeyTranslator::take(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        const SDL_Keysym& key = event.key.keysym;
        const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
        if (key.scancode == SDL_SCANCODE_F11 || (enter && (key.mod & KMOD_ALT) != 0)) {
            afterPress_ = AfterPress::IsDropped;
            // Held down, the key would flip the screen many times a second.
            return event.key.repeat != 0 ? Request::None : Request::ToggleFullScreen;
        }
        keyDown(key);
    } else if (event.type == SDL_TEXTINPUT) {
        text(event.text.text);
    }
    return Request::None;
}

void KeyTranslator::keyDown(const SDL_Keysym& key) {
    // A modifier types nothing and leaves a waiting press as it was.
    if (isModifier(key.scancode)) return;
    afterPress_ = AfterPress::IsDropped;
    // Alt+Escape must not quit, nor Alt+a type "a": the key and its text are
    // one ignored key.
    if ((key.mod & kCommandModifiers) != 0) {
        keys_.push_back(ignoredKeyText(key.scancode));
        return;
    }
    if (const char digit = keypadDigit(key.scancode)) {
        keys_.emplace_back(1, digit);
        return;
    }
    switch (key.scancode) {
        case SDL_SCANCODE_ESCAPE:
            keys_.emplace_back(1, kEscapeKey);
            return;
        case SDL_SCANCODE_BACKSPACE:
            keys_.emplace_back(1, kBackspaceKey);
            return;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            keys_.emplace_back(1, kEnterKey);
            return;
        default:
            break;
    }
    // Until its text arrives (if ever: arrows and Ctrl+letter type none) the
    // press stands as an ignored key.
    keys_.push_back(ignoredKeyText(key.scancode));
    afterPress_ = AfterPress::Replaces;
}

void KeyTranslator::text(std::string_view typed) {
    const AfterPress after = afterPress_;
    afterPress_ = AfterPress::Nothing;
    if (after == AfterPress::IsDropped || typed.empty()) return;
    // Each character is a key of its own, as a terminal would send it; the
    // first takes the place of the press that typed it.
    // (A press already handed out or forgotten is not there to replace.)
    bool replace = after == AfterPress::Replaces && !keys_.empty();
    for (std::size_t at = 0; at < typed.size();) {
        const std::size_t length = std::min(utf8Length(static_cast<unsigned char>(typed[at])), typed.size() - at);
        std::string character(typed.substr(at, length));
        if (replace)
            keys_.back() = std::move(character);
        else
            keys_.push_back(std::move(character));
        replace = false;
        at += length;
    }
}

std::string KeyTranslator::next() {
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    // A press handed out already cannot be replaced by its text any more;
    // the text must not come as a second key either.
    if (keys_.empty() && afterPress_ == AfterPress::Replaces) afterPress_ = AfterPress::IsDropped;
    return key;
}

void KeyTranslator::clear() {
    keys_.clear();
    if (afterPress_ == AfterPress::Replaces) afterPress_ = AfterPress::IsDropped;
}

}  // namespace dravenix
