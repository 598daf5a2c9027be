// The poll and wait rules every live front end shares, on a clock of the
// test's own: what each wait costs (waits and polls per second of that
// clock), where a timed wait ends, a pending Escape's deadline, the clock
// standing still, and calm blinking.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/live_front_end.h"

namespace dravenix {
namespace {

using std::chrono::steady_clock;

// The steady clock the scripted front end reads, in seconds; made before
// the front end, which reads it as it is made.
struct ScriptedSteadyClock {
    // Not the clock's zero, so that a front end reading the real clock, or
    // counting from zero rather than from its start, shows.
    steady_clock::time_point epoch_ = steady_clock::time_point{} + std::chrono::hours(1000);
    double now_ = 12.5;
};

// A live front end whose waits only move its clock on: a wait ends at the
// time asked, at the next key's arrival, or at a signal, whichever is first.
class ScriptedLiveFrontEnd : private ScriptedSteadyClock, public LiveFrontEnd {
public:
    ScriptedLiveFrontEnd() : LiveFrontEnd([this] { return epoch_ + toDuration(now_); }) {}

    void show(const ScreenBuffer&) override {}

    // Moves the steady clock on, as time passing outside any wait.
    void pass(double seconds) { now_ += seconds; }
    // A key arriving at this reading of the steady clock.
    void keyArrives(double at, std::string key) { arrivals_.emplace_back(at, std::move(key)); }
    void signalArrives(double at) { signalAt_ = at; }
    void setKeyDeadline(std::optional<double> deadline) { deadline_ = deadline; }
    void setEmptyPollWait(double seconds) { emptyPollWait_ = seconds; }
    double steadyNow() const { return now_; }
    // The seconds each wait was asked to wait.
    const std::vector<double>& waits() const { return waits_; }

    using LiveFrontEnd::pauseClock;
    using LiveFrontEnd::resumeClock;

protected:
    void service() override {
        while (!arrivals_.empty() && arrivals_.front().first <= now_) {
            ready_.push_back(arrivals_.front().second);
            arrivals_.pop_front();
        }
    }
    std::string nextKey() override {
        if (ready_.empty()) return "";
        std::string key = ready_.front();
        ready_.pop_front();
        return key;
    }
    bool waitForInput(double seconds) override {
        waits_.push_back(seconds);
        double until = now_ + seconds;
        if (!arrivals_.empty() && arrivals_.front().first < until) until = std::max(now_, arrivals_.front().first);
        const bool signalled = signalAt_ && *signalAt_ <= until;
        if (signalled) {
            until = std::max(now_, *signalAt_);
            signalAt_.reset();
        }
        now_ = until;
        service();
        return signalled;
    }
    std::optional<double> keyDeadline() override { return deadline_; }
    double emptyPollWait() override { return emptyPollWait_; }

private:
    static steady_clock::duration toDuration(double seconds) {
        return std::chrono::duration_cast<steady_clock::duration>(std::chrono::duration<double>(seconds));
    }

    std::deque<std::pair<double, std::string>> arrivals_;
    std::deque<std::string> ready_;
    std::optional<double> signalAt_;
    std::optional<double> deadline_;
    double emptyPollWait_ = kPollWait;
    std::vector<double> waits_;
};

// Polls for one second of the front end's clock; how many polls that took.
int pollsInOneSecond(ScriptedLiveFrontEnd& frontEnd) {
    const double until = frontEnd.clockSeconds() + 1.0;
    int polls = 0;
    while (frontEnd.clockSeconds() < until) {
        EXPECT_EQ(frontEnd.pollKey(), "");
        if (++polls > 100000) break;
    }
    return polls;
}

TEST(LiveWaits, APromptPollingForNothingWaitsEachPollButTheFirst) {
    struct Row {
        const char* name;
        double emptyPollWait;
        int fewestPolls;
        int mostPolls;
    };
    // About 33 polls a second at the usual 30 ms (the first returns at
    // once), 20 at a front end's own 50 ms.
    const std::vector<Row> rows{{"usual wait", kPollWait, 33, 35}, {"a front end's own wait", 0.05, 20, 22}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedLiveFrontEnd frontEnd;
        if (row.emptyPollWait != kPollWait) frontEnd.setEmptyPollWait(row.emptyPollWait);
        const int polls = pollsInOneSecond(frontEnd);
        EXPECT_GE(polls, row.fewestPolls);
        EXPECT_LE(polls, row.mostPolls);
        ASSERT_FALSE(frontEnd.waits().empty());
        EXPECT_DOUBLE_EQ(frontEnd.waits().front(), row.emptyPollWait);
    }
}

TEST(LiveWaits, AKeyIsTakenAtOnceAndThePollAfterItDoesNotWait) {
    ScriptedLiveFrontEnd frontEnd;
    EXPECT_EQ(frontEnd.pollKey(), "");
    // Typed during the second poll's wait: that wait ends when it comes.
    frontEnd.keyArrives(frontEnd.steadyNow() + 0.01, "7");
    EXPECT_EQ(frontEnd.pollKey(), "7");
    ASSERT_EQ(frontEnd.waits().size(), 1u);
    EXPECT_NEAR(frontEnd.clockSeconds(), 0.01, 1e-9);
    // The prompt is drawn again at once after a key; only a second empty
    // poll waits.
    EXPECT_EQ(frontEnd.pollKey(), "");
    EXPECT_EQ(frontEnd.waits().size(), 1u);
    EXPECT_EQ(frontEnd.pollKey(), "");
    EXPECT_EQ(frontEnd.waits().size(), 2u);
}

TEST(LiveWaits, AWaitingPollWakesWhenAPendingEscapeIsDecided) {
    struct Row {
        const char* name;
        double deadlineAfter;  // from now; the deadline the decoder gives
        double wait;
    };
    const std::vector<Row> rows{
        {"decided before the usual wait is over", 0.004, 0.004},
        {"decided after it", 0.5, kPollWait},
        {"already past", -0.2, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedLiveFrontEnd frontEnd;
        frontEnd.pass(3.0);
        EXPECT_EQ(frontEnd.pollKey(), "");
        frontEnd.setKeyDeadline(frontEnd.clockSeconds() + row.deadlineAfter);
        EXPECT_EQ(frontEnd.pollKey(), "");
        ASSERT_EQ(frontEnd.waits().size(), 1u);
        EXPECT_NEAR(frontEnd.waits()[0], row.wait, 1e-9);
    }
}

TEST(LiveWaits, ATimedWaitLastsItsWholeTimeThroughKeysAndEndsAtASignal) {
    struct Row {
        const char* name;
        double seconds;
        std::vector<std::pair<double, std::string>> keys;  // arriving this long after the wait began
        std::optional<double> signalAt;
        double endsAt;
        std::size_t waits;
    };
    const std::vector<Row> rows{
        {"nothing comes", 0.1, {}, std::nullopt, 0.1, 1},
        {"keys come", 0.1, {{0.02, "4"}, {0.07, " "}}, std::nullopt, 0.1, 3},
        {"a signal comes", 10.0, {{0.01, "y"}}, 0.03, 0.03, 2},
        {"nothing to wait", 0.0, {}, std::nullopt, 0.0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedLiveFrontEnd frontEnd;
        frontEnd.pass(0.25);
        const double start = frontEnd.steadyNow();
        std::string typed;
        for (const auto& [at, key] : row.keys) {
            frontEnd.keyArrives(start + at, key);
            typed += key;
        }
        if (row.signalAt) frontEnd.signalArrives(start + *row.signalAt);
        const double before = frontEnd.clockSeconds();
        frontEnd.idle(row.seconds);
        EXPECT_NEAR(frontEnd.clockSeconds() - before, row.endsAt, 1e-9);
        EXPECT_EQ(frontEnd.waits().size(), row.waits);
        // The keys typed meanwhile wait in order.
        std::string taken;
        for (std::string key; !(key = frontEnd.pollKey()).empty();) taken += key;
        EXPECT_EQ(taken, typed);
    }
}

TEST(LiveClock, TheClockStandsStillWhileHeldAndCountsFromTheStart) {
    ScriptedLiveFrontEnd frontEnd;
    EXPECT_DOUBLE_EQ(frontEnd.clockSeconds(), 0.0);
    frontEnd.pass(2.0);
    EXPECT_DOUBLE_EQ(frontEnd.clockSeconds(), 2.0);
    // Suspended for a minute, and meanwhile held for a small terminal too:
    // the clock goes on at the last resume.
    frontEnd.pauseClock();
    frontEnd.pass(40.0);
    frontEnd.pauseClock();
    frontEnd.pass(20.0);
    frontEnd.resumeClock();
    EXPECT_DOUBLE_EQ(frontEnd.clockSeconds(), 2.0);
    frontEnd.pass(5.0);
    frontEnd.resumeClock();
    EXPECT_DOUBLE_EQ(frontEnd.clockSeconds(), 2.0);
    frontEnd.pass(0.5);
    EXPECT_DOUBLE_EQ(frontEnd.clockSeconds(), 2.5);
    // A resume too many changes nothing.
    frontEnd.resumeClock();
    frontEnd.pass(0.25);
    EXPECT_DOUBLE_EQ(frontEnd.clockSeconds(), 2.75);
}

TEST(LiveBlinking, CalmBlinksThreeTimesASecondAndOtherwiseAtEveryPoll) {
    struct Row {
        const char* name;
        bool calmBefore;
        bool calm;
    };
    const std::vector<Row> rows{{"calm", false, true}, {"not calm", false, false}, {"calm, then not", true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedLiveFrontEnd frontEnd;
        frontEnd.setCalm(row.calmBefore);
        frontEnd.setCalm(row.calm);
        int polls = 0;
        int changes = 0;
        const double until = frontEnd.clockSeconds() + 1.0;
        while (frontEnd.clockSeconds() < until) {
            frontEnd.pollKey();
            ++polls;
            changes += frontEnd.blinkMayChange() ? 1 : 0;
        }
        EXPECT_GT(polls, 30);
        EXPECT_EQ(changes, row.calm ? 3 : polls);
    }
}

TEST(LiveWaits, WaitsInWholeMillisecondsNeverBecomeZero) {
    struct Row {
        double seconds;
        int milliseconds;
    };
    const std::vector<Row> rows{{0.03, 30}, {2.5, 2500}, {0.0301, 31}, {0.0001, 1}, {0.0, 1}, {-1.0, 1}, {1e12, 86400000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(waitMilliseconds(row.seconds), row.milliseconds);
    }
}

}  // namespace
}  // namespace dravenix
