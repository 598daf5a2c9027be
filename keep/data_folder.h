#pragma once
// The folder every game is kept in, as the XDG base directory rules put a
// program's data.

#include <string>

namespace dravenix::keep {

// $XDG_DATA_HOME/dravenix when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/dravenix; empty when HOME is no absolute path either.
// Either argument may be null (unset).
std::string dataFolderPath(const char* xdgDataHome, const char* home);

// Whether games are kept: not with --no-keep, nor with DRAVENIX_KEEP=0
// (`environment` may be null).
bool keepingWanted(bool noKeep, const char* environment);

// Makes the folder, and the folders above it, when missing (only the
// player may read them). False, with the reason in `problem`, when it
// cannot be made or is not a folder this player may write in.
bool makeDataFolder(const std::string& path, std::string& problem);

}  // namespace dravenix::keep
