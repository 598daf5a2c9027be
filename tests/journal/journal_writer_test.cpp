// The writer: runs become one line, keys reach the file at once, a failing
// disk is noticed.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "journal/journal_writer.h"
#include "tests/journal/memory_file.h"

namespace dravenix::journal {
namespace {

const std::string kHeader = "dravenix-journal 1 dravenix 3.1\n";

TEST(JournalWriter, WritesEachInputInOrderWithRunsAsOneLine) {
    MemoryFile memory;
    {
        JournalWriter writer(memory.take(), "3.1");
        writer.seed(3141592653u, 0.0004);
        writer.emptyPoll(0.5);
        writer.emptyPoll(0.75);
        writer.emptyPoll(1.2509);
        writer.key("a", 1.3);
        writer.clock(1.5);
        writer.clock(1.5);
        writer.clock(1.75);
        writer.clock(1.5 + 0.25);
        writer.clock(1234.567890123);
        writer.clock(1234.667901234);
        writer.emptyPoll(2.0);
        writer.key("\x1b[A", 2.1);
        writer.key(" ", 2.2);
        writer.end();
    }
    EXPECT_EQ(memory.text(), kHeader +
                                 "seed 3141592653 0\n"
                                 "e 3 1250\n"
                                 "k a 1300\n"
                                 "c 1.5 2\n"
                                 "c 1.75 2\n"
                                 "c 1234.567890123\n"
                                 "c +0.100011111\n"
                                 "e 1 2000\n"
                                 "k \\x1b[A 2100\n"
                                 "k \\x20 2200\n"
                                 "end\n");
}

TEST(JournalWriter, EveryKeyReachesTheFileAtOnceWhileRunsWaitForTheirEnd) {
    MemoryFile memory;
    auto writer = std::make_unique<JournalWriter>(memory.take(), "3.1");
    writer->seed(8, 0.0);
    EXPECT_EQ(memory.text(), kHeader + "seed 8 0\n");
    writer->emptyPoll(0.1);
    writer->emptyPoll(0.2);
    writer->key("5", 0.3);
    const std::string afterKey = kHeader + "seed 8 0\ne 2 200\nk 5 300\n";
    EXPECT_EQ(memory.text(), afterKey);
    writer->clock(0.4);
    writer->emptyPoll(0.5);
    EXPECT_EQ(memory.text(), afterKey);
    // A game that stops without its end (a lost terminal) keeps what it read.
    writer.reset();
    EXPECT_EQ(memory.text(), afterKey + "c 0.4\ne 1 500\n");
}

TEST(JournalWriter, ARunPastTheLongestRepeatGoesOnOnANewLine) {
    MemoryFile memory;
    {
        JournalWriter writer(memory.take(), "3.1");
        for (std::uint64_t i = 0; i <= kMaxRepeat; ++i) writer.emptyPoll(1.0);
        for (std::uint64_t i = 0; i <= kMaxRepeat; ++i) writer.clock(2.0);
    }
    EXPECT_EQ(memory.text(), kHeader + "e 10000000 1000\ne 1 1000\nc 2 10000000\nc 2\n");
}

TEST(JournalWriter, AFullDiskIsNoticedAndNothingMoreIsTried) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    JournalWriter writer(full, "3.1");
    EXPECT_EQ(writer.failure(), "");
    writer.seed(1, 0.0);
    EXPECT_EQ(writer.failure(), std::strerror(ENOSPC));
    writer.key("a", 0.1);
    writer.end();
    EXPECT_EQ(writer.failure(), std::strerror(ENOSPC));
}

}  // namespace
}  // namespace dravenix::journal
