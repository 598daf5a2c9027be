#pragma once
// The recordings kept under tests/journal/released/, built into the tests
// (so that every build, the browser's too, has them without a file system).

#include <string_view>
#include <vector>

namespace dravenix::journal::released {

struct Recording {
    std::string_view version;  // the release that made it: its folder
    std::string_view name;
    bool whole;  // the game ended in it; else it was cut off
    std::string_view text;
};

// In the order of each release's list, the oldest release first.
const std::vector<Recording>& recordings();

}  // namespace dravenix::journal::released
