/*
 * Reads a recording's file whole for checking, and opens the files that recordings are written to.
 * create() either makes the target in place or writes a temporary file beside an existing one,
 * while continuing() opens an existing file as it is. Both lock without waiting and hand back a
 * RecordingFile that owns its descriptors. commit() makes a new recording permanent; until then
 * the destructor removes what create() made.
 */
#include "journal/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "journal/journal_format.h"

namespace dravenix::journal {

namespace {

// Closes its descriptor on every way out of a function; the negative result of a failed open is
// left alone.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Call it right after the step that failed: it reads errno, which a later call may change.
Problem systemProblem(const char* doing) { return Problem{0, std::string(doing) + ": " + std::strerror(errno)}; }

const std::string kTooLarge = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB; not a recording";

}  // namespace

std::optional<Journal> readJournalFile(const std::string& path, std::string_view gameVersion, Problem& problem) {
    // Non-blocking, so that opening a pipe nobody writes to returns at once.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        problem = systemProblem("cannot open it");
        return std::nullopt;
    }
    struct stat status {};
    // The open descriptor is asked, not the path, so the file tested is the file read.
    if (::fstat(file.get(), &status) != 0) {
        problem = systemProblem("cannot read it");
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = Problem{0, "not a regular file; not a recording"};
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes) {
        problem = Problem{0, kTooLarge};
        return std::nullopt;
    }
    // One byte more than allowed shows a file that grew meanwhile.
    std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // The buffer fills up only if the file grew: 100 bytes get a buffer of 101, and once that
        // is full it doubles to 202. Growth stops at one byte over the limit, and filling that
        // byte means refusal.
        if (filled == text.size()) {
            if (text.size() > kMaxFileBytes) {
                problem = Problem{0, kTooLarge};
                return std::nullopt;
            }
            text.resize(std::min(text.size() * 2, kMaxFileBytes + 1));
        }
        const ssize_t count = ::read(file.get(), text.data() + filled, text.size() - filled);
        // A signal interrupted the read before any byte came; it is simply tried again.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            problem = systemProblem("cannot read it");
            return std::nullopt;
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    // Cuts off the unused zero bytes; the file may also have shrunk since fstat.
    text.resize(filled);
    return Journal::check(std::move(text), gameVersion, problem);
}

namespace {

// Locks the file for this game alone; false (with `problem`) when another
// game holds it.
bool lockForThisGame(int fd, Problem& problem) {
    // LOCK_NB returns at once with EWOULDBLOCK instead of waiting for the other holder. The lock
    // belongs to the open file, not to the number `fd`, so it lasts until every dup() of the
    // descriptor is closed too.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    problem = errno == EWOULDBLOCK ? Problem{0, "another game is recording into it"} : systemProblem("cannot lock it");
    return false;
}

const char* kNotRegular = "not a regular file; a recording is written only into a regular file";

}  // namespace

std::unique_ptr<RecordingFile> RecordingFile::create(const std::string& path, bool force, Problem& problem) {
    // Each early return below destroys this object, and its destructor undoes what the fields
    // record by then. So a field that asks for a removal is set only after the file has been made.
    std::unique_ptr<RecordingFile> file(new RecordingFile);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            problem = systemProblem("cannot create it");
            return nullptr;
        }
        // Nothing there: the recording is made in place, and removed again
        // should the game not begin.
        file->fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        // O_EXCL makes the open fail with EEXIST when a file has appeared since the stat, so that
        // file is not written over.
        if (file->fd_ < 0) {
            problem = errno == EEXIST ? Problem{0, "already exists; add --force to write over it"}
                                      : systemProblem("cannot create it");
            return nullptr;
        }
        file->target_ = path;
        file->createdTarget_ = true;
        if (!lockForThisGame(file->fd_, problem)) return nullptr;
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = Problem{0, kNotRegular};
        return nullptr;
    }
    if (!force) {
        problem = Problem{0, "already exists; add --force to write over it"};
        return nullptr;
    }
    // A symbolic link is followed: its target is the file replaced.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) {
        problem = systemProblem("cannot create it");
        return nullptr;
    }
    file->target_ = resolved.get();
    // Opened read-only: the descriptor serves to hold the lock, and the old content stays as it
    // is.
    file->replacedFd_ = ::open(file->target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file->replacedFd_ < 0) {
        problem = systemProblem("cannot open it");
        return nullptr;
    }
    if (!lockForThisGame(file->replacedFd_, problem)) return nullptr;
    // realpath gives an absolute path, so there is a slash to find. "/games/old.rec" splits into
    // "/games/" and "old.rec", and the template becomes "/games/.old.rec.XXXXXX".
    const std::size_t slash = file->target_.rfind('/');
    const std::string folder = file->target_.substr(0, slash + 1);
    std::string beside = folder + "." + file->target_.substr(slash + 1) + ".XXXXXX";
    // mkstemp creates the file and writes its real name over the X's, so `beside` is kept only
    // afterwards. The same folder keeps both files on one file system, which rename needs.
    file->fd_ = ::mkstemp(beside.data());
    if (file->fd_ < 0) {
        problem = systemProblem("cannot write beside it");
        return nullptr;
    }
    file->beside_ = beside;
    ::fcntl(file->fd_, F_SETFD, FD_CLOEXEC);
    // The new recording keeps the old one's permissions.
    ::fchmod(file->fd_, status.st_mode & 07777);
    // The new file needs its own lock: after the rename it is what other games find at the target,
    // and the first lock covers only the old file.
    if (!lockForThisGame(file->fd_, problem)) return nullptr;
    return file;
}

std::unique_ptr<RecordingFile> RecordingFile::continuing(const std::string& path, Problem& problem) {
    std::unique_ptr<RecordingFile> file(new RecordingFile);
    // Looked at before it is opened: opening a pipe or a device for writing
    // could wait, or do something.
    struct stat named {};
    // A failing stat is not reported here; the open below meets the same path and gives the
    // reason.
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        problem = Problem{0, kNotRegular};
        return nullptr;
    }
    // No O_TRUNC, so the earlier records stay. O_NONBLOCK covers a path that became a pipe after
    // the stat, and is cleared again once the file is known to be regular.
    file->fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file->fd_ < 0) {
        problem = systemProblem("cannot open it");
        return nullptr;
    }
    struct stat status {};
    // Asked again through the descriptor, as the path may lead elsewhere than it did at the stat.
    if (::fstat(file->fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = Problem{0, kNotRegular};
        return nullptr;
    }
    ::fcntl(file->fd_, F_SETFL, 0);
    file->target_ = path;
    if (!lockForThisGame(file->fd_, problem)) return nullptr;
    return file;
}

RecordingFile::~RecordingFile() {
    // At most one of the two names needs removing, as create() makes either the target or a file
    // beside it. A continued recording sets neither and stays.
    if (!committed_) {
        if (!beside_.empty()) ::unlink(beside_.c_str());
        if (createdTarget_) ::unlink(target_.c_str());
    }
    if (fd_ >= 0) ::close(fd_);
    if (replacedFd_ >= 0) ::close(replacedFd_);
}

int RecordingFile::commit(Problem& problem) {
    // The rename changes the target in one step. If it fails, committed_ stays false and the
    // destructor removes the file beside it.
    if (!beside_.empty() && ::rename(beside_.c_str(), target_.c_str()) != 0) {
        problem = systemProblem("cannot put the new recording in its place");
        return -1;
    }
    committed_ = true;
    // The caller gets a descriptor of its own, which stays open after this object closes fd_. Both
    // share one file position and one lock.
    const int fd = ::dup(fd_);
    if (fd < 0) problem = systemProblem("cannot write it");
    return fd;
}

}  // namespace dravenix::journal
