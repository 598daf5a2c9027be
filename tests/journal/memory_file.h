#pragma once
// A scratch file that vanishes at its end, for the journal writer in tests:
// the writer gets a descriptor of its own, the test reads what reached it.

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace dravenix::journal {

class MemoryFile {
public:
    MemoryFile() : file_(std::tmpfile()) {
        if (file_ == nullptr) throw std::runtime_error("no scratch file");
    }
    ~MemoryFile() { std::fclose(file_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // A descriptor for the writer, which closes it.
    int take() { return ::dup(::fileno(file_)); }
    // What has reached the file so far.
    std::string text() const {
        std::string text;
        char buffer[65536];
        for (off_t at = 0;;) {
            const ssize_t count = ::pread(::fileno(file_), buffer, sizeof buffer, at);
            if (count <= 0) return text;
            text.append(buffer, static_cast<std::size_t>(count));
            at += count;
        }
    }

private:
    std::FILE* file_;
};

}  // namespace dravenix::journal
