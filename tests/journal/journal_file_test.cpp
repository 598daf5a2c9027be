// Recording files: created with a normal file's permissions and never over an
// existing file unless forced; read only when they are regular and small.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "journal/journal_file.h"
#include "journal/journal_format.h"
#include "tests/support/scratch_folder_test.h"

namespace dravenix::journal {
namespace {

using RecordingFiles = test::ScratchFolderTest;

TEST_F(RecordingFiles, ANewFileGetsANormalFilesPermissions) {
    const mode_t mask = ::umask(022);
    Problem problem;
    std::FILE* file = createRecordingFile(path("game.rec"), false, problem);
    ::umask(mask);
    ASSERT_NE(file, nullptr) << problem.message;
    std::fputs("x", file);
    std::fclose(file);
    struct stat status {};
    ASSERT_EQ(::stat(path("game.rec").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    EXPECT_EQ(contents(path("game.rec")), "x");
}

TEST_F(RecordingFiles, AnExistingFileIsKeptUnlessForced) {
    put(path("game.rec"), "precious");
    Problem problem;
    EXPECT_EQ(createRecordingFile(path("game.rec"), false, problem), nullptr);
    EXPECT_EQ(problem.message, "already exists; add --force to write over it");
    EXPECT_EQ(contents(path("game.rec")), "precious");

    std::FILE* file = createRecordingFile(path("game.rec"), true, problem);
    ASSERT_NE(file, nullptr) << problem.message;
    std::fclose(file);
    EXPECT_EQ(contents(path("game.rec")), "");
}

TEST_F(RecordingFiles, AFileThatCannotBeCreatedSaysWhy) {
    Problem problem;
    EXPECT_EQ(createRecordingFile(path("no-such-dir/game.rec"), true, problem), nullptr);
    EXPECT_EQ(problem.message, "cannot create it: No such file or directory");
}

TEST_F(RecordingFiles, OnlyARegularSmallFileIsRead) {
    const std::string good = "dravenix-journal 1 dravenix 7\nseed 1 0\nend\n";
    put(path("good.rec"), good);
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(path("folder"));
    put(path("huge.rec"), "");
    std::filesystem::resize_file(path("huge.rec"), kMaxFileBytes + 1);

    Problem problem;
    const auto journal = readJournalFile(path("good.rec"), "7", problem);
    ASSERT_TRUE(journal) << problem.message;
    EXPECT_EQ(journal->text(), good);

    struct Case {
        std::string file;
        std::string message;
    };
    for (const Case& c : {Case{path("missing.rec"), "cannot open it: No such file or directory"},
                          Case{path("pipe"), "not a regular file; not a recording"},
                          Case{path("folder"), "not a regular file; not a recording"},
                          Case{"/dev/zero", "not a regular file; not a recording"},
                          Case{path("huge.rec"), "larger than 16 MiB; not a recording"},
                          Case{path("good.rec"), ""}}) {
        SCOPED_TRACE(c.file);
        const auto began = std::chrono::steady_clock::now();
        problem = Problem{};
        const bool read = readJournalFile(c.file, c.message.empty() ? "8" : "7", problem).has_value();
        EXPECT_FALSE(read);
        EXPECT_EQ(problem.line, c.message.empty() ? 1 : 0);
        if (!c.message.empty()) {
            EXPECT_EQ(problem.message, c.message);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5)) << "the read waited";
    }
}

}  // namespace
}  // namespace dravenix::journal
