#pragma once
// The files behind recordings: reading one whole and checked, and making or
// continuing one without ever losing a file that was there before.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "journal/journal.h"
#include "journal/journal_writer.h"

namespace dravenix::journal {

// Reads and checks the file. Only a regular file of at most kMaxFileBytes is
// read (a device or a pipe is refused, so nothing can make this wait).
std::optional<Journal> readJournalFile(const std::string& path, std::string_view gameVersion, Problem& problem);

// A recording's file, locked against every other game for as long as this
// lives, so that two games never write into one file.
//
// A new recording is written beside the name it is to have (a hidden
// ".NAME.XXXXXX" in the same folder) and takes that name only once its
// first records (the header and the seed) are on disk: a kill, a full disk
// or a file size limit at any instant leaves either what was there before
// or a recording that replays, never an empty file. Without `force` an
// existing file is refused (and one that appears meanwhile is not written
// over); with it, only a regular file is ever replaced (a symbolic link is
// followed to it); a device, a pipe, a folder or a link to nothing is
// refused and left alone. Dropped before its place(), it leaves every file
// as it found it. Hidden files left beside the name by a game that was
// killed, and that no game holds, are removed.
class RecordingFile : public WrittenFile {
public:
    static std::unique_ptr<RecordingFile> create(const std::string& path, bool force, Problem& problem);
    // An existing recording to go on with, as it is (nothing is written yet).
    static std::unique_ptr<RecordingFile> continuing(const std::string& path, Problem& problem);
    ~RecordingFile() override;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // The game has begun. Returns a descriptor to write the recording with
    // (the caller closes it), or -1 with `problem`.
    int begin(Problem& problem);
    // A new recording replaces a file that was there (false for a new name
    // and for a continued recording).
    bool replaces() const { return replacedFd_ >= 0; }

    std::string place() override;
    std::string lost(std::uint64_t bytes) const override;

private:
    RecordingFile() = default;
    // Makes the hidden file beside the target, first removing what killed
    // games left there; false with `problem`.
    bool makeBeside(Problem& problem);

    std::string target_;
    // Where a new recording is written until it is placed.
    std::string beside_;
    int fd_ = -1;
    // The file written over, held locked so no other game starts on it.
    int replacedFd_ = -1;
    bool placed_ = false;
};

}  // namespace dravenix::journal
