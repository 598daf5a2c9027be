// The window on desktops as players have them: laptop screens with and
// without a window manager (openbox), full screen filling the screen, the
// VGA shape, an 8-bit display, the ways the game is ended from outside (a
// hang-up, a closed pipe, the window destroyed by another program), fonts
// that cannot fit or cannot be read, the icon and the compositor, and the
// calm blinking.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include <sys/stat.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "tests/window/e2e/x_session.h"
#include "window/window_front_end.h"

namespace dravenix::e2e {
namespace {


// Reads a row of text back out of a screenshot by matching its cells against the default font.
// Rows count from 1, so 25 is the bottom one. The layout must be the one the window is drawn with:
// {2, 0, 0} is scale 2 from the top left corner, as the default screen gives.
std::string row(const test::Picture& picture, int number, PictureLayout layout) {
    return test::readRow(picture, test::defaultCellFont(), layout, number);
}


// A connection of the test's own (a new server may refuse the first tries).
Display* openDisplay(const XServer& server) {
    // The condition itself stores the connection, so the try that succeeds is the one handed back.
    // The caller owns it and has to close it.
    Display* display = nullptr;
    waitUntil([&] { return (display = XOpenDisplay(server.display().c_str())) != nullptr; }, 5.0);
    if (display == nullptr) throw std::runtime_error("cannot reach " + server.display());
    return display;
}

// The window's geometry as X has it.
struct Geometry {
    int width = 0;
    int height = 0;
};
// Opens and closes a connection for each call, so it can be polled freely. If the attributes
// cannot be had, the result stays 0x0, a size no test waits for.
Geometry geometryOf(const XServer& server, unsigned long window) {
    Display* display = openDisplay(server);
    XWindowAttributes attributes{};
    Geometry geometry;
    if (XGetWindowAttributes(display, window, &attributes) != 0) geometry = {attributes.width, attributes.height};
    XCloseDisplay(display);
    return geometry;
}

// Where the window is on the screen, its frame left out.
struct Place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
Place placeOf(const XServer& server, unsigned long window) {
    Display* display = openDisplay(server);
    XWindowAttributes attributes{};
    Place place;
    Window child = 0;
    if (XGetWindowAttributes(display, window, &attributes) != 0 &&
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &place.x, &place.y, &child) != 0) {
        place.width = attributes.width;
        place.height = attributes.height;
    }
    XCloseDisplay(display);
    return place;
}

// Pixels of `shown` whose place in `picture` (by the layout's stretch) has
// no matching pixel within one pixel, outside the blinking prompt's row.
int stretchMismatches(const test::Picture& shown, const test::Picture& picture, PictureLayout layout) {
    // Looks at every third pixel in each direction, about a ninth of them, which keeps the check
    // quick enough to be polled.
    int mismatches = 0;
    for (int y = 0; y < shown.height(); y += 3) {
        for (int x = 0; x < shown.width(); x += 3) {
            const bool inside = x >= layout.x && x < layout.x + layout.width && y >= layout.y && y < layout.y + layout.height;
            // Outside the picture only black is right, so anything else in the border counts as a
            // mismatch.
            if (!inside) {
                mismatches += shown.rgb(x, y) != 0 ? 1 : 0;
                continue;
            }
            // Undoes the stretch to find the source pixel. With 720 columns drawn 1366 wide, x =
            // 683 comes from 683 * 720 / 1366 = 360.
            const int fromX = (x - layout.x) * picture.width() / layout.width;
            const int fromY = (y - layout.y) * picture.height() / layout.height;
            if (fromY >= picture.height() * 24 / 25) continue;
            // Rounding may land one pixel to either side, so the 3x3 neighbourhood is searched,
            // clamped at the picture's edges. The colours must be equal: a blend of two neighbours
            // is found nowhere and counts.
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int px = std::clamp(fromX + dx, 0, picture.width() - 1);
                    const int py = std::clamp(fromY + dy, 0, picture.height() - 1);
                    found = picture.rgb(px, py) == shown.rgb(x, y);
                }
            mismatches += found ? 0 : 1;
        }
    }
    return mismatches;
}

// The root window lives as long as its server, so its number stays good after this connection is
// closed.
unsigned long rootWindow(const XServer& server) {
    Display* display = openDisplay(server);
    const unsigned long root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}

// openbox on the server's display while the object lives.
class WindowManager {
public:
    explicit WindowManager(const XServer& server) {
        const unsigned long root = rootWindow(server);
        // Now and then openbox ends at once with status 1 and no message
        // (seen on display :0 only); it is started again then.
        for (int attempt = 0; attempt < 3; ++attempt) {
            wm_.emplace(std::vector<std::string>{"openbox", "--sm-disable"}, scratch_.path() / "out",
                        scratch_.path() / "err");
            // It names its supporting window early in its start, and frames
            // windows only once it has started.
            if (waitUntil([&] { return property(server, root, "_NET_SUPPORTING_WM_CHECK").has_value() ||
                                       wm_->waitForExit(0.0).has_value(); }, 10.0) &&
                framesAWindow(server))
                return;
        }
        std::ifstream err(scratch_.path() / "err");
        throw std::runtime_error("openbox did not start on " + server.display() + ": " +
                                 std::string(std::istreambuf_iterator<char>(err), {}));
    }
    ~WindowManager() {
        ::kill(wm_->pid(), SIGTERM);
        wm_->waitForExit(5.0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    // Whether it frames a window of the test's own, mapped for the purpose
    // (and gone after); a window manager that has ended frames none. While
    // it starts, openbox loses the requests to map a window (such a window
    // never shows), so the window is mapped again until it is framed.
    bool framesAWindow(const XServer& server) const {
        Display* display = openDisplay(server);
        const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
        bool framed = false;
        for (int slice = 0; slice < 100 && !framed && !wm_->waitForExit(0.0); ++slice) {
            XMapWindow(display, probe);
            XFlush(display);
            framed = waitUntilFramed(server, probe, 0.2);
        }
        XDestroyWindow(display, probe);
        XCloseDisplay(display);
        return framed && !wm_->waitForExit(0.0);
    }

    // Declared before the child so that it is destroyed after it: the folder holds the files
    // openbox writes its output to.
    test::ScratchFolder scratch_;
    std::optional<Child> wm_;
};

// The screen is written as width, height and colour depth, such as "1366x768x24".
struct Desktop {
    const char* screen;
    bool windowManager;
};

std::string named(const Desktop& desktop) {
    return std::string(desktop.screen) + (desktop.windowManager ? " with openbox" : " without a window manager");
}

TEST(WindowOnDesktops, LaptopScreensOpenAtScaleOneAndFullScreenFillsThemBothWays) {
    for (const Desktop desktop : {Desktop{"1366x768x24", false}, Desktop{"1366x768x24", true},
                                  Desktop{"1280x1024x24", false}, Desktop{"1280x1024x24", true}}) {
        SCOPED_TRACE(named(desktop));
        XServer server(desktop.screen);
        std::optional<WindowManager> manager;
        if (desktop.windowManager) manager.emplace(server);
        const int screenWidth = std::atoi(desktop.screen);
        const int screenHeight = std::atoi(std::string(desktop.screen).substr(5).c_str());
        WindowGame game(server, {"--window"});
        ASSERT_NE(game.window(), 0u) << game.errors();
        const PictureLayout one{1, 0, 0, 720, 400};
        ASSERT_TRUE(waitUntil([&] { return row(game.screenshot(), 25, one).find("Press any key") != std::string::npos; }, 10.0));
        const test::Picture windowed = game.screenshot();
        EXPECT_EQ(windowed.width(), 720);
        EXPECT_EQ(windowed.height(), 400);
        const Place before = placeOf(server, game.window());

        // Full screen, then back, twice, by either key: laid out again each
        // time, whatever reported the new size.
        const PictureLayout full = layoutPicture(screenWidth, screenHeight, 720, 400, {true, false});
        EXPECT_EQ(full.width, screenWidth) << "as wide as the screen";
        for (const auto& [into, outOf] : {std::pair<const char*, const char*>{"F11", "alt+Return"}, {"alt+Return", "F11"}}) {
            SCOPED_TRACE(std::string("into full screen by ") + into + ", out of it by " + outOf);
            game.press({into});
            ASSERT_TRUE(waitUntil([&] { const test::Picture shot = game.screenshot();
                                        return shot.width() == screenWidth && shot.height() == screenHeight &&
                                               stretchMismatches(shot, windowed, full) == 0; }, 10.0))
                << stretchMismatches(game.screenshot(), windowed, full) << " pixels off in " << game.screenshot().width()
                << "x" << game.screenshot().height();
            game.press({outOf});
            // Back as it was, where it was.
            ASSERT_TRUE(waitUntil([&] { const test::Picture shot = game.screenshot();
                                        const Place now = placeOf(server, game.window());
                                        return shot.width() == 720 && shot.height() == 400 &&
                                               row(shot, 1, one) == row(windowed, 1, one) && now.x == before.x &&
                                               now.y == before.y; }, 10.0))
                << placeOf(server, game.window()).x << "," << placeOf(server, game.window()).y << " instead of " << before.x
                << "," << before.y;
        }
        game.close();
        EXPECT_EQ(game.waitForExit(10.0), 0);
        EXPECT_EQ(game.errors(), "");
    }
}

// Opens the window, checks the size it chose, then resizes it from outside and checks where the
// picture lies.
TEST(WindowOnDesktops, TheVgaShapeAndFillingInAWindow) {
    struct Case {
        std::vector<std::string> arguments;
        Geometry opening;
        Geometry resized;
        PictureLayout after;  // in the resized window
    };
    // The pictures are centred in 1000x700. At 720x540 the margins are 280 / 2 = 140 and 160 / 2 =
    // 80. Filling without the VGA shape is limited by the width: 1000 * 400 / 720 = 555 high, 72
    // from the top. With it the height is the limit: 700 * 720 / 540 = 933 wide, 33 from the left.
    const std::vector<Case> cases{
        // 720x540 twice fits 1920x1080 exactly.
        {{"--window", "--vga-shape"}, {1440, 1080}, {1000, 700}, {0, 140, 80, 720, 540}},
        {{"--window", "--fill"}, {1440, 800}, {1000, 700}, {0, 0, 72, 1000, 555}},
        {{"--window", "--fill", "--vga-shape"}, {1440, 1080}, {1000, 700}, {0, 33, 0, 933, 700}},
    };
    XServer server;
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.arguments));
        WindowGame game(server, test.arguments);
        ASSERT_NE(game.window(), 0u) << game.errors();
        // The opening size has to be seen before the resize below, which would otherwise hide a
        // wrong one.
        ASSERT_TRUE(waitUntil([&] { const Geometry now = geometryOf(server, game.window());
                                    return now.width == test.opening.width && now.height == test.opening.height; }, 10.0))
            << geometryOf(server, game.window()).width << "x" << geometryOf(server, game.window()).height;
        runTool({"xdotool", "windowsize", std::to_string(game.window()), std::to_string(test.resized.width),
                 std::to_string(test.resized.height)});
        const auto blackAround = [&](const test::Picture& shot) {
            // Until the resize has gone through, the screenshot still has the old size and the
            // places looked at below would mean nothing; the wait then tries again.
            if (shot.width() != test.resized.width || shot.height() != test.resized.height) return false;
            const PictureLayout& in = test.after;
            // Black just outside the picture, lit or coloured inside somewhere
            // along its edge rows (the title's frame).
            const bool leftBlack = in.x == 0 || shot.rgb(in.x - 1, shot.height() / 2) == 0;
            // A picture that touches the window's edge has no pixel beyond it, so that side passes
            // without a look. The others are sampled at one point, half way along.
            const bool topBlack = in.y == 0 || shot.rgb(shot.width() / 2, in.y - 1) == 0;
            const bool bottomBlack = in.y + in.height >= shot.height() || shot.rgb(shot.width() / 2, in.y + in.height) == 0;
            return leftBlack && topBlack && bottomBlack;
        };
        EXPECT_TRUE(waitUntil([&] { return blackAround(game.screenshot()); }, 10.0));
        // The picture is as the layout says: its height from the first to the
        // last row that is not black.
        const test::Picture shot = game.screenshot();
        // Finds the first and the last row with any lit pixel; one such pixel settles a row, hence
        // the break.
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.rgb(x, y) != 0) {
                    if (top < 0) top = y;
                    bottom = y;
                    break;
                }
        EXPECT_GE(top, test.after.y);
        EXPECT_LE(bottom, test.after.y + test.after.height - 1);
        // The limits above would also accept a picture drawn too small. This one asks for nine
        // tenths of the height, 486 rows of 540, and leaves some room for black rows at the
        // picture's own edges.
        EXPECT_GT(bottom - top, test.after.height * 9 / 10) << top << ".." << bottom;
        game.close();
        EXPECT_EQ(game.waitForExit(10.0), 0);
    }
}

// Under a window manager the first window opens with its frame (title bar
// and borders) inside the screen, in every shape.
TEST(WindowOnDesktops, TheFirstWindowOpensWithItsFrameInsideTheScreen) {
    struct Case {
        std::vector<std::string> arguments;
        Geometry opening;
    };
    // 1440x1080 would fit the screen only without a title bar.
    const std::vector<Case> cases{
        {{"--window"}, {1440, 800}},
        {{"--window", "--vga-shape"}, {720, 540}},
        {{"--window", "--fill", "--vga-shape"}, {720, 540}},
    };
    XServer server;
    WindowManager manager(server);
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.arguments));
        WindowGame game(server, test.arguments);
        ASSERT_NE(game.window(), 0u) << game.errors();
        const std::optional<std::vector<unsigned long>> frame = waitForProperty(server, game.window(), "_NET_FRAME_EXTENTS");
        ASSERT_TRUE(frame && frame->size() == 4);
        const Place place = placeOf(server, game.window());
        EXPECT_EQ(place.width, test.opening.width);
        EXPECT_EQ(place.height, test.opening.height);
        const auto left = static_cast<int>((*frame)[0]);
        const auto right = static_cast<int>((*frame)[1]);
        const auto top = static_cast<int>((*frame)[2]);
        const auto bottom = static_cast<int>((*frame)[3]);
        EXPECT_GT(top, 0) << "no title bar";
        EXPECT_GE(place.x - left, 0);
        EXPECT_GE(place.y - top, 0);
        EXPECT_LE(place.x + place.width + right, 1920);
        EXPECT_LE(place.y + place.height + bottom, 1080);
        game.close();
        EXPECT_EQ(game.waitForExit(10.0), 0);
    }
}

TEST(WindowOnDesktops, AnEightBitDisplayIsRefusedBeforeAnyWindow) {
    XServer server("1024x768x8");
    WindowGame game(server, {"--window"});
    EXPECT_TRUE(game.dismissProblemBox());
    EXPECT_EQ(game.waitForExit(10.0), 1);
    EXPECT_EQ(game.errors(),
              "dravenix: the display has 8-bit colour; the window needs 15-bit colour or more (play in a terminal with "
              "--terminal)\n");
    int status = 0;
    runTool({"xdotool", "search", "--name", "^Dravenix$"}, &status);
    EXPECT_NE(status, 0) << "a window was opened";
}

// Gives an empty string for a file that is empty or cannot be opened. A line break at the end of
// the file does not count as one more line.
std::string lastLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::string last;
    while (std::getline(in, line)) last = line;
    return last;
}

TEST(WindowOnDesktops, AHangUpEndsTheGameAsTerminatingDoesWithTheRecordingComplete) {
    XServer server;
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signalNumber));
        test::ScratchFolder scratch;
        const std::string recording = (scratch.path() / "game.journal").string();
        WindowGame game(server, {"--window", "--record", recording});
        ASSERT_NE(game.window(), 0u) << game.errors();
        ASSERT_TRUE(waitUntil([&] { return row(game.screenshot(), 25, {2, 0, 0}).find("Press any key") != std::string::npos; },
                              10.0));
        game.press({"x"});
        ASSERT_TRUE(waitUntil([&] { return row(game.screenshot(), 16, {2, 0, 0}).find("(0) BEGIN RACE!") != std::string::npos; },
                              10.0));
        ::kill(game.pid(), signalNumber);
        // Ended by the signal, as in the terminal, once the recording is
        // complete.
        EXPECT_EQ(game.waitForExit(10.0), 128 + signalNumber);
        EXPECT_EQ(game.errors(), "");
        // A game cut off leaves its last key last; one that ended cleanly
        // has written the empty polls after it too.
        EXPECT_EQ(lastLine(recording).rfind("e ", 0), 0u) << lastLine(recording);
    }
}

// Started under nohup, the game has hang-ups ignored from the start, and
// they stay ignored: it plays on after one, and ends as the player ends it.
TEST(WindowOnDesktops, UnderNohupAHangUpIsIgnored) {
    XServer server;
    WindowGame game(server, {"--window"}, {}, {"nohup"});
    ASSERT_NE(game.window(), 0u) << game.errors();
    ASSERT_TRUE(waitUntil([&] { return row(game.screenshot(), 25, {2, 0, 0}).find("Press any key") != std::string::npos; },
                          10.0));
    // nohup hands its process over to the game.
    ::kill(game.pid(), SIGHUP);
    // A key typed after the hang-up is taken: the game did not end at it.
    game.press({"x"});
    EXPECT_TRUE(waitUntil([&] { return row(game.screenshot(), 16, {2, 0, 0}).find("(0) BEGIN RACE!") != std::string::npos; },
                          10.0));
    game.close();
    EXPECT_EQ(game.waitForExit(10.0), 0);
    EXPECT_EQ(game.errors(), "");
}

TEST(WindowOnDesktops, AClosedOutputAtTheEndStillShowsTheTextAndEndsWithZero) {
    XServer server;
    test::ScratchFolder scratch;
    // The shell reports the game's own status once the pipe has closed.
    Child game({"bash", "-c", "\"$0\" --window | true; echo \"status ${PIPESTATUS[0]}\"", DRAVENIX_BINARY},
               scratch.path() / "out", scratch.path() / "err", -1,
               {"LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"});
    unsigned long window = 0;
    ASSERT_TRUE(waitUntil([&] {
        int status = 0;
        const std::string found = runTool({"xdotool", "search", "--name", "^Dravenix$"}, &status);
        if (status == 0 && !found.empty()) window = std::stoul(found);
        return window != 0;
    }, 10.0));
    ASSERT_TRUE(waitUntilViewable(server, window));
    runTool({"xdotool", "windowfocus", std::to_string(window)});
    const auto shot = [&] {
        const std::filesystem::path file = scratch.path() / "shot.bmp";
        runTool({"import", "-window", std::to_string(window), "bmp3:" + file.string()});
        SDL_Surface* surface = SDL_LoadBMP(file.c_str());
        std::filesystem::remove(file);
        if (surface == nullptr) throw std::runtime_error(SDL_GetError());
        test::Picture picture(surface);
        SDL_FreeSurface(surface);
        return picture;
    };
    const auto rowShows = [&](int number, const std::string& text) {
        return waitUntil([&] { return row(shot(), number, {2, 0, 0}).find(text) != std::string::npos; }, 10.0);
    };
    ASSERT_TRUE(rowShows(25, "Press any key"));
    runTool({"xdotool", "key", "--delay", "20", "x"});
    ASSERT_TRUE(rowShows(16, "(0) BEGIN RACE!"));
    runTool({"xdotool", "key", "--delay", "20", "0"});
    ASSERT_TRUE(rowShows(25, "ENTER COMMAND >"));
    runTool({"xdotool", "key", "--delay", "20", "Escape"});
    ASSERT_TRUE(rowShows(1, "Look at that loser crawl to die"));
    runTool({"xdotool", "key", "--delay", "20", "q"});
    EXPECT_EQ(game.waitForExit(10.0), 0);
    std::ifstream out(scratch.path() / "out");
    std::string said((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said, "status 0\n");
    std::ifstream err(scratch.path() / "err");
    std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_EQ(errors, "");
}

// The window goes away without the game being asked to close. That is an error, status 1, and the
// one line of the game's own must be all that is said, with no message from the X library.
TEST(WindowOnDesktops, AWindowDestroyedByAnotherProgramEndsTheGameWithOurOwnLine) {
    XServer server;
    WindowGame game(server, {"--window"});
    ASSERT_NE(game.window(), 0u) << game.errors();
    ASSERT_TRUE(waitUntil([&] { return row(game.screenshot(), 25, {2, 0, 0}).find("Press any key") != std::string::npos; },
                          10.0));
    Display* display = openDisplay(server);
    XDestroyWindow(display, game.window());
    // Xlib may hold requests back. This sends the request and returns only when the server has
    // dealt with it.
    XSync(display, False);
    XCloseDisplay(display);
    EXPECT_EQ(game.waitForExit(10.0), 1);
    EXPECT_EQ(game.errors(), "dravenix: the window was destroyed by another program\n");
}

TEST(WindowOnDesktops, FontsThatCannotBeReadOrDoNotFit) {
    XServer server;
    test::ScratchFolder scratch;
    // A named pipe nobody writes to: refused at once, not waited on.
    const std::string pipe = (scratch.path() / "font.fifo").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    {
        WindowGame game(server, {"--window", "--font", pipe});
        EXPECT_TRUE(game.dismissProblemBox());
        EXPECT_EQ(game.waitForExit(10.0), 1);
        EXPECT_EQ(game.errors(), "dravenix: cannot use the font " + pipe + ": it is not a regular file\n");
    }
    // 32x32 glyphs: an 80x25 picture of 2560x800, wider than the screen. The
    // window fits it, smaller than scale 1, the cells' shape kept.
    std::vector<test::TestGlyph> glyphs;
    for (int code = 0; code < 256; ++code)
        glyphs.push_back(test::patternGlyph(32, 32, code, {static_cast<char32_t>(code)}));
    const std::string big = scratch.write("big.psf", test::psf2Font(32, 32, glyphs, false));
    WindowGame game(server, {"--window", "--font", big});
    ASSERT_NE(game.window(), 0u) << game.errors();
    ASSERT_TRUE(waitUntil([&] { return geometryOf(server, game.window()).width > 0; }, 10.0));
    const Geometry opened = geometryOf(server, game.window());
    EXPECT_EQ(opened.width, 1920);
    EXPECT_EQ(opened.height, 600);
    game.close();
    EXPECT_EQ(game.waitForExit(10.0), 0);
}

TEST(WindowOnDesktops, TheWindowHasTheGamesIconAndLeavesTheCompositorOn) {
    XServer server;
    WindowManager manager(server);
    WindowGame game(server, {"--window"});
    ASSERT_NE(game.window(), 0u) << game.errors();
    const std::optional<std::vector<unsigned long>> icon = waitForProperty(server, game.window(), "_NET_WM_ICON");
    ASSERT_TRUE(icon) << game.errors();
    ASSERT_GE(icon->size(), 2u + 48u * 48u);
    EXPECT_EQ((*icon)[0], 48u);
    EXPECT_EQ((*icon)[1], 48u);
    const auto pixel = [&](int x, int y) { return (*icon)[2 + static_cast<std::size_t>(y * 48 + x)] & 0xFFFFFFu; };
    EXPECT_EQ(pixel(0, 0), 0x000000u);
    EXPECT_EQ(pixel(14, 6), 0xFFFFFFu) << "the D's top";
    EXPECT_EQ(pixel(22, 24), 0x000000u) << "inside the D";
    EXPECT_EQ(pixel(4, 22), 0xFFFF55u) << "a speed line";
    const auto bypass = property(server, game.window(), "_NET_WM_BYPASS_COMPOSITOR");
    EXPECT_TRUE(!bypass || bypass->empty() || (*bypass)[0] == 0u);
    game.close();
    EXPECT_EQ(game.waitForExit(10.0), 0);
}

// Calm blinking, by option and by the environment: however fast the
// screenshots come, the prompt's colour changes no more than 3 times a
// second (one more for where the first change falls).
TEST(WindowOnDesktops, CalmPromptsChangeColourAtMostThreeTimesASecond) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
    };
    // The first case sets the environment against the option, which must win; the second leaves
    // the choice to the environment alone.
    const std::vector<Case> cases{
        {"--calm", {"--window", "--calm"}, {"DRAVENIX_CALM=0"}},
        {"DRAVENIX_CALM=1", {"--window"}, {"DRAVENIX_CALM=1"}},
    };
    XServer server;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WindowGame game(server, test.arguments, test.environment);
        ASSERT_NE(game.window(), 0u) << game.errors();
        const PictureLayout layout{2, 0, 0};
        ASSERT_TRUE(waitUntil([&] { return row(game.screenshot(), 25, layout).find("Press any key") != std::string::npos; },
                              10.0));
        // find counts from 0 and the cells from 1, hence the one added. The letter P of the prompt
        // is the cell watched.
        const int column = static_cast<int>(row(game.screenshot(), 25, layout).find("Press")) + 1;
        std::vector<int> colours;
        const auto start = std::chrono::steady_clock::now();
        // Over three seconds, with a margin of two: a prompt that blinks at
        // every poll changes some ninety times in that time.
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
            const std::optional<Cell> cell = test::readCell(game.screenshot(), test::defaultCellFont(), layout, 25, column);
            // A cell that cannot be read gives no sample, so it cannot pass for a change of
            // colour.
            if (cell) colours.push_back(cell->foreground);
        }
        // The time is measured anew because the last screenshot may end well after the three
        // seconds, and the limit has to grow with it.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int changes = 0;
        // Counts changes between neighbouring samples. A blink that falls wholly between two
        // screenshots is missed, so the count can be too low but never too high.
        for (std::size_t k = 1; k < colours.size(); ++k) changes += colours[k] != colours[k - 1] ? 1 : 0;
        // At three changes a second, 3.2 seconds allow 9, the fraction cut off, plus 2, so 11.
        EXPECT_LE(changes, static_cast<int>(seconds * kCalmBlinksPerSecond) + 2)
            << colours.size() << " screenshots in " << seconds << " s";
        // Without enough samples the limit above would hold for any prompt, even with no
        // screenshot read at all.
        EXPECT_GE(colours.size(), 4u);
        game.close();
        EXPECT_EQ(game.waitForExit(10.0), 0);
    }
}

}  // namespace
}  // namespace dravenix::e2e
