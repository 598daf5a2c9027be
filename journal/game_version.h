#pragma once

#include <string_view>

namespace dravenix::journal {

// The version of this build of the game, which every recording names.
std::string_view gameVersion();

}  // namespace dravenix::journal
