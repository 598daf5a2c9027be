/*
 * Works out from two environment values where games are kept, decides whether to keep them, and
 * makes the folder. An empty path means no usable place was found; makeDataFolder reports that as
 * a problem before touching the disk.
 */
#include "keep/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace dravenix::keep {

namespace {

bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// "/" becomes "", so that a folder under it reads "/dravenix", not "//dravenix".
std::string withoutTrailingSlashes(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string dataFolderPath(const char* xdgDataHome, const char* home) {
    // A relative or empty value falls through to HOME, just as an unset one does.
    if (absolute(xdgDataHome)) return withoutTrailingSlashes(xdgDataHome) + "/dravenix";
    if (absolute(home)) return withoutTrailingSlashes(home) + "/.local/share/dravenix";
    return {};
}

bool keepingWanted(bool noKeep, const char* environment) {
    // Only the exact text "0" turns keeping off; an empty value or "00" leaves it on.
    return !noKeep && !(environment != nullptr && std::string_view(environment) == "0");
}

bool makeDataFolder(const std::string& path, std::string& problem) {
    if (path.empty()) {
        problem = "neither XDG_DATA_HOME nor HOME is an absolute path";
        return false;
    }
    // Each folder on the way, so that a missing ~/.local is made too.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        // For /home/a/.local the passes make /home, /home/a and /home/a/.local; on the last, slash
        // is npos and substr takes the whole path.
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = "cannot make " + folder + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    // mkdir gives EEXIST for a plain file too, so the type still has to be looked at.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        problem = path + " is not a folder";
        return false;
    }
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        problem = "cannot write in " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace dravenix::keep
