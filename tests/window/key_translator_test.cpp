// SDL's key and text events as the game's keys, fed as SDL sends them for
// each press (a key event, then its text event when the key types one).

#include <gtest/gtest.h>

#include <cstring>

#include "console/console.h"
#include "window/key_translator.h"

namespace dravenix {
namespace {

// The key code is looked up from the scancode in SDL's current layout. The modifiers travel inside
// the event, so a test has to pass them with each press they apply to; an earlier press of Shift
// does not add them.
SDL_Event press(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = mod;
    return event;
}

// A press that repeats because the key is held down.
SDL_Event held(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Event event = press(scancode, mod);
    event.key.repeat = 1;
    return event;
}

// Carries no modifiers, even for a key whose press had some.
SDL_Event release(SDL_Scancode scancode) {
    SDL_Event event = press(scancode);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    return event;
}

SDL_Event typed(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event starts zeroed and the copy stops one byte short of the array, so the text ends in
    // a null byte whatever its length. A longer text would be cut, perhaps inside a character, so
    // the rows keep theirs short.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    return event;
}

// Empties the translator as it reads, so a second call returns only what came in since the first.
std::vector<std::string> keysOf(KeyTranslator& keys) {
    std::vector<std::string> out;
    while (keys.hasKey()) out.push_back(keys.next());
    return out;
}

// The key constants are single characters; the constructor taking a count and a character turns
// them into strings that compare with what next() returns.
const std::string kEscape(1, kEscapeKey);
const std::string kBackspace(1, kBackspaceKey);

// Each row feeds a fresh translator and drains it after the last event, so the expected list shows
// both that the right keys come out and that releases, modifiers and paired texts add none of
// their own.
TEST(KeyTranslator, KeysGiveTheCharactersTheGameReads) {
    struct Row {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> keys;
    };
    // With Num Lock off the keypad rows have no text event, so the digit must come from the press
    // alone; with it on a text follows, and the two must still make one key. A text with no press
    // is split into characters: the three bytes C3 A9 6F give two keys.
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
        {"held down, repeating", {press(SDL_SCANCODE_6), typed("6"), held(SDL_SCANCODE_6), typed("6")}, {"6", "6"}},
        {"caps lock on", {press(SDL_SCANCODE_A, KMOD_CAPS), typed("A")}, {"A"}},
        {"keypad with num and caps lock on", {press(SDL_SCANCODE_KP_2, KMOD_NUM | KMOD_CAPS), typed("2")}, {"2"}},
        // An input method may send the text after later events.
        {"Shift pressed before the text came", {press(SDL_SCANCODE_A), press(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), typed("a")},
         {"a"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KeyTranslator keys;
        // None of these events may ask for full screen, and that includes both Enter keys, pressed
        // here without Alt.
        for (const SDL_Event& event : row.events) EXPECT_EQ(keys.take(event), KeyTranslator::Request::None);
        EXPECT_EQ(keysOf(keys), row.keys);
        // With nothing queued, next() returns an empty string.
        EXPECT_EQ(keys.next(), "");
    }
}

TEST(KeyTranslator, TextsOfSeveralBytesOrCharactersPairWithTheirPress) {
    struct Row {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> keys;
    };
    // Literals such as "\x80" "a" have to stay split: a hex escape runs on through every hex digit
    // after it, so "\x80a" would be read as one escape. The text with three characters holds 2 + 4
    // + 1 bytes and must come out as three keys in that order.
    const std::vector<Row> rows{
        {"two bytes", {press(SDL_SCANCODE_E), typed("\xC3\xA9")}, {"\xC3\xA9"}},
        {"three bytes", {press(SDL_SCANCODE_E), typed("\xE2\x82\xAC")}, {"\xE2\x82\xAC"}},
        {"four bytes", {press(SDL_SCANCODE_E), typed("\xF0\x9F\x98\x80")}, {"\xF0\x9F\x98\x80"}},
        // An input method may commit several characters for one press: the
        // first takes the press's place, the others follow it.
        {"one press, two characters", {press(SDL_SCANCODE_A), typed("ab")}, {"a", "b"}},
        {"one press, three of every length",
         {press(SDL_SCANCODE_A), typed("\xC3\xA9\xF0\x9F\x98\x80" "7")}, {"\xC3\xA9", "\xF0\x9F\x98\x80", "7"}},
        {"two presses, each with its text",
         {press(SDL_SCANCODE_A), typed("\xE2\x82\xAC"), press(SDL_SCANCODE_B), typed("b")}, {"\xE2\x82\xAC", "b"}},
        // A dead key types nothing; the letter after it types the accent.
        {"a dead key, then its letter",
         {press(SDL_SCANCODE_GRAVE), press(SDL_SCANCODE_E), typed("\xC3\xA8")},
         {ignoredKeyText(SDL_SCANCODE_GRAVE), "\xC3\xA8"}},
        {"a text with no press, then a press", {typed("\xC3\xA9"), press(SDL_SCANCODE_Y), typed("y")}, {"\xC3\xA9", "y"}},
        // Broken text loses no byte and reads none twice.
        {"a stray continuation byte", {press(SDL_SCANCODE_A), typed("\x80" "a")}, {"\x80", "a"}},
        {"a character cut short", {press(SDL_SCANCODE_A), typed("\xE2\x82")}, {"\xE2\x82"}},
        {"an empty text leaves the press", {press(SDL_SCANCODE_A), typed("")}, {ignoredKeyText(SDL_SCANCODE_A)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KeyTranslator keys;
        // The requests are not looked at here; only the queued keys count.
        for (const SDL_Event& event : row.events) keys.take(event);
        EXPECT_EQ(keysOf(keys), row.keys);
    }
}

TEST(KeyTranslator, KeysTypedWithAltCtrlOrSuperAreNeverTheGamesKeys) {
    struct Row {
        const char* name;
        SDL_Scancode scancode;
        Uint16 mod;
        const char* text;  // what the system types for it, if anything
    };
    // Rows with a text stand for a character typed in spite of the modifier; the others get no
    // text event at all. Ctrl+keypad 8 has Num Lock off, the case in which a bare keypad press
    // gives a digit without any text.
    const std::vector<Row> rows{
        {"Alt+Escape", SDL_SCANCODE_ESCAPE, KMOD_LALT, nullptr},
        {"right Alt+Escape", SDL_SCANCODE_ESCAPE, KMOD_RALT, nullptr},
        {"Ctrl+Escape", SDL_SCANCODE_ESCAPE, KMOD_RCTRL, nullptr},
        {"Super+Escape", SDL_SCANCODE_ESCAPE, KMOD_LGUI, nullptr},
        {"Alt+Backspace", SDL_SCANCODE_BACKSPACE, KMOD_LALT, nullptr},
        {"Ctrl+Enter", SDL_SCANCODE_RETURN, KMOD_LCTRL, nullptr},
        {"Alt+a", SDL_SCANCODE_A, KMOD_LALT, "a"},
        {"Alt+Shift+T", SDL_SCANCODE_T, KMOD_LALT | KMOD_LSHIFT, "T"},
        {"Alt+7", SDL_SCANCODE_7, KMOD_LALT, "7"},
        {"Alt+space", SDL_SCANCODE_SPACE, KMOD_LALT, " "},
        {"Ctrl+5", SDL_SCANCODE_5, KMOD_LCTRL, "5"},
        {"Ctrl+Alt+y", SDL_SCANCODE_Y, KMOD_LCTRL | KMOD_LALT, "y"},
        {"Super+g", SDL_SCANCODE_G, KMOD_RGUI, "g"},
        {"Alt+keypad 4", SDL_SCANCODE_KP_4, KMOD_LALT | KMOD_NUM, "4"},
        {"Ctrl+keypad 8", SDL_SCANCODE_KP_8, KMOD_LCTRL, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KeyTranslator keys;
        EXPECT_EQ(keys.take(press(row.scancode, row.mod)), KeyTranslator::Request::None);
        if (row.text != nullptr) keys.take(typed(row.text));
        // One key, not none and not two: the press is reported as ignored, and the text that
        // follows it is swallowed rather than queued as a character.
        EXPECT_EQ(keysOf(keys), std::vector<std::string>{ignoredKeyText(row.scancode)});
        // The modifier let go, the same key is the game's again.
        keys.take(press(row.scancode, KMOD_NONE));
        // The same translator goes on, so a modifier remembered from the first press would spoil
        // this second one.
        if (row.text != nullptr) keys.take(typed(row.text));
        const std::vector<std::string> plain = keysOf(keys);
        ASSERT_EQ(plain.size(), 1u);
        // Checks only that the key now counts; which character it gives is left open here.
        EXPECT_NE(plain[0], ignoredKeyText(row.scancode));
    }
}

TEST(KeyTranslator, KeysThatTypeNothingAreOneIgnoredKeyEach) {
    // No text event follows these presses, not even for Ctrl+C or the keypad's plus, so each one
    // has to become a key without waiting for more.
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
        // The ignored text is worked out from the scancode, so the expected value differs with the
        // row.
        EXPECT_EQ(got[0], ignoredKeyText(event.key.keysym.scancode));
    }
}

TEST(KeyTranslator, KeysStayInOrderAndAreNeverDoubled) {
    KeyTranslator keys;
    // Seven events make five keys: "g" and "M" join the presses before them. The one translator
    // serves the whole test, and each part leaves it empty for the next.
    for (const SDL_Event& event : {press(SDL_SCANCODE_G), typed("g"), press(SDL_SCANCODE_RIGHT), press(SDL_SCANCODE_KP_4),
                                   press(SDL_SCANCODE_M, KMOD_LSHIFT), typed("M"), press(SDL_SCANCODE_ESCAPE)})
        keys.take(event);
    EXPECT_EQ(keysOf(keys), (std::vector<std::string>{"g", ignoredKeyText(SDL_SCANCODE_RIGHT), "4", "M", kEscape}));

    // A press taken before its text arrived keeps its place; the late text
    // does not become a second key.
    keys.take(press(SDL_SCANCODE_Y));
    EXPECT_EQ(keys.next(), ignoredKeyText(SDL_SCANCODE_Y));
    // A text with no press would be a key of its own, as an input method's is, so the translator
    // has to remember that this one's press was already handed out.
    keys.take(typed("y"));
    EXPECT_FALSE(keys.hasKey());

    // A key handed out while a later press waits for its text leaves that
    // press its text.
    keys.take(press(SDL_SCANCODE_UP));
    keys.take(press(SDL_SCANCODE_A));
    // Only the arrow is taken. A stays queued without its text, and the "a" that follows must
    // settle that waiting entry instead of adding a second one.
    EXPECT_EQ(keys.next(), ignoredKeyText(SDL_SCANCODE_UP));
    keys.take(typed("a"));
    EXPECT_EQ(keysOf(keys), std::vector<std::string>{"a"});

    // Forgotten keys take their coming text with them.
    keys.take(press(SDL_SCANCODE_N));
    keys.clear();
    // Forgetting the queue alone would not be enough: this "n" would then pass for a text with no
    // press and be queued.
    keys.take(typed("n"));
    EXPECT_FALSE(keys.hasKey());
    // The swallowing ends with that one text; a new press pairs with its own text as before.
    keys.take(press(SDL_SCANCODE_G));
    keys.take(typed("g"));
    EXPECT_EQ(keysOf(keys), std::vector<std::string>{"g"});
}

TEST(KeyTranslator, AltEnterAndF11AskForFullScreenAndTypeNothing) {
    KeyTranslator keys;
    EXPECT_EQ(keys.take(press(SDL_SCANCODE_F11)), KeyTranslator::Request::ToggleFullScreen);
    EXPECT_EQ(keys.take(press(SDL_SCANCODE_RETURN, KMOD_LALT)), KeyTranslator::Request::ToggleFullScreen);
    EXPECT_EQ(keys.take(press(SDL_SCANCODE_KP_ENTER, KMOD_RALT)), KeyTranslator::Request::ToggleFullScreen);
    // A carriage return typed for the last Alt+Enter belongs to a press that became a request, so
    // it must not come back as the game's Enter key.
    EXPECT_EQ(keys.take(typed("\r")), KeyTranslator::Request::None);
    EXPECT_FALSE(keys.hasKey());
    // Enter without Alt is a key again.
    EXPECT_EQ(keys.take(press(SDL_SCANCODE_RETURN)), KeyTranslator::Request::None);
    EXPECT_EQ(keysOf(keys), std::vector<std::string>{"\r"});
}

TEST(KeyTranslator, AFullScreenKeyHeldDownAsksOnce) {
    struct Step {
        SDL_Event event;
        KeyTranslator::Request request;
    };
    const auto toggle = KeyTranslator::Request::ToggleFullScreen;
    const auto none = KeyTranslator::Request::None;
    // The steps run through one translator, so their order matters. F11 asks again once it was
    // released and pressed anew. Return and the keypad's Enter ask although the key before them
    // was not released: a key still down must not hold back a different one.
    const std::vector<Step> steps{
        {press(SDL_SCANCODE_F11), toggle},
        {held(SDL_SCANCODE_F11), none},
        {held(SDL_SCANCODE_F11), none},
        {release(SDL_SCANCODE_F11), none},
        {press(SDL_SCANCODE_F11), toggle},
        {press(SDL_SCANCODE_RETURN, KMOD_LALT), toggle},
        {held(SDL_SCANCODE_RETURN, KMOD_LALT), none},
        {held(SDL_SCANCODE_RETURN, KMOD_LALT), none},
        {press(SDL_SCANCODE_KP_ENTER, KMOD_RALT), toggle},
        {held(SDL_SCANCODE_KP_ENTER, KMOD_RALT), none},
    };
    KeyTranslator keys;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        // The steps have no names, so the index tells which one failed.
        SCOPED_TRACE(k);
        EXPECT_EQ(keys.take(steps[k].event), steps[k].request);
    }
    // The repeats are no keys either.
    EXPECT_FALSE(keys.hasKey());
}

}  // namespace
}  // namespace dravenix
