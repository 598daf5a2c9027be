// Measures recordings (not a test): records fresh campaigns of the automatic
// player from track 1, then prints how large their journals are and how long
// the largest takes to check, rehearse and replay at top speed.
//   journal_figures [SEEDS] [--write DIR] [--rich]
//   journal_figures --limits
// With --write, a few of the recordings go to DIR as the fuzz target's seeds.
// With --rich every campaign starts with 2,000,000 points and always pays
// 20,000 to race a lost track again, so that the player gets through all 14
// tracks; the game's inputs are recorded all the same.
// With --limits it times the check of recordings at the limits instead: a
// million keys at car selection, two days at a prompt, and the costliest
// files the limits let through.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "console/memory_front_end.h"
#include "journal/game_version.h"
#include "journal/journal.h"
#include "journal/journal_format.h"
#include "journal/replay_check.h"
#include "journal/replay_front_end.h"
#include "journal/seeding_front_end.h"
#include "tests/campaign/autoplay/auto_player.h"
#include "tests/campaign/autoplay/seed_sweep.h"
#include "tests/journal/memory_file.h"

namespace dravenix::journal {
namespace {

// Plays one campaign per seed into memory, totals the sizes of the recordings, then times the
// largest through the check, a rehearsal and a replay. record turns a seed into a Recording, and
// run keeps the results by seed. playGame is the game that both the rehearsal and the replay
// drive, so it has to begin a campaign just as record does; the file-wide rich flag keeps the two
// alike. measureLimits takes a separate path: it builds its recordings as text and needs no
// player.
struct Recording {
    unsigned seed = 0;
    long races = 0;
    int lastTrack = 0;
    std::string text;
};

// Set while the arguments are read, before anything is played. record and playGame both read it: a
// campaign recorded with the extra points but replayed without them would start from another score
// than the one its journal came from.
bool rich = false;
constexpr int kRichScore = 2'000'000;

// The one seed goes to the front end, the recorder and the player. The front end and the memory
// file are declared outside the inner block, because the text is fetched after everything that
// writes it has gone.
Recording record(unsigned seed) {
    MemoryFrontEnd inputs(seed);
    inputs.setEmptyPollLimit(100);
    MemoryFile file;
    Recording recording;
    {
        // At the end of the block its locals go in reverse order, the player before the game,
        // console and recorder, and the writer last. The writer is therefore gone before the text
        // is read below.
        JournalWriter writer(file.take(), gameVersion());
        SeedingFrontEnd recorder(inputs, seed, &writer);
        Console console(recorder);
        GameContext game(console, gameCatalogue());
        game.observer = &recorder;
        if (rich) game.campaign.score = kRichScore;
        autoplay::Coverage coverage;
        autoplay::AutoPlayer player(console, game, seed, coverage);
        player.allowAmbushes(false);  // an ambush cannot be recorded
        // Both hooks hold references to the block's console and player, while inputs outlives the
        // block; it must not be asked for a key after that.
        inputs.setKeySource([&] {
            // A rich campaign always pays for another go at a lost race.
            const bool retry = console.screen().rowText(18).find("try this track again? (y/n)") != std::string::npos;
            if (rich && retry) return std::string("y");
            return player.nextKey();
        });
        inputs.setIdleHook([&] { player.checkInvariants(); });
        runProgram(game);
        // Copied out here because coverage and game end with the block.
        recording.races = coverage.races;
        recording.lastTrack = game.campaign.currentTrack;
    }
    recording.seed = seed;
    recording.text = file.text();
    return recording;
}

double secondsSince(std::chrono::steady_clock::time_point began) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// Front end and observer are separate parameters to fit what rehearseReplay calls; the timed
// replay below passes one object as both.
void playGame(FrontEnd& frontEnd, GameObserver& observer) {
    Console console(frontEnd);
    GameContext game(console, gameCatalogue());
    game.observer = &observer;
    if (rich) game.campaign.score = kRichScore;
    runProgram(game);
}

// The unnamed stream closes at the end of its own statement, before the message is printed. Binary
// mode keeps line ends as they are, since carriage returns would make the recording count as
// re-saved.
void write(const std::string& dir, const char* name, const std::string& text) {
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
    std::printf("wrote %s/%s (%zu bytes)\n", dir.c_str(), name, text.size());
}

// header, seed, a key for the title, then `body` (cut off: no end).
std::string atCarSelection(const std::string& body) {
    return "dravenix-journal 2 dravenix " + std::string(gameVersion()) + "\nseed 7 0\nk x 0\n" + body;
}

// Reserving the full length first spares the copying that growing a string over millions of lines
// would cost. Zero times gives an empty string.
std::string repeated(const std::string& line, std::uint64_t times) {
    std::string text;
    text.reserve(line.size() * times);
    for (std::uint64_t i = 0; i < times; ++i) text += line;
    return text;
}

int measureLimits() {
    // Two days at 33 polls a second, in runs as long as a line holds.
    const std::uint64_t twoDays = 2 * 86'400 * 33;
    std::string idle;
    // Two days are 5,702,400 polls, fewer than the 10,000,000 a line holds, so this makes the one
    // line "e 5702400 1". The time belongs to the run as a whole, so the clock moves by 1 ms.
    for (std::uint64_t left = twoDays; left > 0;) {
        const std::uint64_t run = std::min(left, kMaxRepeat);
        idle += "e " + std::to_string(run) + " 1\n";
        left -= run;
    }
    // The keys left out make room for the title's key and the seed line, which count towards the
    // same limit.
    const std::uint64_t worstKeys = kMaxReplaySteps / kKeySteps - 4;
    // The 10000000 is kMaxRepeat written out, so the two must change together. One line fewer than
    // would fit leaves room for the seed and the title's key.
    const std::string mostPolls = repeated("e 10000000 0\n", kMaxReplaySteps / (kPollSteps * kMaxRepeat) - 1);
    struct Case {
        const char* what;
        std::string text;
    };
    // In the first two cases a key and its poll take 30 + 3 ms, so a million pairs last 33,000,000
    // ms, within the 1,000,000,000 a recording may reach. No case has an end record.
    const std::vector<Case> cases{
        {"a million keys choosing car 2", atCarSelection(repeated("k 2 30\ne 1 3\n", 1'000'000))},
        {"a million keys car selection ignores", atCarSelection(repeated("k x 30\ne 1 3\n", 1'000'000))},
        {"two days at car selection", atCarSelection(idle)},
        {"two days at the title's blinking prompt",
         "dravenix-journal 2 dravenix " + std::string(gameVersion()) + "\nseed 7 0\n" + idle},
        {"the most keys allowed, each choosing car 2", atCarSelection(repeated("k 2 0\n", worstKeys))},
        {"the most polls allowed, at car selection", atCarSelection(mostPolls)},
        {"the most polls allowed, at the title's blinking prompt",
         "dravenix-journal 2 dravenix " + std::string(gameVersion()) + "\nseed 7 0\n" + mostPolls},
    };
    for (const Case& c : cases) {
        Problem problem;
        auto began = std::chrono::steady_clock::now();
        // The text is already built, so the time is that of the check alone. A refused case is
        // printed and the remaining ones are still measured.
        const auto journal = Journal::check(c.text, gameVersion(), problem);
        const double checkTime = secondsSince(began);
        if (!journal) {
            std::printf("%s: refused at line %d: %s\n", c.what, problem.line, problem.message.c_str());
            continue;
        }
        began = std::chrono::steady_clock::now();
        const Rehearsal rehearsal = rehearseReplay(*journal, playGame);
        std::printf("%s: %zu bytes, %llu steps: check %.3f s, rehearsal %.3f s (%s)\n", c.what, c.text.size(),
                    static_cast<unsigned long long>(journal->replaySteps()), checkTime, secondsSince(began),
                    rehearsal.problem ? rehearsal.problem->message.c_str() : rehearsal.cutOff ? "cut off" : "fits");
    }
    return 0;
}

int run(int argc, char** argv) {
    unsigned seeds = 300;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--write" && i + 1 < argc) {
            dir = argv[++i];
        } else if (argument == "--limits") {
            return measureLimits();
        } else if (argument == "--rich") {
            rich = true;
        } else {
            // Text without a leading number reads as 0, and the floor of 1 raises it. Later steps
            // need at least one recording: they dereference the largest and divide by seeds.
            seeds = static_cast<unsigned>(std::max(1L, std::atol(argv[i])));
        }
    }
    // Seed 1 goes to slot 0 and so on, so the order in which campaigns finish does not matter, and
    // the searches below meet lower seeds first.
    std::vector<Recording> recordings(seeds);
    const std::function<Recording(std::uint32_t)> play = record;
    const std::function<bool(std::uint32_t, Recording&&)> keep = [&](std::uint32_t seed, Recording&& recording) {
        recordings[seed - 1] = std::move(recording);
        return true;
    };
    autoplay::sweepSeeds(1, seeds, autoplay::usableProcessors(6), play, keep);
    long bytes = 0;
    long lines = 0;
    for (const Recording& recording : recordings) {
        bytes += static_cast<long>(recording.text.size());
        lines += std::count(recording.text.begin(), recording.text.end(), '\n');
    }
    const auto longest = std::max_element(recordings.begin(), recordings.end(), [](const auto& a, const auto& b) {
        return a.text.size() < b.text.size();
    });
    // The current track moves on after a win, so a campaign that won track 14 stands at 15.
    const long won = std::count_if(recordings.begin(), recordings.end(), [](const auto& r) { return r.lastTrack > 14; });
    std::printf("%ld of them won track 14\n", won);
    std::printf("%u fresh campaigns: %ld bytes, %ld lines in all; mean %.0f bytes\n", seeds, bytes, lines,
                static_cast<double>(bytes) / seeds);
    // A campaign may end without a race; the floor of 1 keeps that from dividing by zero.
    std::printf("largest: seed %u, %ld races, ended before track %d: %zu bytes, %ld lines, %.1f bytes a race\n",
                longest->seed, longest->races, longest->lastTrack, longest->text.size(),
                static_cast<long>(std::count(longest->text.begin(), longest->text.end(), '\n')),
                static_cast<double>(longest->text.size()) / static_cast<double>(std::max(1L, longest->races)));

    Problem problem;
    auto began = std::chrono::steady_clock::now();
    const auto journal = Journal::check(longest->text, gameVersion(), problem);
    const double checkTime = secondsSince(began);
    if (!journal) {
        std::printf("the largest does not check: line %d: %s\n", problem.line, problem.message.c_str());
        return 1;
    }
    began = std::chrono::steady_clock::now();
    const Rehearsal rehearsal = rehearseReplay(*journal, playGame);
    const double rehearsalTime = secondsSince(began);
    MemoryFrontEnd display;
    display.setEmptyPollLimit(std::numeric_limits<long>::max());
    began = std::chrono::steady_clock::now();
    {
        // finish is called while the front end still exists, and its time is counted in the
        // replay's.
        ReplayFrontEnd replaying(*journal, &display, 0.0);
        playGame(replaying, replaying);
        replaying.finish();
    }
    const double replayTime = secondsSince(began);
    std::printf("largest: check %.4f s, rehearsal %.4f s (%s), replay at top speed onto memory %.4f s\n", checkTime,
                rehearsalTime, rehearsal.problem ? rehearsal.problem->message.c_str() : "fits", replayTime);
    // For example, 0.5 s over 10,000,000 steps prints as 50.0 ns.
    std::printf("largest: %llu replay steps, %.1f ns of rehearsal a step\n",
                static_cast<unsigned long long>(journal->replaySteps()),
                rehearsalTime * 1e9 / static_cast<double>(std::max<std::uint64_t>(1, journal->replaySteps())));

    if (!dir.empty()) {
        const auto shortest = std::min_element(recordings.begin(), recordings.end(), [](const auto& a, const auto& b) {
            return a.text.size() < b.text.size();
        });
        write(dir, "quit_at_once.rec", shortest->text);
        // Takes the lowest seed that fits; if there is none, neither one_race.rec nor cut_off.rec
        // is written.
        const auto oneRace = std::find_if(recordings.begin(), recordings.end(), [](const auto& r) {
            return r.races == 1 && r.text.size() < 16384;
        });
        if (oneRace != recordings.end()) {
            write(dir, "one_race.rec", oneRace->text);
            // Cuts after the first line end at or past the middle, so that whole lines remain:
            // with a line end at offset 512 of 1,000 bytes, 513 bytes are kept.
            const std::size_t cut = oneRace->text.find('\n', oneRace->text.size() / 2);
            write(dir, "cut_off.rec", oneRace->text.substr(0, cut + 1));
        }
        const auto several = std::find_if(recordings.begin(), recordings.end(), [](const auto& r) {
            return r.races >= 3 && r.text.size() < 65536;
        });
        if (several != recordings.end()) write(dir, "campaign.rec", several->text);
    }
    return 0;
}

}  // namespace
}  // namespace dravenix::journal

int main(int argc, char** argv) { return dravenix::journal::run(argc, argv); }
