#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "race/message_queue.h"
#include "screen_text.h"

namespace dravenix {
namespace {

TEST(PostMessage, QueuesInOrderAndOnlyAPauseHoldsTheShowing) {
    struct Case {
        int autoAdvanceTurn;
        int pause;
        int expected;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{1, 1, 0}, Case{1, 5, 0}, Case{1, -1, 1}, Case{0, 0, 0}}) {
        SCOPED_TRACE("pause " + std::to_string(c.pause));
        MessageQueue queue;
        queue.autoAdvanceTurn = c.autoAdvanceTurn;
        postMessage(queue, "Energy Up!", 0);
        postMessage(queue, "Spikes!", c.pause);
        EXPECT_EQ(queue.messages, (std::vector<std::string>{"Energy Up!", "Spikes!"}));
        EXPECT_EQ(queue.autoAdvanceTurn, c.expected);
    }
}

struct ShowMessages : ::testing::Test {
    MemoryConsole console;
    GameContext game{console, gameCatalogue()};
    std::vector<std::vector<std::string>> pages;  // rows 22 to 25 at each wait

    void post(int count, int pause) {
        for (int i = 1; i <= count; ++i) postMessage(game.messages, "Message number " + std::to_string(i), pause);
    }
    std::vector<std::string> messageRows() const {
        std::vector<std::string> rows;
        for (int row = 22; row <= 25; ++row) rows.push_back(console.rowText(row));
        return rows;
    }
    // Answers every wait for a key with the space bar, noting the rows shown.
    void pressSpaceAtEveryWait() {
        console.setKeySource([this] {
            pages.push_back(messageRows());
            return std::string(" ");
        });
    }
    // Notes the rows shown whenever a timed wait idles on a new picture.
    void watchTimedWaits() {
        console.setIdleHook([this] {
            if (pages.empty() || pages.back() != messageRows()) pages.push_back(messageRows());
        });
    }
};

TEST_F(ShowMessages, FourMessagesFillRows22To25AndWaitForSpace) {
    game.messages.autoAdvanceTurn = 0;
    post(4, 1);
    console.typeKeys("ag\x1b");
    console.typeKey("\x1b[A");
    console.typeKeys(" n");
    showMessages(game);

    for (int row = 22; row <= 25; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(console.rowText(row), padded("Message number " + std::to_string(row - 21)));
        EXPECT_EQ(console.screen().cell(row, 1).foreground, 7);
        EXPECT_EQ(console.screen().cell(row, 1).background, 0);
    }
    // Every key before the space is thrown away; the space ends the wait.
    EXPECT_EQ(console.pollKey(), "n");
    EXPECT_TRUE(game.messages.messages.empty());
}

TEST_F(ShowMessages, WaitsForeverWithoutTheSpaceBar) {
    game.messages.autoAdvanceTurn = 0;
    post(1, 0);
    console.typeKeys("0123456789GM");
    EXPECT_THROW(showMessages(game), ScriptExhausted);
}

TEST_F(ShowMessages, AutomaticShowingGoesOnAfterATenthOfASecond) {
    // Starts that are not round, so the wait cannot rely on one; the last is a
    // day's worth of seconds, where a double's fractions are coarser.
    for (const double start : {7.3, 0.05, 86'399.97}) {
        SCOPED_TRACE(start);
        MemoryConsole clocked;
        GameContext paused{clocked, gameCatalogue()};
        clocked.advanceClock(start);
        for (int i = 1; i <= 2; ++i) postMessage(paused.messages, "Message number " + std::to_string(i), 0);
        clocked.typeKeys(" ");
        showMessages(paused);
        // The pause is a tenth of a second: neither shorter nor longer than
        // the clock's step (a millisecond, as a recorded game's clock moves).
        const double pause = clocked.clockSeconds() - start;
        EXPECT_GE(pause, 0.1 - 1e-9);
        EXPECT_LE(pause, 0.1015);
        EXPECT_EQ(clocked.pollCount(), 0);
        EXPECT_TRUE(clocked.keysPending());
        EXPECT_EQ(clocked.rowText(23), padded("Message number 2"));
    }
}

TEST_F(ShowMessages, AfterAShowingTheQueueStartsOver) {
    struct Case {
        int autoAdvance;
        int pause;
        int expected;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{1, 0, 1}, Case{0, 0, 0}}) {
        SCOPED_TRACE("auto advance " + std::to_string(c.autoAdvance) + ", pause " + std::to_string(c.pause));
        game.campaign.autoAdvance = c.autoAdvance;
        game.messages.autoAdvanceTurn = c.autoAdvance;
        game.race.slamKillPending = 1;
        post(3, c.pause);
        console.typeKeys(" ");
        showMessages(game);
        EXPECT_TRUE(game.messages.messages.empty());
        EXPECT_EQ(game.race.slamKillPending, 0);
        EXPECT_EQ(game.messages.autoAdvanceTurn, c.expected);
    }
}

// Message 1 is long, so that a later page shows whether its rows were blanked.
std::string pagedText(int n) {
    return "Message number " + std::to_string(n) + (n == 1 ? std::string(60, '.') : std::string());
}

// Rows 22 to 25 holding the given messages; 0 for a blank row.
std::vector<std::string> page(std::vector<int> numbers) {
    std::vector<std::string> rows;
    for (int n : numbers) rows.push_back(padded(n == 0 ? "" : pagedText(n)));
    return rows;
}

TEST_F(ShowMessages, MoreThanFourArePagedFourAtATime) {
    struct Case {
        int count;
        std::vector<std::vector<std::string>> pages;
    };
    const std::vector<Case> cases = {
        {6, {page({1, 2, 3, 4}), page({5, 6, 0, 0})}},
        {9, {page({1, 2, 3, 4}), page({5, 6, 7, 8}), page({9, 0, 0, 0})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        for (int autoAdvance : {0, 1}) {
            SCOPED_TRACE(autoAdvance == 1 ? "timed" : "space bar");
            pages.clear();
            console.setColour(7, 0);
            console.clearScreen();
            const double start = console.clockSeconds();
            game.messages.autoAdvanceTurn = autoAdvance;
            for (int i = 1; i <= c.count; ++i) postMessage(game.messages, pagedText(i), 0);
            if (autoAdvance == 1) {
                watchTimedWaits();
            } else {
                pressSpaceAtEveryWait();
            }
            showMessages(game);
            EXPECT_EQ(pages, c.pages);
            if (autoAdvance == 1) {
                EXPECT_GE(console.clockSeconds() - start, 0.1 * static_cast<double>(c.pages.size()) - 1e-9);
            }
            EXPECT_TRUE(game.messages.messages.empty());
            EXPECT_EQ(console.screen().cell(25, 80).background, 0);
            console.setKeySource(nullptr);
            console.setIdleHook(nullptr);
        }
    }
}

}  // namespace
}  // namespace dravenix
