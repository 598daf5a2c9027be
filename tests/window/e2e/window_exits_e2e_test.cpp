// How the window game ends, as a launcher sees it, with a standard output
// that was closed or cannot take the closing text; and at rest while it
// waits. (Its ends by a signal are among the desktop tests.)

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/window/e2e/x_session.h"

namespace dravenix::e2e {
namespace {

// The game started through bash with the redirections given, standard error
// in `err`; the state of the game is followed through its recording.
class RedirectedGame {
public:
    RedirectedGame(const std::string& redirects, const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{"bash", "-c", "exec \"$0\" \"$@\" " + redirects, DRAVENIX_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        test::ProcessSetup setup;
        setup.output = scratch_ / "out";
        setup.errors = scratch_ / "err";
        // Only a sanitizer build reads it.
        setup.environment = {"LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"};
        game_.emplace(argv, setup);
    }
    unsigned long window() {
        if (window_ == 0)
            waitUntil(
                [&] {
                    int status = 0;
                    const std::string found = runTool({"xdotool", "search", "--name", "^Dravenix$"}, &status);
                    if (status == 0 && !found.empty()) window_ = std::stoul(found);
                    return window_ != 0;
                },
                10.0);
        if (window_ != 0) runTool({"xdotool", "windowfocus", std::to_string(window_)});
        return window_;
    }
    void press(const std::string& key) { runTool({"xdotool", "key", key}); }
    std::optional<int> waitForExit(double seconds) { return game_->waitForExit(seconds); }
    std::string errors() const { return scratch_.read("err"); }
    const test::ScratchFolder& scratch() const { return scratch_; }

private:
    test::ScratchFolder scratch_;
    std::optional<test::Process> game_;
    unsigned long window_ = 0;
};

// Plays to the closing text, followed by the recording: any key at the
// title, Escape at the car selection; then a key ends the game.
void playToTheEnd(RedirectedGame& game, const std::string& recording) {
    ASSERT_NE(game.window(), 0u) << game.errors();
    const auto recorded = [&](const std::string& line) {
        return waitUntil([&] { return test::readFile(recording).find("\n" + line) != std::string::npos; }, 10.0);
    };
    // The window takes keys once it shows: pressed until one is read.
    ASSERT_TRUE(waitUntil([&] {
        game.press("x");
        return recorded("k x ");
    }, 10.0)) << test::readFile(recording);
    game.press("Escape");
    ASSERT_TRUE(recorded("end ")) << test::readFile(recording);
    game.press("q");
}

TEST(WindowExits, AClosedStandardOutputIsDevNullAndTheRecordingTakesNothingElse) {
    XServer server;
    test::ScratchFolder files;
    const std::string recording = (files / "game.rec").string();
    RedirectedGame game(">&-", {"--window", "--seed", "3000000002", "--record", recording});
    ASSERT_NO_FATAL_FAILURE(playToTheEnd(game, recording));
    EXPECT_EQ(game.waitForExit(10.0), 0);
    EXPECT_EQ(game.errors(), "");
    const std::string written = files.read("game.rec");
    EXPECT_EQ(written.find("be proud of"), std::string::npos) << written;
    const std::size_t end = written.rfind("\nend ");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(written.find('\n', end + 1), written.size() - 1) << "something after the end record:\n" << written;
}

TEST(WindowExits, AStandardOutputThatCannotTakeTheClosingTextIsReported) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    XServer server;
    test::ScratchFolder files;
    const std::string recording = (files / "game.rec").string();
    RedirectedGame game(">/dev/full", {"--window", "--seed", "3000000003", "--record", recording});
    ASSERT_NO_FATAL_FAILURE(playToTheEnd(game, recording));
    EXPECT_EQ(game.waitForExit(10.0), 1);
    EXPECT_EQ(game.errors(), "dravenix: cannot write to standard output: No space left on device\n");
}

// Processor ticks of a process so far (its own, user and system), or -1.
long processorTicks(int pid) {
    const std::string stat = test::readFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return -1;
    std::istringstream fields(stat.substr(nameEnd + 2));
    std::vector<std::string> field;
    for (std::string one; fields >> one;) field.push_back(one);
    return field.size() > 12 ? std::stol(field[11]) + std::stol(field[12]) : -1;
}

TEST(WindowExits, AWaitingPromptLeavesTheProcessorAtRest) {
    XServer server;
    WindowGame game(server, {"--window"});
    ASSERT_NE(game.window(), 0u) << game.errors();
    ASSERT_TRUE(waitUntil(
        [&] {
            return test::readRow(game.screenshot(), test::defaultCellFont(), PictureLayout{2, 0, 0}, 25)
                       .find("Press any key to begin") != std::string::npos;
        },
        10.0));
    // Two seconds of the blinking prompt: some tens of waits a second, each
    // drawing a few cells. A wait that returns at once would take all of a
    // processor; a fifth of one is far more than the prompt needs.
    const long before = processorTicks(game.pid());
    ASSERT_GE(before, 0);
    ::usleep(2000000);
    const long after = processorTicks(game.pid());
    EXPECT_LT(after - before, 2 * ::sysconf(_SC_CLK_TCK) / 5) << "ticks in two seconds";
    game.close();
    EXPECT_EQ(game.waitForExit(10.0), 0);
}

}  // namespace
}  // namespace dravenix::e2e
