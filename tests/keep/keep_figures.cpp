// Figures of kept games (not a test): the length of game links, and a data
// folder filled with automatic games.
//   keep_figures links [CAMPAIGNS] [--rich]   link lengths, each link read back
//   keep_figures keep DIR [GAMES]             GAMES kept one after another, as
//                                             the game keeps them (pruning)
//   keep_figures fill DIR [GAMES]             GAMES recordings put in, no pruning
// With --rich every campaign starts with 2,000,000 points and always pays to
// race a lost track again, so that it goes through all 14 tracks.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "console/memory_front_end.h"
#include "journal/game_version.h"
#include "journal/journal.h"
#include "journal/journal_writer.h"
#include "journal/seeding_front_end.h"
#include "keep/game_link.h"
#include "keep/kept_folder.h"
#include "tests/campaign/autoplay/auto_player.h"
#include "tests/journal/memory_file.h"

namespace dravenix::keep {
namespace {

// Plays automatic campaigns and prints figures about their recordings. `record` lets an automatic
// player drive the program while a journal is written; `links` turns each text into a link and
// back, and `keepGames` writes the texts into a data folder, with or without pruning. `playing`
// supplies the game for playing a recording again and must start it as `record` does, this score
// included, or the game would take another course. The exit status is 0 on success, 1 if a link
// failed and 2 for wrong arguments.
constexpr int kRichScore = 2'000'000;

std::string record(unsigned seed, bool rich) {
    MemoryFrontEnd inputs(seed);
    inputs.setEmptyPollLimit(100);
    journal::MemoryFile file;
    {
        // The writer and all that uses it live in this block, so they are gone before
        // `file.text()` is read below. They are destroyed in reverse order, the users before what
        // they refer to.
        journal::JournalWriter writer(file.take(), journal::gameVersion());
        journal::SeedingFrontEnd recorder(inputs, seed, &writer);
        Console console(recorder);
        GameContext game(console, gameCatalogue());
        // The recorder has two roles: it is the console's front end and it observes the game. Both
        // must be in place before `runProgram` starts.
        game.observer = &recorder;
        if (rich) game.campaign.score = kRichScore;
        autoplay::Coverage coverage;
        autoplay::AutoPlayer player(console, game, seed, coverage);
        player.allowAmbushes(false);
        inputs.setKeySource([&] {
            // Looks at the screen at the moment a key is wanted. In a rich campaign this one
            // question is answered here, and every other key comes from the player.
            const bool retry = console.screen().rowText(18).find("try this track again? (y/n)") != std::string::npos;
            if (rich && retry) return std::string("y");
            return player.nextKey();
        });
        runProgram(game);
    }
    return file.text();
}

// The returned function outlives this call, so it captures `rich` by value. It builds a new
// console and game each time, so one replay leaves nothing behind for the next.
journal::PlayGame playing(bool rich) {
    return [rich](FrontEnd& frontEnd, GameObserver& observer) {
        Console console(frontEnd);
        GameContext game(console, gameCatalogue());
        game.observer = &observer;
        if (rich) game.campaign.score = kRichScore;
        runProgram(game);
        console.showNow();
    };
}

int links(unsigned campaigns, bool rich) {
    std::vector<std::size_t> lengths;
    std::vector<std::size_t> sizes;
    int failures = 0;
    for (unsigned seed = 1; seed <= campaigns; ++seed) {
        const std::string text = record(seed, rich);
        journal::Problem problem;
        const auto journal = journal::Journal::check(text, journal::gameVersion(), problem);
        // A recording that fails its check is counted but adds no length. One whose link fails
        // further down is counted and still adds its lengths.
        if (!journal) {
            std::printf("seed %u: %s\n", seed, problem.message.c_str());
            ++failures;
            continue;
        }
        const std::string link = linkFragment(*journal);
        const auto back = recordingFromLink(link, playing(rich), problem);
        // `back` is empty if the link was refused, and an empty result is unequal to any text.
        // This one comparison therefore catches both a refusal and a differing recording.
        if (back != text) {
            std::printf("seed %u: the link does not give the recording back (%s)\n", seed, problem.message.c_str());
            ++failures;
        }
        lengths.push_back(link.size());
        sizes.push_back(text.size());
    }
    std::sort(lengths.begin(), lengths.end());
    std::sort(sizes.begin(), sizes.end());
    // Relies on the sorting above. With an even count it takes the upper of the two middle values:
    // of 100 lengths, `v[50]`, the 51st.
    const auto median = [](const std::vector<std::size_t>& v) { return v[v.size() / 2]; };
    std::printf("%u %scampaigns: recordings median %zu, largest %zu bytes; links median %zu, largest %zu characters "
                "('#' included); %d failed\n",
                campaigns, rich ? "rich " : "", median(sizes), sizes.back(), median(lengths), lengths.back(), failures);
    return failures == 0 ? 0 : 1;
}

// Goes into subfolders too and counts every regular file, so the total can exceed the size of the
// recordings alone.
std::uintmax_t folderBytes(const std::string& dir) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
}

int keepGames(const std::string& dir, unsigned games, bool prune) {
    std::filesystem::create_directories(dir);
    KeptFolder folder(dir, playing(false));
    const std::int64_t start = 1798869384;
    std::size_t kept = 0;
    for (unsigned i = 0; i < games; ++i) {
        // Names lie one minute apart. For `i` = 2 the name is built from `start` + 120 and 1002,
        // while the campaign itself is recorded with seed 3.
        const std::string name = keptGameName(start + i * 60, 1000 + i, false);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before `refresh` reads the folder.
        std::ofstream(dir + "/" + name, std::ios::binary) << record(i + 1, false);
        // Refreshing after every game lets pruning act step by step; `kept` ends as the count
        // after the last one.
        if (prune) kept = folder.refresh(true, 0).games.size();
    }
    if (!prune) kept = games;
    std::printf("%u games %s: %zu recordings stay, %ju bytes in %s\n", games, prune ? "kept" : "put in", kept,
                folderBytes(dir), dir.c_str());
    return 0;
}

int run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool rich = std::find(args.begin(), args.end(), "--rich") != args.end();
    if (!args.empty() && args[0] == "links") {
        // The count may be left out before the switch: `links --rich` plays 100 campaigns, `links
        // 20 --rich` plays 20.
        const unsigned count = args.size() > 1 && args[1] != "--rich" ? static_cast<unsigned>(std::atoi(args[1].c_str())) : 100;
        return links(count, rich);
    }
    if (args.size() >= 2 && (args[0] == "keep" || args[0] == "fill")) {
        const unsigned count = args.size() > 2 ? static_cast<unsigned>(std::atoi(args[2].c_str())) : 1000;
        return keepGames(args[1], count, args[0] == "keep");
    }
    std::fprintf(stderr, "usage: keep_figures links [CAMPAIGNS] [--rich] | keep DIR [GAMES] | fill DIR [GAMES]\n");
    return 2;
}

}  // namespace
}  // namespace dravenix::keep

int main(int argc, char** argv) { return dravenix::keep::run(argc, argv); }
