// What the game finds at its start and must leave as it was: a standard
// error closed by the program that started it, a file size limit its
// recording runs into, a terminal left non-blocking and ended by a signal.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/terminal/e2e/game_steps.h"
#include "tests/terminal/e2e/tmux_session.h"

namespace dravenix::e2e {
namespace {

// Follows the symbolic link that Linux keeps under /proc for each open descriptor of a process.
// Any error gives "(closed)" instead of an exception, be it a closed descriptor or a process
// already gone, so the tests can compare plain strings.
std::string linkOf(int pid, int fd) {
    std::error_code error;
    const std::filesystem::path target =
        std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error);
    return error ? "(closed)" : target.string();
}

TEST(Descriptors, AClosedStandardErrorIsDevNullAndTheRecordingTakesNoneOfTheThree) {
    ScratchFolder scratch;
    GameLaunch launch;
    launch.arguments = {"--record", "game.rec"};
    // Starts the game with descriptor 2 closed. Opening a file takes the lowest free number, so
    // unless 2 is filled first, a file the game opens could become its standard error and receive
    // its messages.
    launch.redirects = "2>&-";
    TmuxSession pane(80, 25, launchScript(launch, scratch));
    ASSERT_NO_FATAL_FAILURE(reachCarSelection(pane, scratch));
    const int pid = gamePid(scratch);
    EXPECT_EQ(linkOf(pid, 2), "/dev/null");
    for (const int fd : {0, 1}) EXPECT_EQ(linkOf(pid, fd).rfind("/dev/pts/", 0), 0u) << fd << ": " << linkOf(pid, fd);
    pane.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntil([&] { return !scratch.read("status").empty(); }));
    EXPECT_EQ(scratch.read("status"), "0\n");
    const std::string recording = scratch.read("game.rec");
    // The line break before "end " ties the match to the start of a record.
    EXPECT_NE(recording.find("\nend "), std::string::npos) << recording;
}

TEST(Descriptors, AFileSizeLimitCutsTheRecordingAndTheGameEndsByItsCleanPath) {
    ScratchFolder scratch;
    GameLaunch launch;
    // 4 kB; a key typed at the car selection takes about 8 bytes.
    launch.prelude = "ulimit -f 4";
    launch.arguments = {"--record", "game.rec"};
    launch.redirects = "2> err";
    TmuxSession pane(80, 25, launchScript(launch, scratch));
    ASSERT_NO_FATAL_FAILURE(reachCarSelection(pane, scratch));
    // Keys the car selection ignores, past the limit.
    for (int burst = 0; burst < 4; ++burst) pane.sendBytes(std::string(250, 'z'));
    // The 4 bursts make 1000 keys, at about 8 bytes each some 8000 bytes, well past the limit of
    // 4096. Waiting until they are read puts the Escape after them.
    ASSERT_TRUE(waitUntil([&] { return pane.unreadInput() == 0; }));
    pane.sendKeys({"Escape"});
    ASSERT_TRUE(waitUntil([&] { return !scratch.read("status").empty(); })) << scratch.read("err");
    // Not 153, a death by SIGXFSZ.
    EXPECT_EQ(scratch.read("status"), "1\n");
    EXPECT_EQ(scratch.read("stty.after"), scratch.read("stty.before"));
    // Back on the normal screen, with the cursor visible.
    EXPECT_EQ(pane.query("#{alternate_on} #{cursor_flag}"), "0 1");
    EXPECT_TRUE(pane.screenContains("be proud of!"));
    const std::string errors = scratch.read("err");
    EXPECT_EQ(errors.rfind("dravenix: game.rec: the recording could not be written (File too large)", 0), 0u) << errors;
    // Cut back to its last whole record.
    const std::string recording = scratch.read("game.rec");
    EXPECT_GT(recording.size(), 1000u);
    EXPECT_LE(recording.size(), 4096u);
    // The size checks above let the test run on after a failure, and back() must not be called on
    // an empty string.
    ASSERT_FALSE(recording.empty());
    EXPECT_EQ(recording.back(), '\n');
    EXPECT_EQ(recording.rfind("dravenix-journal ", 0), 0u);
}

TEST(Descriptors, ANonBlockingTerminalIsLeftNonBlockingHoweverTheGameEnds) {
    struct Row {
        const char* name;
        std::vector<std::string> keys;  // typed, or else
        int signal;                     // sent to the game alone
        std::string status;
    };
    // A death by signal reads as 128 plus its number: 15 gives 143, 1 gives 129, and 2 from Ctrl-C
    // gives 130.
    const std::vector<Row> rows{
        {"Escape", {"Escape"}, 0, "0\n"},
        {"SIGTERM", {}, SIGTERM, "143\n"},
        {"SIGHUP", {}, SIGHUP, "129\n"},
        {"Ctrl-C", {"C-c"}, 0, "130\n"},
    };
    // Asks descriptor 0, since standard output is redirected to a file, and writes no line break,
    // so the file holds just the word.
    const std::string flagOf =
        "python3 -c 'import fcntl, os, sys; sys.stdout.write(\"non-blocking\" if fcntl.fcntl(0, fcntl.F_GETFL) & "
        "os.O_NONBLOCK else \"blocking\")'";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchFolder scratch;
        GameLaunch launch;
        // O_NONBLOCK belongs to the open terminal, not to a process, so it outlives the python3
        // that sets it. Ctrl-C reaches the shell too: the trap keeps the script alive to write its
        // files, and, unlike an ignored signal, is reset to the default in the programs it starts.
        launch.prelude =
            "trap 'true' INT\n"
            "python3 -c 'import fcntl, os; fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)'\n" +
            flagOf + " > flag.before";
        launch.after = flagOf + " > flag.after";
        TmuxSession pane(80, 25, launchScript(launch, scratch));
        ASSERT_NO_FATAL_FAILURE(reachCarSelection(pane, scratch));
        // Without this, a flag that was never set could not be told from one the game cleared.
        ASSERT_EQ(scratch.read("flag.before"), "non-blocking");
        if (row.signal != 0)
            ::kill(gamePid(scratch), row.signal);
        else
            pane.sendKeys(row.keys);
        ASSERT_TRUE(waitUntil([&] { return !scratch.read("status").empty(); }));
        EXPECT_EQ(scratch.read("status"), row.status);
        EXPECT_EQ(scratch.read("flag.after"), "non-blocking");
        EXPECT_EQ(scratch.read("stty.after"), scratch.read("stty.before"));
    }
}

}  // namespace
}  // namespace dravenix::e2e
