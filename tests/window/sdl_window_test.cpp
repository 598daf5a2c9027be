// The window front end itself, on SDL's dummy video driver (no display): the
// same scripted session shows the same screens as through the in-memory
// front end, closing the window ends the game, a resized window is drawn
// whole, the ending, and the ways opening fails.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "console/random_source.h"
#include "tests/window/font_files.h"
#include "tests/window/picture_check.h"
#include "window/sdl_window.h"

namespace dravenix {
namespace {

constexpr std::uint32_t kSeed = 20261221;

// Sets (or, given nothing, removes) an environment variable for its
// lifetime, then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// Runs each test with SDL's dummy video driver, which opens windows in
// memory; the variable is put back as it was afterwards.
class SdlWindowTest : public ::testing::Test {
protected:

private:
    ScopedVariable driver_{"SDL_VIDEODRIVER", "dummy"};
};

SDL_Scancode scancodeFor(char key) {
    if (key >= 'a' && key <= 'z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - 'a'));
    if (key >= '1' && key <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - '1'));
    if (key == '0') return SDL_SCANCODE_0;
    if (key == ' ') return SDL_SCANCODE_SPACE;
    if (key == kEscapeKey) return SDL_SCANCODE_ESCAPE;
    if (key == kBackspaceKey) return SDL_SCANCODE_BACKSPACE;
    throw std::invalid_argument("no scancode for this key");
}

// Pushes the events SDL sends when `key` is typed: its press, then its text
// when it types one. Digits 1 to 9 come from the keypad with Num Lock off
// (no text), the way a player steers.
void pushKey(char key, bool keypadDigits) {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.state = SDL_PRESSED;
    const bool fromKeypad = keypadDigits && key >= '1' && key <= '9';
    press.key.keysym.scancode =
        fromKeypad ? static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (key - '1')) : scancodeFor(key);
    SDL_PushEvent(&press);
    if (fromKeypad || key == kEscapeKey || key == kBackspaceKey) return;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = key;
    SDL_PushEvent(&text);
}

// Wraps a front end: draws from kSeed, keeps a copy of the screen each time
// a key is handed to the game, and, on a window, checks that the window
// shows that screen, pixel for pixel.
class Watcher : public FrontEnd {
public:
    explicit Watcher(FrontEnd& inner, SdlWindow* window = nullptr, const CellFont* font = nullptr)
        : inner_(inner), window_(window), font_(font) {}
    void show(const ScreenBuffer& screen) override {
        screen_ = &screen;
        inner_.show(screen);
    }
    std::string pollKey() override {
        std::string key = inner_.pollKey();
        if (key.empty()) {
            // The script has run out: end the game instead of waiting forever.
            if (window_ != nullptr && ++emptyPolls_ > 300) throw std::runtime_error("the game is still waiting after the last key");
            return key;
        }
        emptyPolls_ = 0;
        screens.push_back(*screen_);
        if (window_ != nullptr)
            mismatches.push_back(
                test::pictureMismatch(test::Picture(SDL_GetWindowSurface(window_->window())), *screen_, *font_, {1, 0, 0}));
        return key;
    }
    void idle(double seconds) override { inner_.idle(seconds); }
    double clockSeconds() override { return inner_.clockSeconds(); }
    void seedRandom() override { random_.seed(kSeed); }
    double randomUnit() override { return random_.rules(); }
    double decorationUnit() override { return random_.decoration(); }

    std::vector<ScreenBuffer> screens;
    std::vector<std::string> mismatches;

private:
    FrontEnd& inner_;
    SdlWindow* window_;
    const CellFont* font_;
    const ScreenBuffer* screen_ = nullptr;
    GameRandom random_;
    int emptyPolls_ = 0;
};

std::string cellsOf(const ScreenBuffer& screen) {
    std::string cells;
    for (int row = 1; row <= kScreenRows; ++row)
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            cells += static_cast<char>(cell.glyph);
            cells += static_cast<char>('a' + cell.foreground);
            cells += static_cast<char>('a' + cell.background);
        }
    return cells;
}

TEST_F(SdlWindowTest, AScriptedSessionShowsTheSameScreensAsInMemory) {
    // The title, car 2, auto advance off, tips and back, a race: accelerate,
    // fire, change lanes, with spaces through the messages; then Escape.
    std::string script = "x2at 0";
    for (const char* turn : {"6", "g", "9", "m", "1"}) script += std::string(turn) + std::string(12, ' ');
    script += static_cast<char>(kEscapeKey);

    MemoryFrontEnd keys;
    keys.typeKeys(script);
    Watcher memory(keys);
    Console inMemoryConsole(memory);
    GameContext inMemory(inMemoryConsole, gameCatalogue());
    runProgram(inMemory);

    const CellFont font = test::defaultCellFont();
    SdlWindow sdlWindow(font);
    Watcher window(sdlWindow, &sdlWindow, &font);
    for (char key : script) pushKey(key, true);
    Console inWindowConsole(window);
    GameContext inWindow(inWindowConsole, gameCatalogue());
    runProgram(inWindow);
    inWindowConsole.showNow();

    ASSERT_EQ(window.screens.size(), memory.screens.size());
    ASSERT_GT(window.screens.size(), 20u);
    for (std::size_t k = 0; k < window.screens.size(); ++k) {
        SCOPED_TRACE("key " + std::to_string(k + 1) + " of the script");
        EXPECT_EQ(cellsOf(window.screens[k]), cellsOf(memory.screens[k]));
        EXPECT_EQ(window.mismatches[k], "");
    }
    EXPECT_EQ(cellsOf(sdlWindow.shown()), cellsOf(inMemoryConsole.screen()));
    // The session did reach a race: its command prompt was shown.
    bool raced = false;
    for (const ScreenBuffer& screen : memory.screens) raced = raced || screen.rowText(25).rfind("ENTER COMMAND >", 0) == 0;
    EXPECT_TRUE(raced);
}

TEST_F(SdlWindowTest, ClosingTheWindowEndsTheGameAtOnce) {
    const CellFont font = test::defaultCellFont();
    {
        SdlWindow window(font);
        pushKey('a', false);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        EXPECT_THROW(window.pollKey(), WindowClosed);
    }
    {
        SdlWindow window(font);
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = SDL_GetWindowID(window.window());
        SDL_PushEvent(&close);
        EXPECT_THROW(window.idle(5.0), WindowClosed);
    }
}

TEST_F(SdlWindowTest, AResizedWindowIsDrawnWholeAtItsNewScale) {
    const CellFont font = test::defaultCellFont();
    SdlWindow window(font);
    // The dummy display is 1024x768: one picture fits, not two.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window.window(), &width, &height);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 400);

    Console console(window);
    console.setColour(14, 1);
    console.moveCursor(12, 30);
    console.printText("\x10 resized \x11");
    EXPECT_EQ(console.pollKey(), "");
    EXPECT_EQ(test::pictureMismatch(test::Picture(SDL_GetWindowSurface(window.window())), console.screen(), font, {1, 0, 0}), "");

    SDL_SetWindowSize(window.window(), 1500, 900);
    EXPECT_EQ(console.pollKey(), "");
    SDL_Surface* surface = SDL_GetWindowSurface(window.window());
    ASSERT_EQ(surface->w, 1500);
    EXPECT_EQ(test::pictureMismatch(test::Picture(surface), console.screen(), font, {2, 30, 50}), "");
    EXPECT_EQ(test::readRow(test::Picture(surface), font, {2, 30, 50}, 12).substr(29, 11), "\x10 resized \x11");
}

TEST_F(SdlWindowTest, TheEndWritesTheTextAndWaitsForAFreshKey) {
    const CellFont font = test::defaultCellFont();
    SdlWindow window(font);
    Console console(window);
    console.printLine("It's the end.");
    console.printLine();
    console.showNow();
    // Typed before the end: not the key that closes it.
    pushKey('x', false);

    std::atomic<bool> done = false;
    std::thread player([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            pushKey('y', false);
        }
    });
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    window.holdLastScreen(out);
    done = true;
    player.join();
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), "It's the end.\n\n");
    std::free(text);

    // A window closed while the end shows ends it as well.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    out = open_memstream(&text, &size);
    window.holdLastScreen(out);
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), "It's the end.\n\n");
    std::free(text);
}

TEST_F(SdlWindowTest, OpeningNamesWhatIsWrong) {
    std::string problem;
    std::string notice;
    WindowSettings settings;
    settings.fontPath = "/nonexistent/font.psf.gz";
    EXPECT_EQ(WindowFrontEnd::open(settings, problem, notice), nullptr);
    EXPECT_EQ(problem, "cannot use the font /nonexistent/font.psf.gz: No such file or directory");

    test::ScratchFolder scratch;
    std::vector<test::TestGlyph> glyphs{test::patternGlyph(8, 16, 1, {U' '}), test::patternGlyph(8, 16, 2, {U'A'})};
    settings.fontPath = scratch.write("sparse.psf", test::psf1Font(16, glyphs, true));
    problem.clear();
    auto window = WindowFrontEnd::open(settings, problem, notice);
    ASSERT_NE(window, nullptr) << problem;
    window.reset();
    EXPECT_EQ(notice, "the font " + settings.fontPath +
                          " lacks 225 of the game's glyphs (U+25BA, U+25C4, U+2191, U+2193, U+0021, U+0022, "
                          "U+0023, U+0024 and 217 more); they show as hollow boxes");

    settings.fontPath = kDefaultFontPath;
    notice = "unchanged";
    // No display at all, and no driver named: SDL's drivers that draw only
    // into memory are not taken for a window.
    const ScopedVariable driver("SDL_VIDEODRIVER", std::nullopt);
    const ScopedVariable display("DISPLAY", ":999999");
    const ScopedVariable wayland("WAYLAND_DISPLAY", std::nullopt);
    problem.clear();
    EXPECT_EQ(WindowFrontEnd::open(settings, problem, notice), nullptr);
    EXPECT_EQ(problem.rfind("no window can be opened (", 0), 0u) << problem;
}

}  // namespace
}  // namespace dravenix
