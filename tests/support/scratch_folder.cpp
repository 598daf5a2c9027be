/*
 * Makes a uniquely named folder, reads and writes whole files in it, and deletes it with the
 * object. Outside Emscripten the path stays registered with the watchdog from creation until after
 * the deletion.
 */
#include "tests/support/scratch_folder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stdlib.h>

#ifndef __EMSCRIPTEN__
#include "tests/support/watchdog.h"
#endif

namespace dravenix::test {

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    // mkdtemp replaces the six X's in place, so on success the pattern holds the folder's real
    // name.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder " + pattern);
    path_ = pattern;
#ifndef __EMSCRIPTEN__
    // (Under node there is no watchdog: a killed test leaves its folder.)
    watchdog::watch(watchdog::Kind::Path, path_.string());
#endif
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
#ifndef __EMSCRIPTEN__
    // Forgotten only after the removal, so a kill halfway through it still finds the path
    // registered.
    watchdog::forget(watchdog::Kind::Path, path_.string());
#endif
}

std::string ScratchFolder::read(std::string_view name) const { return readFile(path_ / name); }

std::string ScratchFolder::write(std::string_view name, std::string_view text) const {
    const std::filesystem::path file = path_ / name;
    // The temporary stream closes at the end of this statement, which flushes the text before the
    // path is returned.
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return file.string();
}

std::string ScratchFolder::write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
    return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace dravenix::test
