#pragma once
// Turns SDL's keyboard events into the game's keys, by the characters the
// keys type (so any keyboard layout types its own letters):
//
// - A key that types one character gives that character as typed (letters
//   keep their case); its text event replaces the key press it follows.
// - Escape is 27 and Backspace 8 at once; Enter (either one) is 13, as a
//   terminal sends it.
// - The numeric keypad's digit keys give their digits whether Num Lock is on
//   or not: the keypad is the steering wheel.
// - Every other key that types nothing (arrows, function keys) is one key
//   the game ignores, a text longer than one character. So is every key
//   typed with Alt, Ctrl or the Super key held, whatever it types.
// - Modifier keys alone (Shift, Ctrl, Alt, Caps Lock, Num Lock...) give
//   nothing, as they send nothing from a terminal.
// - Alt+Enter and F11 give no key: they ask for full screen on or off, once
//   a press (the key's repeats while it is held ask nothing).
// Nothing here needs a display: tests feed it events they build.

#include <deque>
#include <string>
#include <string_view>

#include <SDL.h>

namespace dravenix {

class KeyTranslator {
public:
    enum class Request { None, ToggleFullScreen };

    // Takes one event (anything but key presses and text is left alone).
    Request take(const SDL_Event& event);
    // The next key in the order typed, or "" when there is none.
    std::string next();
    bool hasKey() const { return !keys_.empty(); }
    // Forgets the keys not taken yet.
    void clear();

private:
    void keyDown(const SDL_Keysym& key);
    void text(std::string_view typed);

    // What the text event that may follow the last key press does.
    enum class AfterPress { Nothing, Replaces, IsDropped };
    std::deque<std::string> keys_;
    AfterPress afterPress_ = AfterPress::Nothing;
};

// The text of the ignored key a press of this scancode gives.
std::string ignoredKeyText(SDL_Scancode scancode);

}  // namespace dravenix
