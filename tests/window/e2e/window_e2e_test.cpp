// The real binary in a window on Xvfb: from the title to a race by keys
// typed as X key presses (the keypad with Num Lock off), every cell of the
// screenshots read back through the font, the closing text in the window
// and on standard output, a resized window, and the ways out: a key at the
// end, the window's close button at any time, a font that cannot be used;
// a game recorded, closed, continued and finished, and a replay's title.

#include <gtest/gtest.h>

#include <array>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include "tests/window/e2e/x_session.h"
#include "window/window_front_end.h"

namespace dravenix::e2e {
namespace {

// The display is 1920x1080: two pictures fit, not three.
constexpr PictureLayout kLayout{2, 0, 0};


std::string row(const test::Picture& picture, int number, PictureLayout layout = kLayout) {
    return test::readRow(picture, test::defaultCellFont(), layout, number);
}

bool rowStartsWith(WindowGame& game, int number, const std::string& start) {
    return waitUntil([&] { return row(game.screenshot(), number).rfind(start, 0) == 0; }, 10.0);
}

bool rowContains(WindowGame& game, int number, const std::string& text) {
    return waitUntil([&] { return row(game.screenshot(), number).find(text) != std::string::npos; }, 10.0);
}

// Every cell reads as a glyph of the font in two palette colours.
void expectEveryCellReads(const test::Picture& picture) {
    ASSERT_EQ(picture.width(), 720 * kLayout.scale);
    ASSERT_EQ(picture.height(), 400 * kLayout.scale);
    for (int number = 1; number <= kScreenRows; ++number)
        EXPECT_EQ(row(picture, number).find('\0'), std::string::npos) << "row " << number << ": " << row(picture, number);
}

std::string padded(std::string text) {
    text.resize(kScreenColumns, ' ');
    return text;
}

TEST(WindowEndToEnd, TitleToARaceAndTheEnd) {
    XServer server;
    WindowGame game(server, {"--window"});
    ASSERT_NE(game.window(), 0u) << game.errors();
    ASSERT_TRUE(rowContains(game, 25, "Press any key to begin"));
    expectEveryCellReads(game.screenshot());

    game.press({"x"});
    ASSERT_TRUE(rowContains(game, 16, "(0) BEGIN RACE!"));
    game.press({"0"});
    ASSERT_TRUE(rowStartsWith(game, 25, "ENTER COMMAND >"));

    const test::Picture race = game.screenshot();
    expectEveryCellReads(race);
    EXPECT_EQ(row(race, 22), padded("   Lane Up \xC4\xC4\\ [ ] \x18 [8] \x18 [9] /\xC4\xC4 Lane Up" + std::string(20, ' ') +
                                     "Fire Guns = [G]"));
    EXPECT_EQ(row(race, 24), padded(" Lane Down \xC4\xC4/ [ ] \x19 [2] \x19 [3] \\\xC4\xC4 Lane Down"));
    // Four enemies left, shown as green arrows on the blue panel.
    const std::string lap = row(race, 21);
    const std::size_t left = lap.find("LEFT [\x10\x10\x10\x10]");
    ASSERT_NE(left, std::string::npos) << lap;
    const std::optional<Cell> arrow =
        test::readCell(race, test::defaultCellFont(), kLayout, 21, static_cast<int>(left) + 7);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(*arrow, (Cell{0x10, 10, 1}));

    // Keypad 6 with Num Lock off: faster, same lane. The first message goes
    // by itself (auto advance), the turn's end waits for the space bar.
    game.press({"KP_6"});
    ASSERT_TRUE(rowStartsWith(game, 22, "Movement Complete! Press Spacebar to Advance..."));
    EXPECT_EQ(row(game.screenshot(), 19).rfind("SPEED  [\xFE\xFE\xFE\xFE ", 0), 0u) << row(game.screenshot(), 19);
    game.press({"space"});
    ASSERT_TRUE(rowStartsWith(game, 25, "ENTER COMMAND >"));

    game.press({"Escape"});
    const std::string closing[] = {
        "Look at that loser crawl to die... I'm sorry people, but that's the end of",
        "the show. Tune in next time to Dravenix when we'll have a REAL Enforcer we can",
        "be proud of!",
    };
    ASSERT_TRUE(rowStartsWith(game, 1, closing[0]));
    const test::Picture end = game.screenshot();
    expectEveryCellReads(end);
    for (int number = 1; number <= 3; ++number) EXPECT_EQ(row(end, number), padded(closing[number - 1]));
    for (int number = 4; number <= kScreenRows; ++number) EXPECT_EQ(row(end, number), padded("")) << number;
    ASSERT_TRUE(waitUntil([&] { return !game.output().empty(); }, 10.0));
    EXPECT_EQ(game.output(), closing[0] + "\n" + closing[1] + "\n" + closing[2] + "\n\n");

    // The closing text stays until a key.
    EXPECT_EQ(game.waitForExit(0.5), std::nullopt);
    game.press({"q"});
    EXPECT_EQ(game.waitForExit(10.0), 0);
    EXPECT_EQ(game.errors(), "");
}

TEST(WindowEndToEnd, AResizedWindowKeepsAWholeScaleAndClosingItEndsTheGame) {
    XServer server;
    WindowGame game(server, {"--window"});
    ASSERT_NE(game.window(), 0u) << game.errors();
    ASSERT_TRUE(rowContains(game, 25, "Press any key to begin"));
    game.press({"x"});
    ASSERT_TRUE(rowContains(game, 16, "(0) BEGIN RACE!"));

    // Too small for two pictures: one, in the middle, black around.
    runTool({"xdotool", "windowsize", std::to_string(game.window()), "1000", "600"});
    const PictureLayout small{1, 140, 100};
    ASSERT_TRUE(waitUntil([&] { return game.screenshot().width() == 1000; }, 10.0));
    ASSERT_TRUE(waitUntil([&] { return row(game.screenshot(), 16, small).find("(0) BEGIN RACE!") != std::string::npos; },
                          10.0));
    const test::Picture resized = game.screenshot();
    for (int number = 1; number <= kScreenRows; ++number)
        EXPECT_EQ(row(resized, number, small).find('\0'), std::string::npos) << number;
    for (int x = 0; x < 1000; x += 7) {
        EXPECT_EQ(resized.rgb(x, 99), 0u) << x;
        EXPECT_EQ(resized.rgb(x, 500), 0u) << x;
    }

    game.close();
    EXPECT_EQ(game.waitForExit(10.0), 0);
    EXPECT_EQ(game.output(), "");
    EXPECT_EQ(game.errors(), "");
}

// A pseudo-terminal's far end, for a game whose standard error is a
// terminal; closed with the object.
class PseudoTerminal {
public:
    PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
    }
    ~PseudoTerminal() { ::close(master_); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    std::string terminalPath() const { return ::ptsname(master_); }
    // What has been written to the terminal so far.
    std::string written() const {
        std::string text;
        pollfd ready{master_, POLLIN, 0};
        std::array<char, 256> bytes{};
        while (::poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN) != 0) {
            const ssize_t count = ::read(master_, bytes.data(), bytes.size());
            if (count <= 0) break;
            text.append(bytes.data(), static_cast<std::size_t>(count));
        }
        return text;
    }

private:
    int master_;
};

// Started from a menu, nobody sees standard error: the reason shows in a
// message window as well, and the game ends once it is dismissed. From a
// terminal the line is enough.
TEST(WindowEndToEnd, AFontThatCannotBeUsedStopsBeforeAnyWindowAndSaysWhy) {
    XServer server;
    test::ScratchFolder scratch;
    const std::string font = scratch.write("broken.psf", {0x36, 0x04, 0x02});
    const std::string line = "dravenix: cannot use the font " + font + ": the PSF header is cut short\n";
    {
        WindowGame game(server, {"--window", "--font", font});
        const unsigned long box = findWindowNamed(server, "Dravenix cannot start");
        ASSERT_NE(box, 0u) << game.errors();
        EXPECT_EQ(game.errors(), line);
        EXPECT_EQ(game.waitForExit(0.2), std::nullopt) << "the game did not wait for the message to be read";
        closeWindow(server, box);
        EXPECT_EQ(game.waitForExit(10.0), 1);
        EXPECT_EQ(game.output(), "");
    }
    PseudoTerminal terminal;
    test::ProcessSetup setup;
    setup.errors = terminal.terminalPath();
    test::Process game({DRAVENIX_BINARY, "--window", "--font", font}, setup);
    EXPECT_EQ(game.waitForExit(10.0), 1);
    EXPECT_EQ(terminal.written(), "dravenix: cannot use the font " + font + ": the PSF header is cut short\r\n");
    int status = 0;
    runTool({"xdotool", "search", "--name", "^Dravenix"}, &status);
    EXPECT_NE(status, 0) << "a window was opened";
}

// The screen's rows as the window shows them.
std::vector<std::string> screenRows(WindowGame& game) {
    const test::Picture shot = game.screenshot();
    std::vector<std::string> rows;
    for (int number = 1; number <= kScreenRows; ++number) rows.push_back(row(shot, number));
    return rows;
}

bool atPrompt(WindowGame& game, std::vector<std::string>& rows) {
    return waitUntil([&] {
        rows = screenRows(game);
        return rows[24].rfind("ENTER COMMAND >", 0) == 0 && rows[21].rfind("   Lane Up", 0) == 0;
    }, 10.0);
}

// A turn of one command on keypad keys, the space bar at its end; the
// race screen at the next prompt (empty if it never came).
std::vector<std::string> playTurn(WindowGame& game, const std::string& key) {
    game.press({key});
    std::vector<std::string> rows;
    if (!rowStartsWith(game, 22, "Movement Complete! Press Spacebar to Advance...")) return {};
    game.press({"space"});
    if (!atPrompt(game, rows)) return {};
    return rows;
}

std::string lastLine(const std::string& text) {
    const std::size_t end = text.size() > 1 ? text.rfind('\n', text.size() - 2) : std::string::npos;
    return end == std::string::npos ? text : text.substr(end + 1);
}

const std::string kEndsEarly = ": the recording ends here, before the game did\n";

TEST(WindowEndToEnd, AClosedWindowLeavesAGameThatGoesOnFromItsScreenToOneCompleteRecording) {
    XServer server;
    test::ScratchFolder files;
    const std::string recording = (files / "game.rec").string();
    std::vector<std::string> standing;
    {
        WindowGame game(server, {"--window", "--seed", "4000000000", "--record", recording});
        ASSERT_NE(game.window(), 0u) << game.errors();
        ASSERT_TRUE(rowContains(game, 25, "Press any key to begin"));
        game.press({"x"});
        ASSERT_TRUE(rowContains(game, 16, "(0) BEGIN RACE!"));
        game.press({"2", "0"});
        ASSERT_TRUE(atPrompt(game, standing));
        for (const char* key : {"KP_6", "KP_9"}) {
            standing = playTurn(game, key);
            ASSERT_FALSE(standing.empty()) << key;
        }
        game.close();
        EXPECT_EQ(game.waitForExit(10.0), 0);
        EXPECT_EQ(game.errors(), "");
    }
    const std::string cutOff = files.read("game.rec");
    ASSERT_EQ(cutOff.find("\nend "), std::string::npos) << cutOff;
    {
        // Played out unseen, it stops where the file does; the window says so
        // until a key.
        WindowGame replay(server, {"--window", "--replay", recording, "--speed", "0"});
        ASSERT_TRUE(waitUntil([&] { return replay.errors().find(kEndsEarly) != std::string::npos; }, 10.0))
            << replay.errors();
        EXPECT_EQ(replay.errors().rfind("dravenix: " + recording + ":", 0), 0u) << replay.errors();
        EXPECT_TRUE(waitUntil([&] { return replay.title() == "Dravenix - replay of " + recording + " - the recording ends here"; }))
            << replay.title();
        replay.press({"q"});
        EXPECT_EQ(replay.waitForExit(10.0), 0);
    }
    {
        WindowGame game(server, {"--window", "--continue", recording});
        ASSERT_NE(game.window(), 0u) << game.errors();
        std::vector<std::string> shown;
        EXPECT_TRUE(atPrompt(game, shown));
        EXPECT_EQ(shown, standing) << "not the screen the game stood at";
        ASSERT_FALSE(playTurn(game, "KP_5").empty()) << "the game does not go on";
        game.press({"Escape"});
        ASSERT_TRUE(rowStartsWith(game, 1, "Look at that loser crawl to die"));
        game.press({"q"});
        EXPECT_EQ(game.waitForExit(10.0), 0);
        EXPECT_EQ(game.errors(), "");
    }
    const std::string complete = files.read("game.rec");
    EXPECT_EQ(complete.rfind(cutOff, 0), 0u) << "the cut-off part was changed";
    EXPECT_EQ(lastLine(complete).rfind("end ", 0), 0u) << complete;
    {
        WindowGame replay(server, {"--window", "--replay", recording, "--speed", "0"});
        ASSERT_TRUE(rowStartsWith(replay, 1, "Look at that loser crawl to die"));
        replay.press({"q"});
        EXPECT_EQ(replay.waitForExit(10.0), 0);
        EXPECT_EQ(replay.errors(), "");
        EXPECT_NE(replay.output().find("be proud of!"), std::string::npos) << replay.output();
    }
    WindowGame again(server, {"--window", "--continue", recording});
    EXPECT_EQ(again.waitForExit(10.0), 1);
    EXPECT_EQ(again.errors(), "dravenix: " + recording + ": that game is over; replay it with --replay\n");
    EXPECT_EQ(files.read("game.rec"), complete);
}

TEST(WindowEndToEnd, AReplaysTitleNamesItsFileAndThePause) {
    XServer server;
    test::ScratchFolder files;
    const std::string recording = (files / "game.rec").string();
    {
        WindowGame game(server, {"--window", "--seed", "7", "--record", recording});
        ASSERT_NE(game.window(), 0u) << game.errors();
        ASSERT_TRUE(rowContains(game, 25, "Press any key to begin"));
        game.press({"x"});
        ASSERT_TRUE(rowContains(game, 16, "(0) BEGIN RACE!"));
        game.press({"Escape"});
        ASSERT_TRUE(rowStartsWith(game, 1, "Look at that loser crawl to die"));
        game.press({"q"});
        ASSERT_EQ(game.waitForExit(10.0), 0);
    }
    // Slowed down so that it is still running when the keys come.
    WindowGame replay(server, {"--window", "--replay", recording, "--speed", "0.1"});
    ASSERT_NE(replay.window(), 0u) << replay.errors();
    const std::string title = "Dravenix - replay of " + recording;
    EXPECT_TRUE(waitUntil([&] { return replay.title() == title; })) << replay.title();
    replay.press({"space"});
    EXPECT_TRUE(waitUntil([&] { return replay.title() == title + " (paused)"; })) << replay.title();
    replay.press({"space"});
    EXPECT_TRUE(waitUntil([&] { return replay.title() == title; })) << replay.title();
    replay.press({"Escape"});
    EXPECT_EQ(replay.waitForExit(10.0), 0);
    EXPECT_EQ(replay.output(), "");
    EXPECT_EQ(replay.errors(), "");
}

}  // namespace
}  // namespace dravenix::e2e
