#include "journal/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "journal/journal_format.h"

namespace dravenix::journal {

namespace {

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
        if (filled == text.size()) {
            if (text.size() > kMaxFileBytes) {
                problem = Problem{0, kTooLarge};
                return std::nullopt;
            }
            text.resize(std::min(text.size() * 2, kMaxFileBytes + 1));
        }
        const ssize_t count = ::read(file.get(), text.data() + filled, text.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            problem = systemProblem("cannot read it");
            return std::nullopt;
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    text.resize(filled);
    return Journal::check(std::move(text), gameVersion, problem);
}

std::FILE* createRecordingFile(const std::string& path, bool force, Problem& problem) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (force ? O_TRUNC : O_EXCL);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        if (errno == EEXIST) {
            problem = Problem{0, "already exists; add --force to write over it"};
        } else {
            problem = systemProblem("cannot create it");
        }
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w");
    if (file == nullptr) {
        problem = systemProblem("cannot write it");
        ::close(fd);
    }
    return file;
}

}  // namespace dravenix::journal
