#pragma once
// The data folder of kept games: the recordings, the index beside them
// (`index`, replaced whole under the lock of `index.lock`), and `damaged/`,
// where a recording that is no game of this version is moved aside. The
// index is only a cache: every entry comes from playing its recording
// through, and is played again whenever the recording's size or time
// changes; a damaged or missing index is rebuilt.

#include <cstdint>
#include <string>
#include <vector>

#include "journal/replay_check.h"
#include "keep/kept_game.h"

namespace dravenix::keep {

class KeptFolder {
public:
    KeptFolder(std::string path, journal::PlayGame playGame);

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    struct Refreshed {
        std::vector<KeptGame> games;
        // One line for each recording found damaged and moved aside, and
        // for an index that could not be written.
        std::vector<std::string> notes;
    };
    // The index brought up to date with the recordings, under the index's
    // lock (waiting for another process that holds it). With `prune`, the
    // finished games gamesToRemove names are removed as well, except one
    // that another process holds. A folder that cannot be written is read
    // all the same (its index left as it is).
    Refreshed refresh(bool prune, std::uint32_t todaysSeed);

    // Another process holds the recording locked: a game plays into it.
    bool inUse(const std::string& name) const;
    // The recordings moved aside so far.
    int damagedCount() const;

private:
    std::string path_;
    journal::PlayGame playGame_;
};

}  // namespace dravenix::keep
