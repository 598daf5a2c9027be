#include "journal/journal_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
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
const char* kExists = "already exists; add --force to write over it";

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The hidden name a recording of `base` is written under until it is placed:
// ".base." and six letters or digits.
constexpr std::size_t kBesideLetters = 6;
constexpr std::string_view kBesideAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isBesideName(std::string_view name, std::string_view base) {
    const std::size_t prefix = base.size() + 2;
    if (name.size() != prefix + kBesideLetters || name[0] != '.' || name.substr(1, base.size()) != base ||
        name[prefix - 1] != '.')
        return false;
    return name.substr(prefix).find_first_not_of(kBesideAlphabet) == std::string_view::npos;
}

std::string besideName(const std::string& base, unsigned attempt) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                        (static_cast<std::uint64_t>(::getpid()) << 12) ^ (std::uint64_t{attempt} * 0x9E3779B97F4A7C15u);
    std::string name = "." + base + ".";
    for (std::size_t i = 0; i < kBesideLetters; ++i) {
        mix = mix * 6364136223846793005u + 1442695040888963407u;
        name += kBesideAlphabet[(mix >> 33) % kBesideAlphabet.size()];
    }
    return name;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when the descriptor's file is still the one the name leads to.
bool stillNamed(int fd, const std::string& name) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && sameFile(held, named);
}

// Removes the hidden files a killed game left beside `base` in `folder`:
// those no game holds locked.
void removeLeftovers(const std::string& folder, const std::string& base) {
    struct CloseDir {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    const std::unique_ptr<DIR, CloseDir> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isBesideName(entry->d_name, base)) continue;
        const std::string name = folder + entry->d_name;
        const FileDescriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
        struct stat status {};
        if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Held, it is nobody's: its game locks it before writing a byte.
        if (stillNamed(file.get(), name)) ::unlink(name.c_str());
    }
}

// What a symbolic link leads to, for a message; empty when `path` is none.
std::string linkTarget(const std::string& path) {
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return {};
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// Why a symbolic link whose target is missing cannot be written.
Problem danglingLink(const std::string& path, const std::string& target) {
    std::string resolved = target;
    if (!target.empty() && target[0] != '/') resolved = folderOf(path) + target;
    struct stat folder {};
    const std::string targetFolder = folderOf(resolved);
    const bool folderThere = targetFolder.empty() || ::stat(targetFolder.c_str(), &folder) == 0;
    return Problem{0, "a symbolic link to '" + target + "', " +
                          (folderThere ? "which does not exist" : "in a folder that does not exist") +
                          "; a recording follows a link only to a file that is there"};
}

void syncFolder(const std::string& folder) {
    const FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// Gives `from` the name `to` unless something already has it: EEXIST then.
int renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return -1;
    // A file system without hard links (the web build's): looked at first.
    struct stat there {};
    if (::lstat(to.c_str(), &there) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

std::unique_ptr<RecordingFile> RecordingFile::create(const std::string& path, bool force, Problem& problem) {
    std::unique_ptr<RecordingFile> file(new RecordingFile);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        const int why = errno;
        if (const std::string target = why == ENOENT ? linkTarget(path) : std::string(); !target.empty()) {
            problem = danglingLink(path, target);
            return nullptr;
        }
        errno = why;
        if (errno != ENOENT) {
            problem = systemProblem("cannot create it");
            return nullptr;
        }
        // Nothing there: the recording takes the name once it holds its
        // first records, unless another file has taken it meanwhile.
        file->target_ = path;
        if (!file->makeBeside(problem)) return nullptr;
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = Problem{0, kNotRegular};
        return nullptr;
    }
    if (!force) {
        problem = Problem{0, kExists};
        return nullptr;
    }
    // A symbolic link is followed: its target is the file replaced.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) {
        problem = systemProblem("cannot create it");
        return nullptr;
    }
    file->target_ = resolved.get();
    file->replacedFd_ = ::open(file->target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file->replacedFd_ < 0) {
        problem = systemProblem("cannot open it");
        return nullptr;
    }
    if (!lockForThisGame(file->replacedFd_, problem)) return nullptr;
    if (!file->makeBeside(problem)) return nullptr;
    // The new recording keeps the old one's permissions.
    ::fchmod(file->fd_, status.st_mode & 07777);
    return file;
}

bool RecordingFile::makeBeside(Problem& problem) {
    const std::string folder = folderOf(target_);
    const std::string base = baseOf(target_);
    removeLeftovers(folder, base);
    // Another game may clear a file made but not yet locked; then another.
    constexpr unsigned kAttempts = 100;
    for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string name = folder + besideName(base, attempt);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            problem = systemProblem("cannot create it");
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, name)) {
            fd_ = fd;
            beside_ = name;
            return true;
        }
        ::close(fd);
    }
    problem = Problem{0, "cannot create it: no free name beside it"};
    return false;
}

std::unique_ptr<RecordingFile> RecordingFile::continuing(const std::string& path, Problem& problem) {
    std::unique_ptr<RecordingFile> file(new RecordingFile);
    // Looked at before it is opened: opening a pipe or a device for writing
    // could wait, or do something.
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        problem = Problem{0, kNotRegular};
        return nullptr;
    }
    file->fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file->fd_ < 0) {
        problem = systemProblem("cannot open it");
        return nullptr;
    }
    struct stat status {};
    if (::fstat(file->fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = Problem{0, kNotRegular};
        return nullptr;
    }
    ::fcntl(file->fd_, F_SETFL, 0);
    file->target_ = path;
    file->placed_ = true;
    if (!lockForThisGame(file->fd_, problem)) return nullptr;
    return file;
}

RecordingFile::~RecordingFile() {
    if (!placed_ && !beside_.empty()) ::unlink(beside_.c_str());
    if (fd_ >= 0) ::close(fd_);
    if (replacedFd_ >= 0) ::close(replacedFd_);
}

int RecordingFile::begin(Problem& problem) {
    const int fd = ::dup(fd_);
    if (fd < 0) problem = systemProblem("cannot write it");
    return fd;
}

std::string RecordingFile::place() {
    if (placed_) return {};
    // On disk before it has the name: a machine gone down meanwhile leaves
    // the file that was there, not a name for blocks never written.
    if (::fsync(fd_) != 0) return std::strerror(errno);
    const int done = replaces() ? ::rename(beside_.c_str(), target_.c_str()) : renameNoReplace(beside_, target_);
    if (done != 0) {
        if (errno == EEXIST) return "another file took its name meanwhile";
        return std::string("cannot put it in its place: ") + std::strerror(errno);
    }
    placed_ = true;
    syncFolder(folderOf(target_));
    return {};
}

std::string RecordingFile::lost(std::uint64_t bytes) const {
    if (!placed_) return {};
    struct stat held {};
    if (::fstat(fd_, &held) != 0) return {};
    struct stat named {};
    if (::stat(target_.c_str(), &named) != 0) return "another program deleted or moved the file";
    if (!sameFile(held, named)) return "another program put another file in its place";
    if (static_cast<std::uint64_t>(held.st_size) < bytes) return "another program cut the file short";
    return {};
}

}  // namespace dravenix::journal
