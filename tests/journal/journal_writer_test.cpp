// The writer: times as steps in whole milliseconds, runs as one line, keys
// and checkpoints in the file at once, and a failing disk noticed with the
// file cut back to its last whole record.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "journal/journal_writer.h"
#include "tests/journal/memory_file.h"

namespace dravenix::journal {
namespace {

// Drives a writer with chosen times and compares the bytes that reach the scratch file, midway or
// once the writer is gone, with the exact lines expected. The writer closes its own descriptor,
// while the scratch file stays open, so what a destroyed writer left can still be read. The
// expected numbers depend on the calls before them, because a time is written as its distance from
// the time before.
const std::string kHeader = "dravenix-journal 2 dravenix 3.1\n";

// The digest comes out as eight hex digits, so prompt(2) gives "p 00000002". The line carries no
// time.
Record prompt(std::uint32_t digest) {
    Record record;
    record.kind = RecordKind::Prompt;
    record.screen = digest;
    return record;
}

Record gameEnd(std::int64_t score) {
    Record record;
    record.kind = RecordKind::End;
    record.score = score;
    record.screen = 0xfeedbeef;
    return record;
}

TEST(JournalWriter, WritesEachInputInOrderAsStepsWithRunsAsOneLine) {
    MemoryFile memory;
    {
        JournalWriter writer(memory.take(), "3.1");
        writer.seed(3141592653u, 0.0004);
        writer.emptyPoll(0.5);
        writer.emptyPoll(0.75);
        // Rounds to 1250 ms. The three polls share one line that holds their count and the step up
        // to the last of them, 1250 - 0; the times of the first two are not kept.
        writer.emptyPoll(1.2496);
        writer.key("a", 1.3);
        writer.clock(1.5);
        writer.clock(1.5);
        writer.clock(1.75);
        // Rounds to the same 1750 ms as the reading before and so joins its run. A clock run holds
        // equal times only, where a run of empty polls may span different ones.
        writer.clock(1.7504);
        writer.checkpoint(prompt(0x9abcdef0));
        // The checkpoint between does not move the time: 1234567 - 1750 = 1232817.
        writer.clock(1234.567);
        writer.emptyPoll(1300.0);
        writer.key("\x1b[A", 1300.1);
        writer.key(" ", 1300.2);
        writer.end(gameEnd(-20000));
    }
    EXPECT_EQ(memory.text(), kHeader +
                                 "seed 3141592653 0\n"
                                 "e 3 1250\n"
                                 "k a 50\n"
                                 "c 200 2\n"
                                 "c 250 2\n"
                                 "p 9abcdef0\n"
                                 "c 1232817\n"
                                 "e 1 65433\n"
                                 "k \\x1b[A 100\n"
                                 "k \\x20 100\n"
                                 "end -20000 feedbeef\n");
}

TEST(JournalWriter, KeysAndCheckpointsReachTheFileAtOnceWhileRunsWaitForTheirEnd) {
    MemoryFile memory;
    auto writer = std::make_unique<JournalWriter>(memory.take(), "3.1");
    writer->seed(8, 0.0);
    EXPECT_EQ(memory.text(), kHeader + "seed 8 0\n");
    writer->emptyPoll(0.1);
    writer->emptyPoll(0.2);
    writer->key("5", 0.3);
    const std::string afterKey = kHeader + "seed 8 0\ne 2 200\nk 5 100\n";
    EXPECT_EQ(memory.text(), afterKey);
    writer->clock(0.4);
    // This poll ends the clock run, yet neither line reaches the file until the checkpoint, which
    // puts both ahead of its own.
    writer->emptyPoll(0.5);
    EXPECT_EQ(memory.text(), afterKey);
    writer->checkpoint(prompt(2));
    const std::string afterPrompt = afterKey + "c 100\ne 1 100\np 00000002\n";
    EXPECT_EQ(memory.text(), afterPrompt);
    writer->clock(0.6);
    // A game that stops without its end (a lost terminal) keeps what it read.
    writer.reset();
    EXPECT_EQ(memory.text(), afterPrompt + "c 100\n");
}

TEST(JournalWriter, ARunPastTheLongestRepeatGoesOnOnANewLine) {
    MemoryFile memory;
    {
        JournalWriter writer(memory.take(), "3.1");
        // The bound is inclusive, so one poll more is made than a line may count. The extra one
        // opens a new line with step 0, as its time equals the last.
        for (std::uint64_t i = 0; i <= kMaxRepeat; ++i) writer.emptyPoll(1.0);
        for (std::uint64_t i = 0; i <= kMaxRepeat; ++i) writer.clock(2.0);
    }
    EXPECT_EQ(memory.text(), kHeader + "e 10000000 1000\ne 1 0\nc 1000 10000000\nc 0\n");
}

TEST(JournalWriter, ContinuingCutsALineCutOffAndGoesOnFromTheLastTime) {
    MemoryFile memory;
    const std::string whole = kHeader + "seed 8 0\nk 5 2500\n";
    {
        JournalWriter first(memory.take(), "3.1");
        first.seed(8, 0.0);
        first.key("5", 2.5);
    }
    // What a game cut off while writing leaves: half a line.
    const int fd = memory.take();
    ASSERT_EQ(::pwrite(fd, "c 12", 4, static_cast<off_t>(whole.size())), 4);
    {
        // Keeps the first whole.size() bytes and counts on from 2500 ms, so the key at 3.0 s gets
        // a step of 500.
        JournalWriter writer(fd, JournalWriter::Continuing{whole.size(), 2500});
        writer.key("6", 3.0);
        writer.end(gameEnd(5));
    }
    const std::string text = memory.text();
    EXPECT_EQ(text, whole + "k 6 500\nend 5 feedbeef\n");
    Problem problem;
    EXPECT_TRUE(Journal::check(text, "3.1", problem)) << problem.message;
}

// Lets the process write files up to `bytes` long, as a disk that fills up
// there would; a longer write fails with EFBIG instead of a signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // The default action of SIGXFSZ ends the process, so the signal is ignored before the
        // limit drops and restored only after the limit is back.
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered; the hard one stays, so the destructor may raise the soft
        // one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }
    // A copy's destructor would lift the limit while the original still relies on it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedSignal_)(int) = SIG_DFL;
};

TEST(JournalWriter, AFullDiskLeavesTheRecordsWrittenWholeAndStopsThere) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no file size limit to fill the disk with (setrlimit does nothing)";
#endif
    const std::string whole = kHeader + "seed 1 0\n";
    MemoryFile memory;
    std::string failure;
    {
        // Room for the first lines and three bytes of the key's.
        const FileSizeLimit limit(whole.size() + 3);
        // Created after the limit and so destroyed before it: the writer's closing still meets the
        // full disk.
        JournalWriter writer(memory.take(), "3.1");
        writer.seed(1, 0.0);
        EXPECT_EQ(writer.failure(), "");
        // The line "k a 100" with its newline takes eight bytes, of which three fit.
        writer.key("a", 0.1);
        failure = writer.failure();
        EXPECT_NE(failure.find(std::strerror(EFBIG)), std::string::npos) << failure;
        writer.key("b", 0.2);
        writer.end(gameEnd(0));
        EXPECT_EQ(writer.failure(), failure) << "nothing more was tried";
    }
    EXPECT_EQ(memory.text(), whole) << "the half-written line is gone";
    Problem problem;
    const auto journal = Journal::check(memory.text(), "3.1", problem);
    ASSERT_TRUE(journal) << problem.message;
    // No end record got into the file, so the journal is valid but unfinished.
    EXPECT_FALSE(journal->complete());
}

// At each limit the reader keeps (the time, what replaying costs, the size)
// the recording ends whole with the last record that fits, and says so.
TEST(JournalWriter, TheRecordingEndsWholeAtEachLimitTheReaderKeeps) {
    struct Case {
        const char* what;
        JournalWriter::Continuing from;
        double fits;      // the key written last: at this time
        double tooLate;   // the next, past the limit by itself or by cost
    };
    const std::string key = "k a 0\n";
    const std::vector<Case> cases{
        {"the time", {0, 0, 0}, kMaxSeconds, kMaxSeconds + 0.001},
        {"the cost", {0, 0, kMaxReplaySteps - kKeySteps}, 0.0, 0.0},
        {"the size", {kMaxFileBytes - key.size(), 0, 0}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFile memory;
        JournalWriter writer(memory.take(), c.from);
        writer.key("a", c.fits);
        EXPECT_EQ(writer.failure(), "");
        writer.key("b", c.tooLate);
        writer.emptyPoll(c.tooLate);
        writer.finish();
        EXPECT_TRUE(writer.reachedLimit());
        EXPECT_FALSE(writer.lostToAnotherProgram());
        EXPECT_EQ(writer.failure(), "it reached the longest a recording may be");
        const std::string text = memory.text();
        const std::string last = c.fits > 0 ? "k a " + std::to_string(kMaxMilliseconds) + "\n" : key;
        EXPECT_EQ(text.size(), c.from.wholeBytes + last.size());
        EXPECT_EQ(text.substr(text.size() - last.size()), last);
    }
}

// The file as the writer sees it, with what the test makes of it: when it is
// placed (and what the descriptor held then), and what another program did.
class ScriptedFile : public WrittenFile {
public:
    explicit ScriptedFile(const MemoryFile* memory, std::string placeFails = {})
        : memory_(memory), placeFails_(std::move(placeFails)) {}
    std::string place() override {
        ++placed;
        heldWhenPlaced = memory_ != nullptr ? memory_->text() : "";
        return placeFails_;
    }
    std::string lost(std::uint64_t) const override { return lostNow; }

    int placed = 0;
    std::string heldWhenPlaced;
    std::string lostNow;

private:
    const MemoryFile* memory_;
    std::string placeFails_;
};

TEST(JournalWriter, TheFileTakesItsNameOnceItHoldsItsHeaderAndSeedAndNotAfterAFailure) {
    {
        MemoryFile memory;
        ScriptedFile file(&memory);
        JournalWriter writer(memory.take(), "3.1", &file);
        EXPECT_EQ(file.placed, 0);
        EXPECT_FALSE(writer.placed());
        writer.seed(5, 0.0);
        EXPECT_EQ(file.placed, 1);
        EXPECT_EQ(file.heldWhenPlaced, kHeader + "seed 5 0\n");
        EXPECT_TRUE(writer.placed());
        writer.key("a", 0.1);
        writer.finish();
        EXPECT_EQ(file.placed, 1) << "once";
        EXPECT_EQ(writer.failure(), "");
    }
    {
        // Placing it failed (another file took the name): nothing more is written.
        MemoryFile memory;
        ScriptedFile file(&memory, "another file took its name meanwhile");
        JournalWriter writer(memory.take(), "3.1", &file);
        writer.seed(5, 0.0);
        writer.key("a", 0.1);
        writer.finish();
        EXPECT_EQ(writer.failure(), "another file took its name meanwhile");
        EXPECT_FALSE(writer.placed());
        EXPECT_FALSE(writer.lostToAnotherProgram());
        EXPECT_EQ(memory.text(), kHeader + "seed 5 0\n");
    }
#ifndef __EMSCRIPTEN__
    {
        // A full disk at the first records: the file never takes the name.
        ScriptedFile file(nullptr);
        JournalWriter writer(::open("/dev/full", O_WRONLY | O_CLOEXEC), "3.1", &file);
        writer.seed(5, 0.0);
        EXPECT_EQ(file.placed, 0);
        EXPECT_FALSE(writer.placed());
        EXPECT_EQ(writer.failure().rfind(std::strerror(ENOSPC), 0), 0u) << writer.failure();
    }
#endif
}

TEST(JournalWriter, AFileLostToAnotherProgramGetsNothingMoreNoticedAtTheNextRecordOrAtTheEnd) {
    for (bool atTheEnd : {false, true}) {
        SCOPED_TRACE(atTheEnd ? "at the end" : "at the next key");
        MemoryFile memory;
        ScriptedFile file(&memory);
        JournalWriter writer(memory.take(), "3.1", &file);
        writer.seed(5, 0.0);
        writer.key("a", 0.1);
        // At the end nothing is left to write: the end looks once more.
        if (!atTheEnd) writer.emptyPoll(0.2);
        file.lostNow = "another program cut the file short";
        if (!atTheEnd) {
            writer.key("b", 0.3);
            EXPECT_EQ(writer.failure(), "another program cut the file short");
        }
        writer.finish();
        EXPECT_EQ(writer.failure(), "another program cut the file short");
        EXPECT_TRUE(writer.lostToAnotherProgram());
        EXPECT_EQ(memory.text(), kHeader + "seed 5 0\nk a 100\n") << "not a byte after it was noticed";
    }
}

}  // namespace
}  // namespace dravenix::journal
