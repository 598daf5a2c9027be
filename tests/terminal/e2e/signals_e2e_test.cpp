// What happens to the terminal behind the game's back: stopped and continued
// from outside (with its screen scribbled over, its modes reset and its size
// changed meanwhile), a non-blocking terminal whose input another program
// takes first, the hang-up with and without its signal, and SIGHUP ignored
// from the start as under nohup.

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/terminal/e2e/game_steps.h"
#include "tests/terminal/e2e/tmux_session.h"

namespace dravenix::e2e {
namespace {

const std::string kRako = "Rako     - Car Status";
const std::string kTarsik = "Tarsik   - Car Status";
// The fields of /proc/<pid>/stat after the name: [0] the state, [11] and
// [12] its own processor time, [13] and [14] that of its reaped children,
// in clock ticks. Empty once the process has gone.
std::vector<std::string> statFields(const std::string& stat) {
    std::vector<std::string> fields;
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return fields;
    std::istringstream rest(stat.substr(nameEnd + 1));
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

std::vector<std::string> statFields(int pid) {
    return statFields(test::readFile("/proc/" + std::to_string(pid) + "/stat"));
}

bool isStopped(int pid) {
    const std::vector<std::string> fields = statFields(pid);
    return !fields.empty() && fields[0] == "T";
}

long ticks(const std::vector<std::string>& fields, std::size_t first) {
    return fields.size() > first + 1 ? std::stol(fields[first]) + std::stol(fields[first + 1]) : -1;
}

TEST(Signals, StoppedFromOutsideTheGameTakesItsTerminalBackAndRedraws) {
    ScratchFolder scratch;
    TmuxSession pane(80, 25, launchScript({}, scratch));
    ASSERT_NO_FATAL_FAILURE(reachCarSelection(pane, scratch));
    const int pid = gamePid(scratch);
    pane.sendKeys({"2"});
    ASSERT_TRUE(pane.waitForText(kRako));
    const std::vector<std::string> before = pane.rows();

    // Meanwhile another program writes over the screen and puts the modes
    // back to a shell's (echo, whole lines).
    ::kill(pid, SIGSTOP);
    ASSERT_TRUE(waitUntil([&] { return isStopped(pid); }));
    pane.writeToTerminal("\x1b[2J\x1b[Hscribbled over\r\n");
    ASSERT_EQ(runCommand({"stty", "-F", pane.terminalPath(), "sane"}).status, 0);
    ASSERT_TRUE(pane.waitForText("scribbled over"));
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(waitUntil([&] { return pane.rows() == before; })) << "not redrawn";
    // Keys one at a time again, taken once: the tips, left by the next key,
    // then the first car. With whole lines they would wait for Enter.
    pane.sendKeys({"t", "x", "1"});
    ASSERT_TRUE(pane.waitForText(kTarsik));
    EXPECT_FALSE(pane.screenContains("scribbled over"));
    EXPECT_FALSE(pane.screenContains("tx1")) << "echoed";

    pane.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntil([&] { return scratch.read("status") == "0\n"; }));
    EXPECT_EQ(scratch.read("stty.after"), scratch.read("stty.before"));
}

TEST(Signals, AResizeWhileStoppedIsSeenWhenTheGameGoesOn) {
    ScratchFolder scratch;
    TmuxSession pane(80, 25, launchScript({}, scratch));
    ASSERT_NO_FATAL_FAILURE(reachCarSelection(pane, scratch));
    const int pid = gamePid(scratch);
    const std::vector<std::string> before = pane.rows();

    struct Row {
        const char* name;
        int columns;
        int rows;
    };
    // Too small: the notice, then the game as it was once large enough.
    // Larger: the game at the top left, the rest blank.
    for (const Row& row : std::vector<Row>{{"too small", 60, 20}, {"larger", 100, 30}}) {
        SCOPED_TRACE(row.name);
        ::kill(pid, SIGSTOP);
        ASSERT_TRUE(waitUntil([&] { return isStopped(pid); }));
        pane.resize(120, 40);
        pane.resize(row.columns, row.rows);
        ASSERT_TRUE(waitUntil([&] { return pane.rows().size() == static_cast<std::size_t>(row.rows); }));
        ::kill(pid, SIGCONT);
        if (row.rows < 25) {
            ASSERT_TRUE(pane.waitForText("Now:    60 columns x 20 rows"));
            pane.resize(80, 25);
            ASSERT_TRUE(waitUntil([&] { return pane.rows() == before; }));
        } else {
            ASSERT_TRUE(waitUntil([&] {
                const std::vector<std::string> shown = pane.rows();
                return shown.size() == 30 && std::vector<std::string>(shown.begin(), shown.begin() + 25) == before;
            }));
            const std::vector<std::string> shown = pane.rows();
            for (std::size_t blank = 25; blank < shown.size(); ++blank) EXPECT_EQ(shown[blank], "") << blank + 1;
        }
    }
    pane.sendKeys({"2"});
    ASSERT_TRUE(pane.waitForText(kRako));
    EXPECT_TRUE(scratch.read("status").empty());
}

// The game at the car selection on a terminal left non-blocking, as an
// earlier program may leave it: set on the pane's open terminal, which the
// game shares.
class NonBlockingTerminal : public testing::Test {
protected:
    void SetUp() override {
        GameLaunch launch;
        launch.prelude =
            "python3 -c 'import fcntl, os; fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)'";
        pane_.emplace(80, 25, launchScript(launch, scratch_));
        ASSERT_NO_FATAL_FAILURE(reachCarSelection(*pane_, scratch_));
        pid_ = gamePid(scratch_);
    }

    ScratchFolder scratch_;
    std::optional<TmuxSession> pane_;
    int pid_ = -1;
};

TEST_F(NonBlockingTerminal, ReadsThatFindNothingKeepTheGame) {
    // Another reader of the terminal takes the bytes that woke the game: the
    // read finds nothing (EAGAIN). strace makes every other read of the
    // running game fail so, with the bytes left waiting for the next one.
    if (runCommand({"strace", "-o", "/dev/null", "true"}).status != 0) GTEST_SKIP() << "no strace that can trace here";
    {
        test::ProcessSetup setup;
        setup.errors = scratch_ / "strace.err";
        test::Process tracer({"strace", "-p", std::to_string(pid_), "-o", (scratch_ / "trace").string(), "-e",
                              "trace=read", "-e", "inject=read:error=EAGAIN:when=1+2"},
                             setup);
        if (!waitUntil([&] { return scratch_.read("strace.err").find("attached") != std::string::npos; }))
            GTEST_SKIP() << "strace cannot attach: " << scratch_.read("strace.err");
        // The tips, left again by the next key, then the second car.
        for (const char* key : {"t", "x", "2"}) pane_->sendKeys({key});
        ASSERT_TRUE(pane_->waitForText(kRako));
        tracer.signalGroup(SIGTERM);
        ASSERT_TRUE(tracer.waitForExit(10.0));
    }
    EXPECT_NE(scratch_.read("trace").find("read(0, 0x"), std::string::npos) << "no read of the terminal failed:\n"
                                                                             << scratch_.read("trace");
    EXPECT_EQ(scratch_.read("status"), "");
    pane_->sendKeys({"Escape"});
    ASSERT_TRUE(waitUntil([&] { return scratch_.read("status") == "0\n"; })) << scratch_.read("status");
}

// A terminal another program left non-blocking: were it taken over as found,
// curses would retry a held write at once, for as long as the output is
// held, at the full speed of a processor.
TEST_F(NonBlockingTerminal, HeldOutputLeavesTheGameAtRest) {
    // Ctrl-S holds the game's output (its modes keep IXON); the 2 asks for a
    // new screen.
    pane_->sendKeys({"C-s"});
    pane_->sendKeys({"2"});
    ASSERT_TRUE(waitUntil([&] { return pane_->unreadInput() == 0; }));
    // Asleep at every look for half a second, as a blocked write is.
    int asleep = 0;
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<std::string> fields = statFields(pid_);
        asleep = !fields.empty() && fields[0] == "S" ? asleep + 1 : 0;
        return asleep >= 25;
    })) << "the game runs on while its output is held";
    pane_->sendKeys({"C-q"});
    ASSERT_TRUE(pane_->waitForText(kRako));
}

TEST(Signals, SighupIgnoredFromTheStartStaysIgnoredWhileTheTerminalIsThere) {
    ScratchFolder scratch;
    GameLaunch launch;
    launch.prelude = "trap '' HUP";
    TmuxSession pane(80, 25, launchScript(launch, scratch));
    ASSERT_NO_FATAL_FAILURE(reachCarSelection(pane, scratch));
    const int pid = gamePid(scratch);
    ::kill(pid, SIGHUP);
    ::kill(pid, SIGHUP);
    pane.sendKeys({"2"});
    ASSERT_TRUE(pane.waitForText(kRako));
    EXPECT_TRUE(processAlive(pid));
    pane.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntil([&] { return !scratch.read("status").empty(); }));
    EXPECT_EQ(scratch.read("status"), "0\n");
    EXPECT_EQ(scratch.read("stty.after"), scratch.read("stty.before"));
}

TEST(Signals, AGoneTerminalEndsTheGameWithoutSpinning) {
    struct Row {
        const char* name;
        std::string prelude;
        bool keysUnread;     // typed while the game was stopped, never read
        std::string status;  // "" where the hang-up signal ends the script too
    };
    // With SIGHUP ignored the game must notice the failing reads on its own
    // and end as when any read fails: status 1. How fast it goes is for
    // scripts/measure_terminal.py; here only that it goes, and without
    // burning the processor on the way.
    const std::vector<Row> rows{
        {"hang-up signal", "", false, ""},
        {"hang-up ignored", "trap '' HUP", false, "1\n"},
        {"hang-up ignored, keys left unread", "trap '' HUP", true, "1\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchFolder scratch;
        GameLaunch launch;
        launch.prelude = row.prelude;
        // The children's processor time, the game's among them, once it is
        // reaped.
        launch.after = "cat /proc/$$/stat > script.stat";
        TmuxSession pane(80, 25, launchScript(launch, scratch));
        ASSERT_NO_FATAL_FAILURE(reachCarSelection(pane, scratch));
        const int pid = gamePid(scratch);
        if (row.keysUnread) {
            ::kill(pid, SIGSTOP);
            ASSERT_TRUE(waitUntil([&] { return isStopped(pid); }));
            pane.sendKeys({"2", "t"});
            ASSERT_TRUE(waitUntil([&] { return pane.unreadInput() == 2; }));
        }
        const long ticksBefore = ticks(statFields(pid), 11);
        ASSERT_GE(ticksBefore, 0);
        pane.hangUp();
        if (row.keysUnread) ::kill(pid, SIGCONT);
        ASSERT_TRUE(waitUntil([&] { return !processAlive(pid); })) << "still running after the hang-up";
        if (row.status.empty()) continue;
        ASSERT_TRUE(waitUntil([&] { return !scratch.read("status").empty(); }));
        EXPECT_EQ(scratch.read("status"), row.status);
        const long ticksAtEnd = ticks(statFields(scratch.read("script.stat")), 13);
        ASSERT_GE(ticksAtEnd, 0);
        // A second of processor time: a read failing again and again, not
        // the few system calls of an orderly end (or a sanitizer's report).
        EXPECT_LT(ticksAtEnd - ticksBefore, ::sysconf(_SC_CLK_TCK)) << "spun after the hang-up";
    }
}

}  // namespace
}  // namespace dravenix::e2e
