// SDL's key and text events as the game's keys, fed as SDL sends them for
// each press (a key event, then its text event when the key types one).

#include <gtest/gtest.h>

#include <cstring>

#include "console/console.h"
#include "window/key_translator.h"

namespace dravenix {
namespace {

SDL_Event press(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event release(SDL_Scancode scancode) {
    SDL_Event event = press(scancode);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    return event;
}

SDL_Event typed(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    return event;
}

std::vector<std::string> keysOf(KeyTranslator& keys) {
    std::vector<std::string> out;
    while (keys.hasKey()) out.push_back(keys.next());
    return out;
}

const std::string kEscape(1, kEscapeKey);
const std::string kBackspace(1, kBackspaceKey);

TEST(KeyTranslator, KeysGiveTheCharactersTheGameReads) {
    struct Row {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> keys;
    };
    const std::vector<Row> rows{
        {"a letter", {press(SDL_SCANCODE_A), typed("a"), release(SDL_SCANCODE_A)}, {"a"}},
        {"a capital with Shift held",
         {press(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), press(SDL_SCANCODE_T, KMOD_LSHIFT), typed("T"),
          release(SDL_SCANCODE_T), release(SDL_SCANCODE_LSHIFT)},
         {"T"}},
        // The layout decides: the key in Q's place types "a" on AZERTY.
        {"a layout's own letter", {press(SDL_SCANCODE_Q), typed("a")}, {"a"}},
        {"a top-row digit", {press(SDL_SCANCODE_7), typed("7")}, {"7"}},
        {"the space bar", {press(SDL_SCANCODE_SPACE), typed(" ")}, {" "}},
        {"keypad 7 with Num Lock", {press(SDL_SCANCODE_KP_7, KMOD_NUM), typed("7")}, {"7"}},
        {"keypad 7 without Num Lock", {press(SDL_SCANCODE_KP_7)}, {"7"}},
        {"keypad 0 and 5 without Num Lock", {press(SDL_SCANCODE_KP_0), press(SDL_SCANCODE_KP_5)}, {"0", "5"}},
        {"keypad 3 and 9 with Num Lock",
         {press(SDL_SCANCODE_KP_3, KMOD_NUM), typed("3"), press(SDL_SCANCODE_KP_9, KMOD_NUM), typed("9")},
         {"3", "9"}},
        {"Escape", {press(SDL_SCANCODE_ESCAPE), release(SDL_SCANCODE_ESCAPE)}, {kEscape}},
        {"Backspace", {press(SDL_SCANCODE_BACKSPACE)}, {kBackspace}},
        {"Enter and the keypad's Enter", {press(SDL_SCANCODE_RETURN), press(SDL_SCANCODE_KP_ENTER)}, {"\r", "\r"}},
        {"modifiers alone", {press(SDL_SCANCODE_LSHIFT), press(SDL_SCANCODE_RCTRL), press(SDL_SCANCODE_NUMLOCKCLEAR),
                             press(SDL_SCANCODE_CAPSLOCK), press(SDL_SCANCODE_LALT)}, {}},
        {"a text with no press (an input method)", {typed("\xC3\xA9o")}, {"\xC3\xA9", "o"}},
        {"held down, repeating", {press(SDL_SCANCODE_6), typed("6"), press(SDL_SCANCODE_6), typed("6")}, {"6", "6"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KeyTranslator keys;
        for (const SDL_Event& event : row.events) EXPECT_EQ(keys.take(event), KeyTranslator::Request::None);
        EXPECT_EQ(keysOf(keys), row.keys);
        EXPECT_EQ(keys.next(), "");
    }
}

TEST(KeyTranslator, KeysThatTypeNothingAreOneIgnoredKeyEach) {
    const std::vector<SDL_Event> presses{press(SDL_SCANCODE_UP),  press(SDL_SCANCODE_F5),
                                         press(SDL_SCANCODE_TAB), press(SDL_SCANCODE_C, KMOD_LCTRL),
                                         press(SDL_SCANCODE_KP_PLUS), press(SDL_SCANCODE_DELETE)};
    for (const SDL_Event& event : presses) {
        SCOPED_TRACE(SDL_GetScancodeName(event.key.keysym.scancode));
        KeyTranslator keys;
        keys.take(event);
        const std::vector<std::string> got = keysOf(keys);
        ASSERT_EQ(got.size(), 1u);
        // Longer than one character: no screen takes it for one of its keys.
        EXPECT_GT(got[0].size(), 1u);
        EXPECT_EQ(got[0], ignoredKeyText(event.key.keysym.scancode));
    }
}

TEST(KeyTranslator, KeysStayInOrderAndAreNeverDoubled) {
    KeyTranslator keys;
    for (const SDL_Event& event : {press(SDL_SCANCODE_G), typed("g"), press(SDL_SCANCODE_RIGHT), press(SDL_SCANCODE_KP_4),
                                   press(SDL_SCANCODE_M, KMOD_LSHIFT), typed("M"), press(SDL_SCANCODE_ESCAPE)})
        keys.take(event);
    EXPECT_EQ(keysOf(keys), (std::vector<std::string>{"g", ignoredKeyText(SDL_SCANCODE_RIGHT), "4", "M", kEscape}));

    // A press taken before its text arrived keeps its place; the late text
    // does not become a second key.
    keys.take(press(SDL_SCANCODE_Y));
    EXPECT_EQ(keys.next(), ignoredKeyText(SDL_SCANCODE_Y));
    keys.take(typed("y"));
    EXPECT_FALSE(keys.hasKey());

    // Forgotten keys take their coming text with them.
    keys.take(press(SDL_SCANCODE_N));
    keys.clear();
    keys.take(typed("n"));
    EXPECT_FALSE(keys.hasKey());
}

TEST(KeyTranslator, AltEnterAndF11AskForFullScreenAndTypeNothing) {
    KeyTranslator keys;
    EXPECT_EQ(keys.take(press(SDL_SCANCODE_F11)), KeyTranslator::Request::ToggleFullScreen);
    EXPECT_EQ(keys.take(press(SDL_SCANCODE_RETURN, KMOD_LALT)), KeyTranslator::Request::ToggleFullScreen);
    EXPECT_EQ(keys.take(press(SDL_SCANCODE_KP_ENTER, KMOD_RALT)), KeyTranslator::Request::ToggleFullScreen);
    EXPECT_EQ(keys.take(typed("\r")), KeyTranslator::Request::None);
    EXPECT_FALSE(keys.hasKey());
    // Enter without Alt is a key again.
    EXPECT_EQ(keys.take(press(SDL_SCANCODE_RETURN)), KeyTranslator::Request::None);
    EXPECT_EQ(keysOf(keys), std::vector<std::string>{"\r"});
}

}  // namespace
}  // namespace dravenix
