// Writes the README's screenshots from the game's own screens, or checks that
// the committed ones still match them.
//   dravenix_screenshots write DIR    writes DIR/<name>.svg
//   dravenix_screenshots compare DIR  status 1 when a picture in DIR differs

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/screenshots/screenshot_run.h"
#include "tools/screenshots/svg_picture.h"

namespace {

// A file that cannot be opened reads as empty. A picture is never empty, so compare reports a
// missing file as differing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Failure to open sets the stream's fail state, which the final test also sees. Flushing first
// matters: a full disk may only show once the buffered bytes go out.
bool writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char* argv[]) {
    // Any other argument count leaves the mode empty and ends in the usage message, so argv[2] is
    // read only when it exists.
    const std::string_view mode = argc == 3 ? argv[1] : "";
    if (mode != "write" && mode != "compare") {
        std::fputs("usage: dravenix_screenshots write|compare DIR\n", stderr);
        return 2;
    }
    const std::string directory = argv[2];
    try {
        int differing = 0;
        // The whole scripted game runs before the first file is touched; if it throws, no picture
        // is written.
        for (const auto& shot : dravenix::screenshots::takeScreenshots()) {
            const std::string path = directory + "/" + shot.name + ".svg";
            const std::string picture = dravenix::screenshots::svgPicture(shot.screen, shot.title);
            if (mode == "write") {
                if (!writeFile(path, picture)) {
                    std::fprintf(stderr, "dravenix_screenshots: cannot write %s\n", path.c_str());
                    return 1;
                }
                std::printf("wrote %s\n", path.c_str());
            } else if (readFile(path) != picture) {
                std::fprintf(stderr, "%s no longer matches the game\n", path.c_str());
                // Compare carries on after a mismatch, so one run names each differing picture;
                // write stops at its first failure, keeping the files already written.
                ++differing;
            }
        }
        if (differing > 0) {
            std::fputs("refresh them with: cmake --build --preset test --target screenshots\n", stderr);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dravenix_screenshots: %s\n", error.what());
        return 1;
    }
    return 0;
}
