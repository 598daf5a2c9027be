#pragma once
// A FILE* that writes into memory, for the journal writer in tests.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace dravenix::journal {

class MemoryFile {
public:
    MemoryFile() : file_(::open_memstream(&data_, &size_)) {}
    ~MemoryFile() {
        if (file_ != nullptr) std::fclose(file_);
        std::free(data_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Hands the file over to the writer, which closes it.
    std::FILE* take() {
        std::FILE* file = file_;
        file_ = nullptr;
        return file;
    }
    // What has reached the file so far: up to the last flush or the close.
    std::string text() const { return data_ == nullptr ? std::string() : std::string(data_, size_); }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

}  // namespace dravenix::journal
