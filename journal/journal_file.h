#pragma once
// The files behind recordings: reading one whole and checked, and making or
// continuing one without ever losing a file that was there before.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "journal/journal.h"

namespace dravenix::journal {

// Reads and checks the file. Only a regular file of at most kMaxFileBytes is
// read (a device or a pipe is refused, so nothing can make this wait).
std::optional<Journal> readJournalFile(const std::string& path, std::string_view gameVersion, Problem& problem);

// A recording's file, locked against every other game for as long as this
// lives, so that two games never write into one file.
//
// A new recording never touches what is there until the game has really
// begun: with `force`, it is written beside an existing file (in the same
// folder) and takes its place at commit(); without, an existing file is
// refused. Only a regular file is ever written over (a symbolic link is
// followed to it); a device, a pipe or a folder is refused and left alone.
// Dropped before commit(), it leaves every file as it found it.
class RecordingFile {
public:
    static std::unique_ptr<RecordingFile> create(const std::string& path, bool force, Problem& problem);
    // An existing recording to go on with, as it is (nothing is written yet).
    static std::unique_ptr<RecordingFile> continuing(const std::string& path, Problem& problem);
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // The game has begun: a new recording takes its place. Returns a
    // descriptor to write with (the caller closes it), or -1 with `problem`.
    int commit(Problem& problem);

private:
    RecordingFile() = default;

    std::string target_;
    // Where a recording made beside the target is written, until commit.
    std::string beside_;
    int fd_ = -1;
    // The file written over, held locked so no other game starts on it.
    int replacedFd_ = -1;
    bool createdTarget_ = false;
    bool committed_ = false;
};

}  // namespace dravenix::journal
