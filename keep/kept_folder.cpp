/*
 * Keeps the index of a folder of recordings in step with the files in it. refresh drives
 * everything: under the lock it reads the old index, lists the recordings, reuses each entry whose
 * size and time still match and plays the others through, then prunes and writes the index if
 * anything changed. The files decide and the index only saves work, so losing it costs a replay of
 * each recording but no game. Processes keep out of each other's way by flock, on the lock file
 * for the index and on a recording for a game in play.
 */
#include "keep/kept_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "keep/daily_seed.h"
#include "keep/hall_of_fame.h"

namespace dravenix::keep {

namespace {

constexpr std::string_view kIndexHeader = "dravenix-kept-index 1";
constexpr const char* kIndexName = "index";
constexpr const char* kLockName = "index.lock";
constexpr const char* kDamagedName = "damaged";

// Owns one file descriptor and closes it at the end of its scope, which also drops a flock taken
// through it. Copying is ruled out because two owners would close the same number twice. A
// negative value, from a failed open, is held but never closed.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string readWhole(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging should the path be a named pipe, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    std::string text;
    if (file.get() < 0) return text;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        // An error ends the text just as the end of the file does. For the index that is enough: a
        // line cut short makes readIndex drop everything, and entries missing altogether are
        // played again.
        if (count <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

// The index's entries by name; empty (so that all is rebuilt) when any
// line of it is not as this version writes it.
std::map<std::string, KeptGame> readIndex(const std::string& path) {
    std::map<std::string, KeptGame> entries;
    const std::string text = readWhole(path);
    if (!text.starts_with(std::string(kIndexHeader) + "\n")) return entries;
    std::size_t at = kIndexHeader.size() + 1;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) return {};
        auto game = parseIndexLine(std::string_view(text).substr(at, end - at));
        if (!game) return {};
        // emplace keeps the first of two lines with the same name.
        entries.emplace(game->name, std::move(*game));
        at = end + 1;
    }
    return entries;
}

// write may take only part of the text, so it goes on from `done` until all is out. A count of 0
// is a failure, or the loop might never end.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Written beside, made durable, then renamed over the old one: a reader
// sees the old index or the new one, never a part.
std::string writeIndex(const std::string& folder, const std::vector<KeptGame>& games) {
    std::string text = std::string(kIndexHeader) + "\n";
    for (const KeptGame& game : games) text += indexLine(game) + "\n";
    // In the same folder, because rename replaces a file in one step only within one file system.
    // The leading dot keeps it out of recordings().
    std::string beside = folder + "/.index.XXXXXX";
    const int fd = ::mkstemp(beside.data());
    if (fd < 0) return std::string("cannot write the index: ") + std::strerror(errno);
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // Saved before close, which may set errno anew; the reason for a failed rename is likewise
    // read before unlink.
    const int error = errno;
    ::close(fd);
    if (!written || ::rename(beside.c_str(), (folder + "/" + kIndexName).c_str()) != 0) {
        const int reason = written ? errno : error;
        ::unlink(beside.c_str());
        return std::string("cannot write the index: ") + std::strerror(reason);
    }
    return {};
}

// A recording as the folder shows it, without opening it. `modified` is in nanoseconds since 1970,
// so two writes within one second can still be told apart.
struct Listed {
    std::string name;
    std::int64_t size = 0;
    std::int64_t modified = 0;
};

std::vector<Listed> recordings(const std::string& folder) {
    std::vector<Listed> found;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return found;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.starts_with(".") || !name.ends_with(".rec")) continue;
        struct stat status {};
        // lstat does not follow symbolic links, so a link named like a recording is passed over
        // along with folders and other special files.
        if (::lstat((folder + "/" + name).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        found.push_back({name, static_cast<std::int64_t>(status.st_size),
                         static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec});
    }
    ::closedir(directory);
    // readdir promises no order; sorting gives the games, and so the index's lines, the same order
    // each time.
    std::sort(found.begin(), found.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });
    return found;
}

}  // namespace

KeptFolder::KeptFolder(std::string path, journal::PlayGame playGame)
    : path_(std::move(path)), playGame_(std::move(playGame)) {}

bool KeptFolder::inUse(const std::string& name) const {
    const Descriptor file(::open(this->file(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) return false;
    // Tries for the lock without waiting. If it is granted, nobody held it, and it is dropped
    // again as `file` closes on return. flock belongs to the open file and not to the process, so
    // a lock this process holds through another descriptor counts as in use too. Other errors do
    // not.
    return ::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

int KeptFolder::damagedCount() const {
    int count = 0;
    DIR* directory = ::opendir((path_ + "/" + kDamagedName).c_str());
    if (directory == nullptr) return 0;
    while (const dirent* entry = ::readdir(directory))
        if (entry->d_name[0] != '.') ++count;
    ::closedir(directory);
    return count;
}

KeptFolder::Refreshed KeptFolder::refresh(bool prune, std::uint32_t todaysSeed) {
    Refreshed result;
    // Held until the new index is in place, so that two games ending at
    // once each see the other's recording.
    const Descriptor lock(::open((path_ + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    // Without the lock file nothing in the folder is changed: no recording is moved or removed,
    // and no index written.
    const bool writable = lock.get() >= 0;
    if (writable) {
        while (::flock(lock.get(), LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    const std::map<std::string, KeptGame> indexed = readIndex(path_ + "/" + kIndexName);
    // An index that is missing, damaged or without entries is written afresh, even if the folder
    // holds no recordings.
    bool changed = indexed.empty();
    for (const Listed& listed : recordings(path_)) {
        const auto known = indexed.find(listed.name);
        if (known != indexed.end() && known->second.size == listed.size && known->second.modified == listed.modified) {
            result.games.push_back(known->second);
            continue;
        }
        changed = true;
        journal::Problem problem;
        const auto summary = summariseFile(file(listed.name), playGame_, problem);
        if (!summary) {
            // A game still playing into it is left to its process.
            if (!writable || inUse(listed.name)) continue;
            // The result of mkdir is not looked at: the folder usually exists already, and if it
            // could not be made the rename fails and the note leaves out the move.
            const std::string aside = path_ + "/" + kDamagedName;
            ::mkdir(aside.c_str(), 0700);
            const bool moved = ::rename(file(listed.name).c_str(), (aside + "/" + listed.name).c_str()) == 0;
            result.notes.push_back(journal::describeProblem(file(listed.name), problem) +
                                   (moved ? "; moved aside into " + aside + "/" : ""));
            continue;
        }
        KeptGame game;
        game.name = listed.name;
        // Size and time are those listed before the replay. If the recording grew meanwhile, they
        // no longer match at the next refresh and it is played again.
        game.size = listed.size;
        game.modified = listed.modified;
        game.summary = *summary;
        if (const auto parts = parseKeptGameName(listed.name)) {
            game.started = parts->started;
            // The name alone does not make a daily game: the seed in the recording must also be
            // the daily seed of the moment the name gives.
            game.daily = parts->daily && summary->seed == dailySeedAt(static_cast<std::time_t>(parts->started));
        } else {
            game.started = listed.modified / 1'000'000'000;
        }
        result.games.push_back(std::move(game));
    }
    // Catches recordings that have gone: every file listed may match its entry, yet 4 games
    // against 5 entries means the index is out of date.
    if (result.games.size() != indexed.size()) changed = true;
    if (prune && writable) {
        for (const std::string& name : gamesToRemove(result.games, todaysSeed)) {
            if (inUse(name) || ::unlink(file(name).c_str()) != 0) continue;
            // Dropped only once the file is gone, so the index still lists a recording that could
            // not be removed. `name` belongs to gamesToRemove's own list and outlives the erased
            // entry.
            std::erase_if(result.games, [&](const KeptGame& game) { return game.name == name; });
            changed = true;
        }
    }
    if (writable && changed) {
        // A failure here becomes a note; the caller still gets the full list of games.
        if (std::string problem = writeIndex(path_, result.games); !problem.empty())
            result.notes.push_back("dravenix: " + path_ + ": " + problem);
    }
    return result;
}

}  // namespace dravenix::keep
