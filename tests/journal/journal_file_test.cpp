// Recording files: created with a normal file's permissions; an existing one
// refused unless forced, and then replaced only once the game has begun;
// nothing but a regular file written over; one game at a time on a file;
// read only when regular and small.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "journal/journal_file.h"
#include "journal/journal_format.h"
#include "tests/support/scratch_folder_test.h"

namespace dravenix::journal {
namespace {

using RecordingFiles = test::ScratchFolderTest;

void writeAll(int fd, const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

// The names in the scratch folder, hidden ones included.
std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(RecordingFiles, ANewFileGetsANormalFilesPermissionsAndGoesIfTheGameNeverBegins) {
    const mode_t mask = ::umask(022);
    Problem problem;
    auto file = RecordingFile::create(path("game.rec"), false, problem);
    ::umask(mask);
    ASSERT_NE(file, nullptr) << problem.message;
    writeAll(file->begin(problem), "x");
    EXPECT_FALSE(std::filesystem::exists(path("game.rec"))) << "the name waits for the first records";
    EXPECT_EQ(file->place(), "");
    file.reset();
    struct stat status {};
    ASSERT_EQ(::stat(path("game.rec").c_str(), &status), 0);
#ifndef __EMSCRIPTEN__
    // (The web build's in-memory file system has no umask.)
    EXPECT_EQ(status.st_mode & 0777, 0644u);
#endif
    EXPECT_EQ(contents(path("game.rec")), "x");

    auto abandoned = RecordingFile::create(path("never.rec"), false, problem);
    ASSERT_NE(abandoned, nullptr) << problem.message;
    abandoned.reset();
    EXPECT_FALSE(std::filesystem::exists(path("never.rec")));
}

TEST_F(RecordingFiles, AnExistingFileIsKeptUnlessForcedAndThenReplacedOnlyWhenTheGameBegins) {
    put(path("game.rec"), "precious");
    ::chmod(path("game.rec").c_str(), 0640);
    Problem problem;
    EXPECT_EQ(RecordingFile::create(path("game.rec"), false, problem), nullptr);
    EXPECT_EQ(problem.message, "already exists; add --force to write over it");

    // Forced, but the game never begins (no terminal, no display).
    RecordingFile::create(path("game.rec"), true, problem).reset();
    EXPECT_EQ(contents(path("game.rec")), "precious");
    EXPECT_EQ(namesIn(scratch_->path()), std::vector<std::string>{"game.rec"}) << "nothing left beside it";

    auto file = RecordingFile::create(path("game.rec"), true, problem);
    ASSERT_NE(file, nullptr) << problem.message;
    EXPECT_EQ(contents(path("game.rec")), "precious") << "still there while the front end opens";
    writeAll(file->begin(problem), "new game");
    EXPECT_EQ(contents(path("game.rec")), "precious") << "still there until the first records are written";
    EXPECT_EQ(file->place(), "");
    EXPECT_EQ(contents(path("game.rec")), "new game");
    struct stat status {};
    ASSERT_EQ(::stat(path("game.rec").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u) << "the permissions of the file replaced";
    file.reset();
    EXPECT_EQ(namesIn(scratch_->path()), std::vector<std::string>{"game.rec"});
}

TEST_F(RecordingFiles, ALinkIsFollowedAndWhatIsNotARegularFileIsLeftAlone) {
    put(path("real.rec"), "old");
    std::filesystem::create_symlink(path("real.rec"), path("link.rec"));
    Problem problem;
    auto file = RecordingFile::create(path("link.rec"), true, problem);
    ASSERT_NE(file, nullptr) << problem.message;
    writeAll(file->begin(problem), "new");
    EXPECT_EQ(file->place(), "");
    file.reset();
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.rec")));
    EXPECT_EQ(contents(path("real.rec")), "new");

    std::vector<std::string> targets{path("folder"), "/dev/null"};
#ifndef __EMSCRIPTEN__
    // (The web build's in-memory file system has no fifos.)
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    targets.push_back(path("pipe"));
#endif
    std::filesystem::create_directory(path("folder"));
    for (const std::string& target : targets) {
        for (bool force : {false, true}) {
            SCOPED_TRACE(target + (force ? " with --force" : ""));
            problem = Problem{};
            const auto began = std::chrono::steady_clock::now();
            EXPECT_EQ(RecordingFile::create(target, force, problem), nullptr);
            EXPECT_EQ(problem.message, "not a regular file; a recording is written only into a regular file");
            EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30)) << "it waited on the file";
        }
    }
#ifndef __EMSCRIPTEN__
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe")));
#endif
    EXPECT_TRUE(std::filesystem::is_directory(path("folder")));
}

TEST_F(RecordingFiles, ALinkToNothingSaysWhereItPoints) {
    std::filesystem::create_symlink(path("gone.rec"), path("dangling.rec"));
    std::filesystem::create_symlink(path("no-such-dir/game.rec"), path("nowhere.rec"));
    std::filesystem::create_symlink("gone.rec", path("relative.rec"));
    struct Case {
        const char* link;
        std::string message;
    };
    for (const Case& c : {Case{"dangling.rec", "a symbolic link to '" + path("gone.rec") + "', which does not exist"},
                          Case{"nowhere.rec", "a symbolic link to '" + path("no-such-dir/game.rec") +
                                                  "', in a folder that does not exist"},
#ifdef __EMSCRIPTEN__
                          // (The web build's file system reads a link back as a whole path.)
                          Case{"relative.rec", "a symbolic link to '" + path("gone.rec") + "', which does not exist"}}) {
#else
                          Case{"relative.rec", "a symbolic link to 'gone.rec', which does not exist"}}) {
#endif
        for (bool force : {false, true}) {
            SCOPED_TRACE(std::string(c.link) + (force ? " with --force" : ""));
            Problem problem;
            EXPECT_EQ(RecordingFile::create(path(c.link), force, problem), nullptr);
            EXPECT_EQ(problem.message, c.message + "; a recording follows a link only to a file that is there");
        }
    }
    EXPECT_EQ(namesIn(scratch_->path()), (std::vector<std::string>{"dangling.rec", "nowhere.rec", "relative.rec"}));
}

TEST_F(RecordingFiles, ANameTakenMeanwhileIsNotWrittenOver) {
    Problem problem;
    auto file = RecordingFile::create(path("game.rec"), false, problem);
    ASSERT_NE(file, nullptr) << problem.message;
    writeAll(file->begin(problem), "mine");
    put(path("game.rec"), "another's");
    EXPECT_EQ(file->place(), "another file took its name meanwhile");
    file.reset();
    EXPECT_EQ(contents(path("game.rec")), "another's");
    EXPECT_EQ(namesIn(scratch_->path()), std::vector<std::string>{"game.rec"});
}

TEST_F(RecordingFiles, WhatKilledGamesLeftBesideANameGoesWithTheNextGameThatRecordsThere) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's in-memory file system has no locks (and a tab plays one game)";
#endif
    put(path("game.rec"), "old");
    // Left by killed games: beside game.rec, beside new.rec, and one that
    // only looks like them (seven letters).
    for (const char* name : {".game.rec.Ab3xZ9", ".new.rec.000000", ".game.rec.Ab3xZ97", ".other.rec.aaaaaa"})
        put(path(name), "");
    // One still held by a game that has not placed its recording yet.
    Problem problem;
    auto running = RecordingFile::create(path("new.rec"), false, problem);
    ASSERT_NE(running, nullptr) << problem.message;
    std::vector<std::string> before = namesIn(scratch_->path());
    ASSERT_EQ(before.size(), 5u) << "the running game's own is there, and .new.rec.000000 went with it";

    auto file = RecordingFile::create(path("game.rec"), true, problem);
    ASSERT_NE(file, nullptr) << problem.message;
    auto again = RecordingFile::create(path("new.rec"), false, problem);
    ASSERT_NE(again, nullptr) << problem.message;
    std::vector<std::string> names = namesIn(scratch_->path());
    EXPECT_EQ(std::count(names.begin(), names.end(), ".game.rec.Ab3xZ9"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".game.rec.Ab3xZ97"), 1) << "not a name a game makes";
    EXPECT_EQ(std::count(names.begin(), names.end(), ".other.rec.aaaaaa"), 1) << "beside another name";
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind(".new.rec.", 0) == 0; }),
              2) << "the running game's file is kept, and the second game has one of its own";
    file.reset();
    again.reset();
    running.reset();
    EXPECT_EQ(namesIn(scratch_->path()), (std::vector<std::string>{".game.rec.Ab3xZ97", ".other.rec.aaaaaa", "game.rec"}));
    EXPECT_EQ(contents(path("game.rec")), "old");
}

TEST_F(RecordingFiles, AFileAnotherProgramDeletesReplacesOrCutsIsNoticed) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "in the web build's in-memory file system no other program can touch the file";
#endif
    struct Case {
        const char* what;
        std::function<void(const std::string&)> doIt;
        std::string lost;
    };
    const std::vector<Case> cases{
        {"nothing", [](const std::string&) {}, ""},
        {"deleted", [](const std::string& file) { std::filesystem::remove(file); }, "another program deleted or moved the file"},
        {"moved away", [](const std::string& file) { std::filesystem::rename(file, file + ".old"); },
         "another program deleted or moved the file"},
        {"replaced",
         [](const std::string& file) {
             put(file + ".new", "dravenix-journal");
             std::filesystem::rename(file + ".new", file);
         },
         "another program put another file in its place"},
        {"cut short", [](const std::string& file) { std::filesystem::resize_file(file, 3); },
         "another program cut the file short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = path("game.rec");
        std::filesystem::remove(name);
        std::filesystem::remove(name + ".old");
        Problem problem;
        auto file = RecordingFile::create(name, false, problem);
        ASSERT_NE(file, nullptr) << problem.message;
        writeAll(file->begin(problem), "12345");
        EXPECT_EQ(file->lost(5), "") << "not yet placed";
        ASSERT_EQ(file->place(), "");
        EXPECT_EQ(file->lost(5), "");
        c.doIt(name);
        EXPECT_EQ(file->lost(5), c.lost);
    }
}

TEST_F(RecordingFiles, OneGameAtATimeRecordsIntoAFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's in-memory file system has no locks (and a tab plays one game)";
#endif
    put(path("game.rec"), "old");
    Problem problem;
    auto first = RecordingFile::create(path("game.rec"), true, problem);
    ASSERT_NE(first, nullptr) << problem.message;
    EXPECT_EQ(RecordingFile::create(path("game.rec"), true, problem), nullptr);
    EXPECT_EQ(problem.message, "another game is recording into it");
    EXPECT_EQ(RecordingFile::continuing(path("game.rec"), problem), nullptr);
    EXPECT_EQ(problem.message, "another game is recording into it");

    // Once the first has begun, its new file is the one held.
    writeAll(first->begin(problem), "first");
    EXPECT_EQ(first->place(), "");
    EXPECT_EQ(RecordingFile::create(path("game.rec"), true, problem), nullptr);
    EXPECT_EQ(problem.message, "another game is recording into it");
    first.reset();
    auto next = RecordingFile::continuing(path("game.rec"), problem);
    EXPECT_NE(next, nullptr) << problem.message;
    EXPECT_EQ(contents(path("game.rec")), "first");
}

TEST_F(RecordingFiles, AFileThatCannotBeLookedAtOrCreatedSaysWhyAndIsLeftAlone) {
    put(path("plain"), "a file, not a folder");
    std::filesystem::create_symlink(path("loop-b"), path("loop-a"));
    std::filesystem::create_symlink(path("loop-a"), path("loop-b"));
    struct Case {
        std::string file;
        std::string create;    // as a new recording, forced or not
        std::string continued; // as a recording to go on with
    };
    const std::string loop = std::strerror(ELOOP);
    for (const Case& c : {Case{path("no-such-dir/game.rec"), "cannot create it: No such file or directory",
                               "cannot open it: No such file or directory"},
                          Case{path("plain/game.rec"), "cannot create it: Not a directory",
                               "cannot open it: Not a directory"},
                          Case{path("loop-a"), "cannot create it: " + loop, "cannot open it: " + loop}}) {
        for (bool force : {false, true}) {
            SCOPED_TRACE(c.file + (force ? " with --force" : ""));
            Problem problem;
            EXPECT_EQ(RecordingFile::create(c.file, force, problem), nullptr);
            EXPECT_EQ(problem.message, c.create);
        }
#ifndef __EMSCRIPTEN__
        // (The web build goes on with no recording, and its file system
        // opens each of these as a missing file.)
        Problem problem;
        EXPECT_EQ(RecordingFile::continuing(c.file, problem), nullptr);
        EXPECT_EQ(problem.message, c.continued);
#endif
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path("loop-a")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("loop-b")));
    EXPECT_EQ(namesIn(scratch_->path()), (std::vector<std::string>{"loop-a", "loop-b", "plain"}));
}

TEST_F(RecordingFiles, OnlyARegularSmallFileIsRead) {
    const std::string good = "dravenix-journal 2 dravenix 7\nseed 1 0\nend 0 00000000\n";
    put(path("good.rec"), good);
#ifndef __EMSCRIPTEN__
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
#endif
    std::filesystem::create_directory(path("folder"));
    put(path("huge.rec"), "");
    std::filesystem::resize_file(path("huge.rec"), kMaxFileBytes + 1);

#ifdef __EMSCRIPTEN__
    const std::string endless = "/dev/urandom";  // (no /dev/zero in the web build)
#else
    const std::string endless = "/dev/zero";
#endif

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
                          Case{endless, "not a regular file; not a recording"},
                          Case{path("huge.rec"), "larger than 32 MiB; not a recording"},
                          Case{path("good.rec"), ""}}) {
        SCOPED_TRACE(c.file);
#ifdef __EMSCRIPTEN__
        // (The web build's in-memory file system has no fifos.)
        if (c.file == path("pipe")) continue;
#endif
        const auto began = std::chrono::steady_clock::now();
        problem = Problem{};
        const bool read = readJournalFile(c.file, c.message.empty() ? "8" : "7", problem).has_value();
        EXPECT_FALSE(read);
        EXPECT_EQ(problem.line, c.message.empty() ? 1 : 0);
        if (!c.message.empty()) {
            EXPECT_EQ(problem.message, c.message);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30)) << "the read waited";
    }
}

}  // namespace
}  // namespace dravenix::journal
