/*
 * Gives a live game its place in the data folder and finds kept games to resume or watch. The
 * calls go in order: resolve rewrites the command line, prepare reads the rewritten line and
 * chooses between recording in the folder and linking the player's file there, and afterGame
 * finishes the work and words the result. They share keptName_, the name in the folder, and
 * notKept_, the reason for a failure; a failure to keep is held there for afterGame and does not
 * refuse the game.
 */
#include "program/keeping.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "catalogue/catalogue.h"
#include "keep/daily_seed.h"
#include "keep/data_folder.h"
#include "keep/hall_of_fame.h"
#include "keep/kept_folder.h"

namespace dravenix {

namespace {

void playUnseen(FrontEnd& frontEnd, GameObserver& observer) { runGame(frontEnd, &observer); }

// Empty when the path cannot be resolved. realpath allocates the result, so it is released with
// free.
std::string resolvedPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// The folder a file is in, symbolic links resolved.
std::string folderOf(const std::string& path) {
    const std::string full = resolvedPath(path);
    return full.empty() ? full : full.substr(0, full.rfind('/'));
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The name the file already has in the folder (a game recorded with
// --record and now continued), or empty.
std::string keptNameOf(const std::string& folder, const std::string& file) {
    // Files are matched by device and inode, not by name, so a hard link is found whatever it is
    // called. Both numbers are needed, as an inode number is unique only within its file system.
    struct stat target {};
    if (::stat(file.c_str(), &target) != 0) return {};
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return {};
    std::string found;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        struct stat status {};
        if (name.ends_with(".rec") && ::stat((folder + "/" + name).c_str(), &status) == 0 &&
            status.st_dev == target.st_dev && status.st_ino == target.st_ino) {
            found = name;
            break;
        }
    }
    ::closedir(directory);
    return found;
}

std::string reasonText(const std::string& problem) {
    // "dravenix: FILE: why" reads as "why" after "not kept: ".
    const std::string prefix = "dravenix: ";
    return problem.starts_with(prefix) ? problem.substr(prefix.size()) : problem;
}

}  // namespace

GameKeeping::GameKeeping(std::string folder, bool wanted, std::time_t now, long process)
    : folder_(std::move(folder)), wanted_(wanted), now_(now), process_(process) {}

bool GameKeeping::resolve(CommandLine& line, std::string& notice, std::string& problem) {
    // Set before the early return, because prepare puts it into the kept name of an ordinary game
    // too.
    daily_ = line.daily;
    if (line.daily) line.seed = keep::dailySeedAt(now_);
    if (!line.resume && !line.watchPlace) return true;
    keep::KeptFolder folder(folder_, playUnseen);
    keep::KeptFolder::Refreshed refreshed;
    struct stat status {};
    if (!folder_.empty() && ::stat(folder_.c_str(), &status) == 0) refreshed = folder.refresh(false, keep::dailySeedAt(now_));
    // The game pointers below lead into this list, so `refreshed` must live until the function is
    // done with them.
    const std::vector<keep::KeptGame>& games = refreshed.games;
    if (line.resume) {
        // Games in use are passed over, so a game still being played elsewhere is not continued a
        // second time.
        const keep::KeptGame* game =
            keep::latestUnfinished(games, [&](const std::string& name) { return !folder.inUse(name); });
        if (game == nullptr) {
            problem = "dravenix: no unfinished game is kept" +
                      (folder_.empty() ? std::string() : " in " + folder_) + "; there is nothing to resume";
            return false;
        }
        std::tm local = keep::localTimeOf(static_cast<std::time_t>(game->started));
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        notice = std::string("Resuming the game started ") + when + " (seed " + std::to_string(game->summary.seed) +
                 "), at track " + std::to_string(game->summary.track) + ", " +
                 std::string(gameCatalogue().tracks[game->summary.track].name) + ".";
        // From here on the game is an ordinary --continue, which is what prepare looks for.
        line.continueFile = folder.file(game->name);
        line.resume = false;
        return true;
    }
    const int place = *line.watchPlace;
    const keep::KeptGame* game = nullptr;
    const std::vector<const keep::KeptGame*> ranked = keep::ranking(games);
    if (place == 0) {
        game = keep::lastFinished(games);
    } else if (static_cast<std::size_t>(place) <= ranked.size()) {
        // Places count from 1 and the list from 0: place 3 is ranked[2], and needs at least three
        // ranked games. Place 0 was taken above as the last finished game.
        game = ranked[static_cast<std::size_t>(place) - 1];
    }
    if (game == nullptr) {
        problem = ranked.empty() ? "dravenix: no games kept yet; there is nothing to watch"
                                 : "dravenix: there is no game at place " + std::to_string(place) +
                                       " of the hall of fame (" + std::to_string(ranked.size()) + " finished " +
                                       (ranked.size() == 1 ? "game" : "games") + " kept)";
        return false;
    }
    line.replayFile = folder.file(game->name);
    line.watchPlace.reset();
    return true;
}

bool GameKeeping::makeFolder() {
    // No reason is stored here: a player who turned keeping off is not told that the game was not
    // kept.
    if (!wanted_) return false;
    std::string problem;
    if (keep::makeDataFolder(folder_, problem)) return true;
    notKept_ = problem;
    return false;
}

bool GameKeeping::prepare(GameSession& session, const CommandLine& line, std::string& problem) {
    // A replay is not live: it is prepared as it stands, and afterGame returns at once for it.
    live_ = line.replayFile.empty();
    if (!live_ || !makeFolder()) return session.prepare(line, problem);
    if (line.recordFile.empty() && line.continueFile.empty()) {
        keptName_ = keep::keptGameName(now_, process_, daily_);
        // The recording goes into a copy, so that if it cannot be made there the game can still be
        // prepared from the player's own line.
        CommandLine kept = line;
        kept.recordFile = folder_ + "/" + keptName_;
        std::string why;
        if (session.prepare(kept, why)) {
            recordedHere_ = true;
            return true;
        }
        // With no kept name the folder is left alone after the game, and the reason is told then.
        // The second prepare alone decides whether the game is refused.
        keptName_.clear();
        notKept_ = reasonText(why);
        return session.prepare(line, problem);
    }
    if (!session.prepare(line, problem)) return false;
    const std::string file = line.recordFile.empty() ? line.continueFile : line.recordFile;
    if (!line.continueFile.empty()) {
        // Already one of the kept games, by its own name or by a link.
        keptName_ = folderOf(file) == resolvedPath(folder_) ? baseName(file) : keptNameOf(folder_, file);
        // The folder already holds this file and the game goes on in it, so no second name is
        // made.
        if (!keptName_.empty()) return true;
    }
    keptName_ = keep::keptGameName(now_, process_, daily_);
    // The link waits for the session to call the hook. `file` is captured by value since it is a
    // local, but `this` is a plain pointer, so this object must still exist when the hook runs.
    session.setBegunHook([this, file] { linkIn(file); });
    return true;
}

void GameKeeping::linkIn(const std::string& file) {
    // The same file under a second name: the player may move or delete
    // theirs, and the kept one still holds the whole game as it goes on.
    const std::string kept = folder_ + "/" + keptName_;
    // AT_SYMLINK_FOLLOW links the file itself; otherwise a symbolic link would be kept, and break
    // once its target moved. Any failure leaves the work to copyIn after the game, when there is
    // more than a beginning to copy.
    if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, kept.c_str(), AT_SYMLINK_FOLLOW) == 0) return;
    copyFrom_ = file;
}

void GameKeeping::copyIn() {
    // Another file system: a copy, written beside and then named.
    const int from = ::open(copyFrom_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (from < 0) {
        notKept_ = std::string("cannot read ") + copyFrom_ + ": " + std::strerror(errno);
        return;
    }
    // Made in the same folder because rename cannot cross file systems. mkstemp replaces the X's
    // in place, so `beside` then holds the real name.
    std::string beside = folder_ + "/." + keptName_ + ".XXXXXX";
    const int to = ::mkstemp(beside.data());
    bool copied = to >= 0;
    char buffer[65536];
    while (copied) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            // A count of 0 is the end of the file and a success; below 0 is a read error.
            copied = count == 0;
            break;
        }
        // write may take less than asked: if 40000 of 65536 bytes go out, the next turn writes the
        // other 25536 from offset 40000.
        for (ssize_t done = 0; copied && done < count;) {
            const ssize_t written = ::write(to, buffer + done, static_cast<std::size_t>(count - done));
            if (written < 0 && errno == EINTR) continue;
            copied = written > 0;
            done += written > 0 ? written : 0;
        }
    }
    // Saved at once, since the close calls below may change errno.
    const int error = errno;
    copied = copied && ::fsync(to) == 0;
    ::close(from);
    if (to >= 0) ::close(to);
    // The kept name appears only once the copy is complete, so no half-copied game is seen under
    // it.
    if (!copied || ::rename(beside.c_str(), (folder_ + "/" + keptName_).c_str()) != 0) {
        if (to >= 0) ::unlink(beside.c_str());
        notKept_ = std::string("cannot copy it into ") + folder_ + ": " + std::strerror(copied ? errno : error);
        keptName_.clear();
    }
}

std::string GameKeeping::afterGame(const GameSession& session, std::string& note, int& status, std::string& problems) {
    if (!live_ || !wanted_) return {};
    // Only for the folder's own recording; a failure in a file the player named with --record
    // keeps its note and status.
    if (recordedHere_ && !session.recordingFailure().empty()) {
        notKept_ = "the recording could not be written (" + session.recordingFailure() + ")";
        note.clear();
        status = 0;
    }
    // Must come before the test of notKept_, which is where a failed copy is reported.
    if (!copyFrom_.empty()) copyIn();
    if (!notKept_.empty()) return "This game was not kept: " + notKept_ + ".";
    if (keptName_.empty()) return {};
    keep::KeptFolder folder(folder_, playUnseen);
    const std::uint32_t todaysSeed = keep::dailySeedAt(now_);
    keep::KeptFolder::Refreshed refreshed = folder.refresh(true, todaysSeed);
    for (const std::string& line : refreshed.notes) problems += line + "\n";
    // The refresh has already run, so an unfinished game is taken in as well; it just gets no line
    // about its place.
    if (!session.reachedClosingText()) return {};
    const std::vector<keep::KeptGame>& games = refreshed.games;
    const auto kept = std::find_if(games.begin(), games.end(), [&](const keep::KeptGame& game) {
        return game.name == keptName_;
    });
    if (kept == games.end()) return {};
    std::string line;
    const int place = keep::placeOf(games, keptName_);
    const std::string score = keep::groupedNumber(kept->summary.score);
    if (place >= 1 && place <= keep::kHallOfFameSize)
        line = "Your score of " + score + " takes place " + std::to_string(place) +
               " in the hall of fame (dravenix --scores).";
    if (kept->daily) {
        // now_ was fixed at the start, so a game played past midnight is still ranked under the
        // day it began. A daily game not in this list adds nothing.
        const std::vector<const keep::KeptGame*> ranked = keep::ranking(games, todaysSeed);
        for (std::size_t i = 0; i < ranked.size() && i < keep::kHallOfFameSize; ++i) {
            if (ranked[i]->name != keptName_) continue;
            // Index 2 is told as place 3. The newline is put in only when the hall of fame line
            // came first, so the result may be two lines.
            line += std::string(line.empty() ? "" : "\n") + "Your score of " + score + " takes place " +
                    std::to_string(i + 1) + " among today's daily games (dravenix --scores --daily).";
        }
    }
    return line;
}

}  // namespace dravenix
