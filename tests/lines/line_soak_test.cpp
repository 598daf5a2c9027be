// Whole campaigns played from the lines alone: the line player hears what
// the line mode says and answers it, and every campaign must reach its
// closing text with every line within the mode's rules. Beside it, the
// automatic player that reads the screen and the state plays the same seeds;
// both players' race endings and the lines a turn takes are printed.
// DRAVENIX_LINES_CAMPAIGNS=<n> (100 by default) and
// DRAVENIX_LINES_FIRST_SEED=<seed> (1) move the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "campaign/program_flow.h"
#include "console/memory_console.h"
#include "tests/campaign/autoplay/auto_player.h"
#include "tests/campaign/autoplay/seed_sweep.h"
#include "tests/lines/line_player.h"
#include "lines/line_front_end.h"

namespace dravenix::lines {
namespace {

struct Campaign {
    LineResults lines;
    int lastTrack = 1;
    autoplay::Coverage screen;
    int screenLastTrack = 1;
};

// One campaign from the title, the line player answering every poll.
void playByLines(std::uint32_t seed, Campaign& result) {
    MemoryFrontEnd keyboard(seed);
    keyboard.setEmptyPollLimit(200);
    LinePlayer player(seed, result.lines);
    std::vector<std::string> heard;
    LineFrontEnd lines(keyboard, [&](const std::string& line) {
        heard.push_back(line);
        player.hear(line);
    });
    Console console(lines);
    GameContext game(console, gameCatalogue());
    game.observer = &lines;
    long keys = 0;
    keyboard.setKeySource([&] {
        if (++keys > 500'000) throw ScriptExhausted();
        return player.nextKey();
    });
    try {
        runProgram(game);
        console.showNow();
    } catch (const ScriptExhausted&) {
        result.lines.problems.push_back("seed " + std::to_string(seed) + ": the game waited for a key the lines did not ask for" +
                                        (heard.empty() ? std::string() : ", after: " + heard.back()));
    }
    // The closing texts all end in "Tune in next time ..." and a sign-off.
    const auto closing = [](const std::string& line) {
        return line.starts_with("It's time for our Enforcer") || line.starts_with("Seems our Enforcer") ||
               line.starts_with("Look at that loser");
    };
    if (heard.empty() || !closing(heard.back()))
        result.lines.problems.push_back("seed " + std::to_string(seed) + ": the lines did not end in a closing text");
    ++result.lines.campaigns;
    result.lastTrack = game.campaign.currentTrack;
}

// The same seed for the automatic player that reads the screen and the state.
void playByScreen(std::uint32_t seed, Campaign& result) {
    MemoryConsole console(seed);
    console.setEmptyPollLimit(100);
    GameContext game(console, gameCatalogue());
    autoplay::AutoPlayer player(console, game, seed, result.screen);
    // Its ambushes move enemies behind the console's back: not a way to play.
    player.allowAmbushes(false);
    console.setKeySource([&] { return player.nextKey(); });
    console.setIdleHook([&] { player.checkInvariants(); });
    try {
        runProgram(game);
    } catch (const ScriptExhausted&) {
    }
    result.screenLastTrack = game.campaign.currentTrack;
}

long setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text == nullptr ? fallback : std::strtol(text, nullptr, 10);
}

long median(std::vector<long> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

TEST(LinePlay, CampaignsPlayedFromTheLinesAloneReachTheirClosingText) {
    const long campaigns = setting("DRAVENIX_LINES_CAMPAIGNS", 100);
    const auto first = static_cast<std::uint32_t>(setting("DRAVENIX_LINES_FIRST_SEED", 1));
    ASSERT_GT(campaigns, 0);
    LineResults lines;
    autoplay::Coverage screen;
    long lineTracks = 0;
    long screenTracks = 0;
    const std::function<Campaign(std::uint32_t)> play = [](std::uint32_t seed) {
        Campaign result;
        playByLines(seed, result);
        playByScreen(seed, result);
        return result;
    };
    const std::function<bool(std::uint32_t, Campaign&&)> take = [&](std::uint32_t, Campaign&& result) {
        lines.add(result.lines);
        screen.add(result.screen);
        lineTracks += std::min(result.lastTrack, 14);
        screenTracks += std::min(result.screenLastTrack, 14);
        return true;
    };
    autoplay::sweepSeeds(first, campaigns, autoplay::usableProcessors(4), play, take);

    for (const std::string& problem : lines.problems) ADD_FAILURE() << problem;
    EXPECT_EQ(lines.campaigns, campaigns);
    EXPECT_GT(lines.complete, 0) << "the line player never completed a race";
    ASSERT_FALSE(lines.turnLines.empty());

    std::cout << "Seeds " << first << " to " << first + static_cast<std::uint32_t>(campaigns) - 1
              << ", fresh campaigns from track 1\n"
              << "                     races  complete  wasted  3 laps, on  3 laps, out  quit  victories  "
                 "last track (mean)\n"
              << "lines alone     " << lines.races << " " << lines.complete << " " << lines.wasted << " "
              << lines.survivedAdvancing << " " << lines.survivedOut << " 0 " << lines.victories << " "
              << static_cast<double>(lineTracks) / static_cast<double>(campaigns) << "\n"
              << "screen and state " << screen.races << " " << screen.raceComplete << " " << screen.playerWasted
              << " " << screen.lapsWithAdvance << " " << screen.lapsWithoutAdvance << " "
              << screen.quitAtCarSelection + screen.quitAtCommandPrompt << " " << screen.victory << " "
              << static_cast<double>(screenTracks) / static_cast<double>(campaigns) << "\n"
              << "A turn said " << median(lines.turnLines) << " lines (median), "
              << *std::max_element(lines.turnLines.begin(), lines.turnLines.end()) << " at most; "
              << median(lines.turnCharacters) << " characters (median), "
              << *std::max_element(lines.turnCharacters.begin(), lines.turnCharacters.end()) << " at most; over "
              << lines.turnLines.size() << " turns\n";
}

}  // namespace
}  // namespace dravenix::lines
