// Recordings in a real terminal: a game cut off by a signal or a terminal
// that goes, continued from the very screen it stood at and finished into
// one complete recording; two games at one file; the same seed whatever the
// waits; and a replay's title in the terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/terminal/e2e/game_steps.h"
#include "tests/terminal/e2e/tmux_session.h"

namespace dravenix::e2e {
namespace {

const std::string kPrompt = "ENTER COMMAND >";
const std::string kComplete = "Movement Complete! Press Spacebar to Advance...";
const std::string kClosing = "be proud of!";

// The game in an 80x25 pane of its own, with the arguments given; its
// scratch folder holds the launch script's files (status, game.pid).
struct GameInPane {
    explicit GameInPane(const std::vector<std::string>& arguments, GameLaunch launch = {})
        : pane(80, 25, [&] {
              launch.arguments = arguments;
              if (launch.redirects.empty()) launch.redirects = "2> err";
              return launchScript(launch, scratch);
          }()) {}

    // The exit status as the launch script wrote it ("" after 30 s).
    std::string status() const {
        waitUntil([&] { return !scratch.read("status").empty(); }, 30.0);
        const std::string text = scratch.read("status");
        return text.empty() ? "" : text.substr(0, text.size() - 1);
    }
    std::string errors() const { return scratch.read("err"); }

    ScratchFolder scratch;
    TmuxSession pane;
};

bool atPrompt(const std::vector<std::string>& rows) {
    return rows.size() >= 25 && rows[24].rfind(kPrompt, 0) == 0 && rows[21].rfind("   Lane Up", 0) == 0;
}

// The race screen at the command prompt, once it stands there; empty if it
// never does.
std::vector<std::string> raceScreenAtPrompt(const TmuxSession& pane) {
    std::vector<std::string> rows;
    if (!waitUntil([&] { return atPrompt(rows = pane.rows()); }, 20.0)) return {};
    return rows;
}

// Waits of the player's: how long the game sits at a screen before the next
// key.
void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool waitsForSpace(const std::vector<std::string>& rows) {
    // Auto advance takes "Moving cars..." by itself.
    if (rows.size() < 25 || rows[21].rfind("Moving cars...", 0) == 0) return false;
    for (std::size_t r = 20; r < 25; ++r)
        if (rows[r].find("Press Spacebar") != std::string::npos) return true;
    return false;
}

// One command, then the space bar at every message that waits for it, each
// after `wait` milliseconds; the race screen at the next prompt, or nothing
// if it never came.
std::vector<std::string> playTurn(const TmuxSession& pane, const std::string& command, int wait = 0) {
    pane.sendKeys({command});
    // The prompt stays on the screen until the game has read the command.
    if (!waitUntil([&] { return pane.unreadInput() == 0 && !atPrompt(pane.rows()); }, 20.0)) return {};
    for (int message = 0; message < 20; ++message) {
        std::vector<std::string> rows;
        if (!waitUntil([&] { rows = pane.rows(); return atPrompt(rows) || waitsForSpace(rows); }, 20.0)) return {};
        if (atPrompt(rows)) return rows;
        pause(wait);
        pane.sendKeys({"Space"});
        // The next message may read the same: then the key read is enough.
        waitUntil([&] { return pane.unreadInput() == 0 && pane.rows() != rows; }, 5.0);
    }
    return {};
}

// From the title to the first command prompt with the second car, Rako.
void startRace(const GameInPane& game) {
    ASSERT_TRUE(game.pane.waitForText("Press any key to begin")) << game.errors();
    game.pane.sendKeys({"x"});
    ASSERT_TRUE(game.pane.waitForText(kCarSelection));
    game.pane.sendKeys({"2"});
    ASSERT_TRUE(game.pane.waitForText("Rako     - Car Status"));
    game.pane.sendKeys({"0"});
    ASSERT_FALSE(raceScreenAtPrompt(game.pane).empty()) << "no command prompt";
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

bool hasEndRecord(const std::string& recording) {
    for (const std::string& line : linesOf(recording))
        if (line.rfind("end ", 0) == 0) return true;
    return false;
}

struct Interruption {
    const char* name;
    int signalNumber;  // 0: the pane's terminal goes (tmux's server ends)
};

void PrintTo(const Interruption& interruption, std::ostream* out) { *out << interruption.name; }

class ContinueAfter : public testing::TestWithParam<Interruption> {};

TEST_P(ContinueAfter, TheCutOffGameGoesOnFromItsScreenIntoOneCompleteRecording) {
    ScratchFolder files;
    const std::string recording = (files / "game.rec").string();
    std::vector<std::string> standing;
    {
        GameInPane game({"--seed", "3735928559", "--record", recording});
        ASSERT_NO_FATAL_FAILURE(startRace(game));
        for (const char* command : {"6", "9", "6"}) {
            standing = playTurn(game.pane, command);
            ASSERT_FALSE(standing.empty()) << "the turn of " << command << " did not end at a prompt";
        }
        const int pid = gamePid(game.scratch);
        if (GetParam().signalNumber != 0)
            ::kill(pid, GetParam().signalNumber);
        else
            game.pane.hangUp();
        ASSERT_TRUE(waitUntil([&] { return !processAlive(pid); }, 20.0)) << "the game runs on";
    }
    const std::string cutOff = files.read("game.rec");
    ASSERT_FALSE(hasEndRecord(cutOff)) << cutOff;
    ASSERT_EQ(cutOff.back(), '\n') << "a record was left half written";
    {
        GameInPane replay({"--replay", recording, "--speed", "0"});
        EXPECT_EQ(replay.status(), "0");
        const std::string said = replay.errors();
        EXPECT_EQ(said.rfind("dravenix: " + recording + ":", 0), 0u) << said;
        EXPECT_NE(said.find(": the recording ends here, before the game did\n"), std::string::npos) << said;
    }

    {
        GameInPane game({"--continue", recording});
        const std::vector<std::string> shown = raceScreenAtPrompt(game.pane);
        EXPECT_EQ(shown, standing) << "not the screen the game stood at; " << game.errors();
        // The cut-off game's own recording, whole, comes first.
        EXPECT_EQ(files.read("game.rec"), cutOff);
        ASSERT_FALSE(playTurn(game.pane, "5").empty()) << "the game does not go on";
        game.pane.sendKeys({"Escape"});
        EXPECT_TRUE(game.pane.waitForText(kClosing));
        EXPECT_EQ(game.status(), "0");
        EXPECT_EQ(game.errors(), "");
    }
    const std::string complete = files.read("game.rec");
    EXPECT_EQ(complete.rfind(cutOff, 0), 0u) << "the cut-off part was changed";
    EXPECT_EQ(linesOf(complete).back().rfind("end ", 0), 0u) << complete;
    {
        GameInPane replay({"--replay", recording, "--speed", "0"});
        EXPECT_TRUE(replay.pane.waitForText(kClosing));
        EXPECT_EQ(replay.status(), "0");
        EXPECT_EQ(replay.errors(), "");
    }
    {
        GameInPane again({"--continue", recording});
        EXPECT_EQ(again.status(), "1");
        EXPECT_EQ(again.errors(), "dravenix: " + recording + ": that game is over; replay it with --replay\n");
    }
    EXPECT_EQ(files.read("game.rec"), complete);
}

INSTANTIATE_TEST_SUITE_P(Interruptions, ContinueAfter,
                         testing::Values(Interruption{"Sighup", SIGHUP}, Interruption{"Sigterm", SIGTERM},
                                         Interruption{"Sigkill", SIGKILL}, Interruption{"PaneKilled", 0}),
                         [](const testing::TestParamInfo<Interruption>& info) { return std::string(info.param.name); });

TEST(Recordings, ASecondGameAtTheFileGetsOneLineAndLeavesItAlone) {
    ScratchFolder files;
    const std::string recording = (files / "game.rec").string();
    GameInPane first({"--seed", "17", "--record", recording});
    ASSERT_NO_FATAL_FAILURE(startRace(first));
    ASSERT_FALSE(playTurn(first.pane, "6").empty());
    const std::string before = files.read("game.rec");
    ASSERT_FALSE(before.empty());

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--record", recording, "--force"}, std::vector<std::string>{"--continue", recording}}) {
        SCOPED_TRACE(arguments.front());
        GameInPane second(arguments);
        EXPECT_EQ(second.status(), "1");
        EXPECT_EQ(second.errors(), "dravenix: " + recording + ": another game is recording into it\n");
        EXPECT_EQ(files.read("game.rec"), before);
    }

    // The first game goes on recording as before, to its end.
    ASSERT_FALSE(playTurn(first.pane, "8").empty());
    first.pane.sendKeys({"Escape"});
    ASSERT_TRUE(first.pane.waitForText(kClosing));
    EXPECT_EQ(first.status(), "0");
    const std::string after = files.read("game.rec");
    EXPECT_EQ(after.rfind(before, 0), 0u);
    EXPECT_TRUE(hasEndRecord(after));
    GameInPane replay({"--replay", recording, "--speed", "0"});
    EXPECT_TRUE(replay.pane.waitForText(kClosing));
    EXPECT_EQ(replay.status(), "0");
    EXPECT_EQ(replay.errors(), "");
}

// The race screens at each command prompt after the same keys, the waits
// at the title, car selection, tips and messages as given; the car
// selection as it first showed.
struct Race {
    std::vector<std::string> carSelection;
    std::vector<std::vector<std::string>> screens;
};

Race playWithWaits(const std::string& seed, int wait) {
    Race race;
    GameInPane game({"--seed", seed});
    EXPECT_TRUE(game.pane.waitForText("Press any key to begin"));
    pause(wait);
    game.pane.sendKeys({"x"});
    EXPECT_TRUE(game.pane.waitForText(kCarSelection));
    race.carSelection = game.pane.rows();
    pause(wait);
    game.pane.sendKeys({"t"});
    EXPECT_TRUE(waitUntil([&] { return !game.pane.screenContains(kCarSelection); }));
    pause(wait);
    game.pane.sendKeys({"x"});
    EXPECT_TRUE(game.pane.waitForText(kCarSelection));
    game.pane.sendKeys({"3"});
    EXPECT_TRUE(game.pane.waitForText("Tevo     - Car Status"));
    pause(wait);
    game.pane.sendKeys({"0"});
    race.screens.push_back(raceScreenAtPrompt(game.pane));
    for (const char* command : {"6", "6", "8", "g", "3", "9"}) {
        race.screens.push_back(playTurn(game.pane, command, wait));
        if (race.screens.back().empty()) break;
    }
    game.pane.sendKeys({"Escape"});
    EXPECT_TRUE(game.pane.waitForText(kClosing));
    return race;
}

TEST(Seeds, TheSameSeedGivesTheSameRaceWhateverTheWaitsAndAnotherSeedAnotherTrack) {
    const Race quick = playWithWaits("2718281828", 0);
    const Race slow = playWithWaits("2718281828", 1300);
    ASSERT_EQ(quick.screens.size(), 7u);
    ASSERT_EQ(slow.screens.size(), quick.screens.size());
    for (std::size_t k = 0; k < quick.screens.size(); ++k) {
        EXPECT_FALSE(quick.screens[k].empty());
        EXPECT_EQ(slow.screens[k], quick.screens[k]) << "prompt " << k;
    }
    EXPECT_EQ(slow.carSelection, quick.carSelection);

    // Another seed: another first track (the same name, other symbols on it).
    const Race other = playWithWaits("2718281829", 0);
    ASSERT_FALSE(other.screens.front().empty());
    EXPECT_NE(other.screens.front(), quick.screens.front());
}

// A short game recorded: the title, Rako, a race's first prompt, Escape.
void recordShortGame(const std::string& recording) {
    GameInPane game({"--seed", "99", "--record", recording});
    ASSERT_NO_FATAL_FAILURE(startRace(game));
    game.pane.sendKeys({"Escape"});
    ASSERT_TRUE(game.pane.waitForText(kClosing));
    ASSERT_EQ(game.status(), "0");
}

// The pane's title before the game: "inner", with "outer" saved beneath it
// on the terminal's stack of titles, so that a title put back once too
// often shows.
GameLaunch titledLaunch(const std::string& term) {
    GameLaunch launch;
    launch.term = term;
    launch.prelude = "printf '\\033]2;outer\\033\\\\\\033[22;0t\\033]2;inner\\033\\\\'";
    launch.waitForGo = true;
    return launch;
}

TEST(ReplayTitles, TheTerminalsTitleNamesTheReplayAndThePauseAndComesBack) {
    ScratchFolder files;
    const std::string recording = (files / "game.rec").string();
    ASSERT_NO_FATAL_FAILURE(recordShortGame(recording));
    GameInPane replay({"--replay", recording, "--speed", "0.1"}, titledLaunch("xterm-256color"));
    ASSERT_TRUE(waitUntil([&] { return replay.pane.query("#{pane_title}") == "inner"; }));
    replay.scratch.write("go", "");
    const std::string title = "Dravenix - replay of " + recording;
    EXPECT_TRUE(waitUntil([&] { return replay.pane.query("#{pane_title}") == title; }))
        << replay.pane.query("#{pane_title}");
    replay.pane.sendKeys({"Space"});
    EXPECT_TRUE(waitUntil([&] { return replay.pane.query("#{pane_title}") == title + " (paused)"; }))
        << replay.pane.query("#{pane_title}");
    replay.pane.sendKeys({"Space"});
    EXPECT_TRUE(waitUntil([&] { return replay.pane.query("#{pane_title}") == title; }))
        << replay.pane.query("#{pane_title}");
    replay.pane.sendKeys({"Escape"});
    EXPECT_EQ(replay.status(), "0");
    EXPECT_EQ(replay.pane.query("#{pane_title}"), "inner");
    // A replay stopped by Escape leaves nothing of its screen behind.
    for (const std::string& shown : replay.pane.rows()) EXPECT_EQ(shown, "");
}

// Inside tmux (whose terminal type, unlike xterm's, does not save and put
// back the title when the game's screen comes and goes): the game's own
// save and restore alone bring the old title back, however the replay ends.
TEST(ReplayTitles, InsideTmuxTheOldTitleComesBackAtEscapeAndAtASignal) {
    ScratchFolder files;
    const std::string recording = (files / "game.rec").string();
    ASSERT_NO_FATAL_FAILURE(recordShortGame(recording));
    struct Row {
        const char* name;
        int signalNumber;  // 0: Escape
        std::string status;
    };
    for (const Row& row : {Row{"Escape", 0, "0"}, Row{"SIGTERM", SIGTERM, "143"}, Row{"SIGHUP", SIGHUP, "129"}}) {
        SCOPED_TRACE(row.name);
        GameInPane replay({"--replay", recording, "--speed", "0.1"}, titledLaunch("tmux-256color"));
        ASSERT_TRUE(waitUntil([&] { return replay.pane.query("#{pane_title}") == "inner"; }));
        replay.scratch.write("go", "");
        ASSERT_TRUE(waitUntil([&] { return replay.pane.query("#{pane_title}") == "Dravenix - replay of " + recording; }))
            << replay.pane.query("#{pane_title}");
        if (row.signalNumber == 0)
            replay.pane.sendKeys({"Escape"});
        else
            ::kill(gamePid(replay.scratch), row.signalNumber);
        EXPECT_EQ(replay.status(), row.status);
        EXPECT_EQ(replay.pane.query("#{pane_title}"), "inner");
    }
}

TEST(ReplayTitles, ALinuxConsoleGetsNoTitle) {
    ScratchFolder files;
    const std::string recording = (files / "game.rec").string();
    ASSERT_NO_FATAL_FAILURE(recordShortGame(recording));
    GameInPane replay({"--replay", recording, "--speed", "0.1"}, titledLaunch("linux"));
    ASSERT_TRUE(waitUntil([&] { return replay.pane.query("#{pane_title}") == "inner"; }));
    replay.pane.recordOutput(files / "output");
    replay.scratch.write("go", "");
    // Paused and resumed, where a title would be sent again.
    ASSERT_TRUE(waitUntil([&] { return replay.pane.screenContains("Enforcer's Score"); }));
    replay.pane.sendKeys({"Space"});
    replay.pane.sendKeys({"Space"});
    replay.pane.sendKeys({"Escape"});
    EXPECT_EQ(replay.status(), "0");
    EXPECT_EQ(replay.pane.query("#{pane_title}"), "inner");
    const std::string output = files.read("output");
    EXPECT_FALSE(output.empty());
    EXPECT_EQ(output.find("replay of"), std::string::npos);
    EXPECT_EQ(output.find("\x1b]"), std::string::npos) << "a title or other operating system command was sent";
    for (const char* sequence : {"\x1b[22;0t", "\x1b[22;0;0t", "\x1b[23;0t", "\x1b[23;0;0t"})
        EXPECT_EQ(output.find(sequence), std::string::npos) << "a title was saved or put back: " << sequence + 1;
}

}  // namespace
}  // namespace dravenix::e2e
