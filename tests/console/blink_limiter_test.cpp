// The calm rule: yes at the first question, then no more than once per third
// of a second however often it is asked.

#include <gtest/gtest.h>

#include <vector>

#include "console/live_front_end.h"

namespace dravenix {
namespace {

TEST(BlinkLimiter, SaysYesAtMostOncePerThirdOfASecond) {
    struct Question {
        double now;
        bool yes;
    };
    // The first question at a late time (not 0), two just short of the third
    // after a yes, one right at it, and a long gap.
    const std::vector<Question> questions{
        {7.00, true},  {7.01, false}, {7.33, false}, {7.334, true}, {7.40, false},
        {7.66, false}, {7.70, true},  {9.00, true},  {9.00, false}, {9.3333, false},
    };
    BlinkLimiter limiter;
    for (const Question& question : questions) {
        SCOPED_TRACE(question.now);
        EXPECT_EQ(limiter.mayChange(question.now), question.yes);
    }
}

TEST(BlinkLimiter, AskedAtEveryPollForASecondSaysYesThreeTimes) {
    BlinkLimiter limiter;
    int changes = 0;
    // One poll every 30 ms, as a live front end's empty polls wait.
    for (int poll = 0; poll * 0.03 < 1.0; ++poll) changes += limiter.mayChange(poll * 0.03) ? 1 : 0;
    // At 0, 0.36 and 0.72 s.
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace dravenix
