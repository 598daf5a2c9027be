// The window console itself, on SDL's dummy video driver (no display): the
// same scripted session shows the same screens as through the in-memory
// console, closing the window ends the game, a resized window is drawn
// whole, the ending, and the ways opening fails.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "tests/window/font_files.h"
#include "tests/window/picture_check.h"
#include "window/window_console.h"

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
class WindowConsoleTest : public ::testing::Test {
protected:
    static CellFont defaultFont() {
        std::string problem;
        const std::optional<PsfFont> font = PsfFont::load(kDefaultFontPath, problem);
        if (!font) throw std::runtime_error(problem);
        return CellFont(*font);
    }
    static WindowSettings seeded() {
        WindowSettings settings;
        settings.seed = kSeed;
        return settings;
    }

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

// Keeps a copy of the screen each time a key is handed to the game.
class RecordingMemoryConsole : public MemoryConsole {
public:
    using MemoryConsole::MemoryConsole;
    std::string pollKey() override {
        std::string key = MemoryConsole::pollKey();
        if (!key.empty()) screens.push_back(screen());
        return key;
    }
    std::vector<ScreenBuffer> screens;
};

// The same, and checks that the window shows that screen, pixel for pixel.
class RecordingWindowConsole : public WindowConsole {
public:
    using WindowConsole::WindowConsole;
    std::string pollKey() override {
        std::string key = WindowConsole::pollKey();
        if (key.empty()) {
            // The script has run out: end the game instead of waiting forever.
            if (++emptyPolls > 300) throw std::runtime_error("the game is still waiting after the last key");
            return key;
        }
        emptyPolls = 0;
        screens.push_back(screen());
        mismatches.push_back(test::pictureMismatch(test::Picture(SDL_GetWindowSurface(window())), screen(), *font, {1, 0, 0}));
        return key;
    }
    const CellFont* font = nullptr;
    std::vector<ScreenBuffer> screens;
    std::vector<std::string> mismatches;
    int emptyPolls = 0;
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

TEST_F(WindowConsoleTest, AScriptedSessionShowsTheSameScreensAsInMemory) {
    // The title, car 2, auto advance off, tips and back, a race: accelerate,
    // fire, change lanes, with spaces through the messages; then Escape.
    std::string script = "x2at 0";
    for (const char* turn : {"6", "g", "9", "m", "1"}) script += std::string(turn) + std::string(12, ' ');
    script += static_cast<char>(kEscapeKey);

    RecordingMemoryConsole memory(kSeed);
    memory.typeKeys(script);
    GameContext inMemory(memory, gameCatalogue());
    runProgram(inMemory);

    const CellFont font = defaultFont();
    RecordingWindowConsole window(font, seeded());
    window.font = &font;
    for (char key : script) pushKey(key, true);
    GameContext inWindow(window, gameCatalogue());
    runProgram(inWindow);

    ASSERT_EQ(window.screens.size(), memory.screens.size());
    ASSERT_GT(window.screens.size(), 20u);
    for (std::size_t k = 0; k < window.screens.size(); ++k) {
        SCOPED_TRACE("key " + std::to_string(k + 1) + " of the script");
        EXPECT_EQ(cellsOf(window.screens[k]), cellsOf(memory.screens[k]));
        EXPECT_EQ(window.mismatches[k], "");
    }
    EXPECT_EQ(cellsOf(window.screen()), cellsOf(memory.screen()));
    // The session did reach a race: its command prompt was shown.
    bool raced = false;
    for (const ScreenBuffer& screen : memory.screens) raced = raced || screen.rowText(25).rfind("ENTER COMMAND >", 0) == 0;
    EXPECT_TRUE(raced);
}

TEST_F(WindowConsoleTest, ClosingTheWindowEndsTheGameAtOnce) {
    const CellFont font = defaultFont();
    {
        WindowConsole window(font, seeded());
        pushKey('a', false);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        EXPECT_THROW(window.pollKey(), WindowClosed);
    }
    {
        WindowConsole window(font, seeded());
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = SDL_GetWindowID(window.window());
        SDL_PushEvent(&close);
        EXPECT_THROW(window.idle(5.0), WindowClosed);
    }
}

TEST_F(WindowConsoleTest, AResizedWindowIsDrawnWholeAtItsNewScale) {
    const CellFont font = defaultFont();
    WindowConsole window(font, seeded());
    // The dummy display is 1024x768: one picture fits, not two.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window.window(), &width, &height);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 400);

    window.setColour(14, 1);
    window.moveCursor(12, 30);
    window.printText("\x10 resized \x11");
    EXPECT_EQ(window.pollKey(), "");
    EXPECT_EQ(test::pictureMismatch(test::Picture(SDL_GetWindowSurface(window.window())), window.screen(), font, {1, 0, 0}), "");

    SDL_SetWindowSize(window.window(), 1500, 900);
    EXPECT_EQ(window.pollKey(), "");
    SDL_Surface* surface = SDL_GetWindowSurface(window.window());
    ASSERT_EQ(surface->w, 1500);
    EXPECT_EQ(test::pictureMismatch(test::Picture(surface), window.screen(), font, {2, 30, 50}), "");
    EXPECT_EQ(test::readRow(test::Picture(surface), font, {2, 30, 50}, 12).substr(29, 11), "\x10 resized \x11");
}

TEST_F(WindowConsoleTest, TheEndWritesTheTextAndWaitsForAFreshKey) {
    const CellFont font = defaultFont();
    WindowConsole window(font, seeded());
    window.printLine("It's the end.");
    window.printLine();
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

TEST_F(WindowConsoleTest, OpeningNamesWhatIsWrong) {
    std::string problem;
    std::string notice;
    WindowSettings settings;
    settings.fontPath = "/nonexistent/font.psf.gz";
    EXPECT_EQ(WindowConsole::open(settings, problem, notice), nullptr);
    EXPECT_EQ(problem, "cannot use the font /nonexistent/font.psf.gz: No such file or directory");

    test::ScratchFolder scratch;
    std::vector<test::TestGlyph> glyphs{test::patternGlyph(8, 16, 1, {U' '}), test::patternGlyph(8, 16, 2, {U'A'})};
    settings.fontPath = scratch.write("sparse.psf", test::psf1Font(16, glyphs, true));
    problem.clear();
    auto window = WindowConsole::open(settings, problem, notice);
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
    EXPECT_EQ(WindowConsole::open(settings, problem, notice), nullptr);
    EXPECT_EQ(problem.rfind("no window can be opened (", 0), 0u) << problem;
}

}  // namespace
}  // namespace dravenix
