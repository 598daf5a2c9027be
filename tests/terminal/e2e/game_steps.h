#pragma once
// Steps several end-to-end tests take with the game in a pane.

#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/e2e/tmux_session.h"

namespace dravenix::e2e {

inline const std::string kCarSelection = "BEGIN RACE!";

// The game's pid as the launch script wrote it, or -1 before that.
inline int gamePid(const ScratchFolder& scratch) {
    const std::string text = scratch.read("game.pid");
    return text.empty() ? -1 : std::stoi(text);
}

// Starts the game and brings it to the car selection screen.
inline void reachCarSelection(const TmuxSession& pane, const ScratchFolder& scratch) {
    ASSERT_TRUE(pane.waitForText("Press any key to begin"));
    pane.sendKeys({"x"});
    ASSERT_TRUE(pane.waitForText(kCarSelection));
    ASSERT_GT(gamePid(scratch), 0);
}

}  // namespace dravenix::e2e
