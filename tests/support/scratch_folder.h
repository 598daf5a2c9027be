#pragma once
// A scratch folder for one test: made fresh under the temporary directory,
// removed with all it holds when the object goes, and by the watchdog should
// the test process be killed before that.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dravenix::test {

class ScratchFolder {
public:
    // Throws std::runtime_error when no folder can be made.
    explicit ScratchFolder(std::string_view prefix = "dravenix-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    // The whole file, or "" when it does not exist (yet).
    std::string read(std::string_view name) const;
    // Writes the file whole and returns its full path.
    std::string write(std::string_view name, std::string_view text) const;
    std::string write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path path_;
};

// The whole file, or "" when it cannot be read.
std::string readFile(const std::filesystem::path& file);

}  // namespace dravenix::test
