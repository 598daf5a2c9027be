// Thousands of random game keys, never Escape or Ctrl-C: the game is still
// running afterwards or has ended at a closing text, and never by a signal.
// The seed is printed; DRAVENIX_KEY_STORM_SEED=<seed> plays the same keys
// again.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/terminal/e2e/tmux_session.h"

namespace dravenix::e2e {
namespace {

constexpr int kKeys = 4000;
constexpr int kKeysPerSend = 200;

std::vector<std::string> keyPool() {
    std::vector<std::string> pool{"Space", "BSpace", "Up",  "Down", "Left", "Right", "Home", "End", "PPage",
                                  "NPage", "IC",     "DC",  "Tab",  "Enter"};
    for (int f = 1; f <= 12; ++f) pool.push_back("F" + std::to_string(f));
    for (char c = 'a'; c <= 'z'; ++c) pool.emplace_back(1, c);
    // The game's own keys twice over, so that races and prompts are played.
    for (int twice = 0; twice < 2; ++twice) {
        for (const char c : std::string("0123456789AGMNTY")) pool.emplace_back(1, c);
        pool.emplace_back("Space");
    }
    return pool;
}

// Cursor keys in the forms tmux itself does not send.
const std::vector<std::string> kRawSequences{"\x1bOA", "\x1bOD", "\x1b[1;5C", "\x1b[[B", "\x1bOP", "\x1b[15;2~", "\x08"};

TEST(KeyStorm, RandomGameKeysNeverKillTheGame) {
    const char* chosen = std::getenv("DRAVENIX_KEY_STORM_SEED");
    const auto seed = chosen != nullptr
                          ? static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 10))
                          : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed) + " (DRAVENIX_KEY_STORM_SEED=" + std::to_string(seed) + " again)");
    std::printf("key storm seed %u\n", seed);
    std::fflush(stdout);
    std::mt19937 random(seed);
    const std::vector<std::string> pool = keyPool();

    ScratchFolder scratch;
    TmuxSession pane(80, 25, launchScript({}, scratch));
    ASSERT_TRUE(pane.waitForText("Press any key to begin"));
    for (int sent = 0; sent < kKeys; sent += kKeysPerSend) {
        std::vector<std::string> keys;
        for (int i = 0; i < kKeysPerSend; ++i) keys.push_back(pool[random() % pool.size()]);
        pane.sendKeys(keys);
        pane.sendBytes(kRawSequences[random() % kRawSequences.size()]);
    }
    // Everything typed has been read: by the game, or by the script after it.
    ASSERT_TRUE(waitUntil([&] { return pane.unreadInput() == 0; }, 60.0)) << pane.unreadInput() << " bytes unread";

    // A game that has ended gets its status written a moment later.
    if (!processAlive(std::stoi(scratch.read("game.pid")))) {
        ASSERT_TRUE(waitUntil([&] { return !scratch.read("status").empty(); }));
    }
    const std::string status = scratch.read("status");
    std::string screen;
    for (const std::string& row : pane.rows()) screen += row + "\n";
    SCOPED_TRACE("screen at the end:\n" + screen);
    if (!status.empty()) {
        EXPECT_EQ(status, "0\n");
        EXPECT_TRUE(pane.screenContains("Dravenix")) << "no closing text";
        EXPECT_EQ(scratch.read("stty.after"), scratch.read("stty.before"));
    }
}

}  // namespace
}  // namespace dravenix::e2e
