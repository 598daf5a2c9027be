/*
 * Runs a seeded automatic player through the whole program and hands back the recorded text with
 * the score, track and car the game ended on. The player's keys enter through the in-memory front
 * end and pass the recorder, which is also the game's observer, on their way to the console. The
 * text helpers count lines from 1.
 */
#include "tests/keep/recorded_campaign.h"

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "console/memory_front_end.h"
#include "journal/game_version.h"
#include "journal/journal_writer.h"
#include "journal/seeding_front_end.h"
#include "tests/campaign/autoplay/auto_player.h"
#include "tests/journal/memory_file.h"

namespace dravenix::keep::test {

RecordedCampaign recordCampaign(unsigned seed) {
    MemoryFrontEnd inputs(seed);
    inputs.setEmptyPollLimit(100);
    journal::MemoryFile file;
    RecordedCampaign campaign;
    {
        journal::JournalWriter writer(file.take(), journal::gameVersion());
        journal::SeedingFrontEnd recorder(inputs, seed, &writer);
        Console console(recorder);
        GameContext game(console, gameCatalogue());
        game.observer = &recorder;
        autoplay::Coverage coverage;
        autoplay::AutoPlayer player(console, game, seed, coverage);
        player.allowAmbushes(false);  // an ambush cannot be recorded
        // The lambda refers to player, which inputs outlives, so inputs must not be polled once
        // this block has closed.
        inputs.setKeySource([&] { return player.nextKey(); });
        runProgram(game);
        campaign.score = game.campaign.score;
        campaign.track = std::min(game.campaign.currentTrack, kTrackCount);
        campaign.car = game.campaign.selectedCar;
    }
    campaign.text = file.text();
    return campaign;
}

void playUnseen(FrontEnd& frontEnd, GameObserver& observer) {
    Console console(frontEnd);
    GameContext game(console, gameCatalogue());
    game.observer = &observer;
    runProgram(game);
    console.showNow();
}

namespace {

std::size_t lineStart(const std::string& text, int number) {
    std::size_t at = 0;
    for (int line = 1; line < number && at != std::string::npos; ++line) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return at;
}

}  // namespace

std::string firstLines(const std::string& text, int lines) {
    const std::size_t end = lineStart(text, lines + 1);
    return end == std::string::npos ? text : text.substr(0, end);
}

int lineStartingWith(const std::string& text, const std::string& start) {
    int number = 1;
    for (std::size_t at = 0; at < text.size(); ++number) {
        if (text.compare(at, start.size(), start) == 0) return number;
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return 0;
}

std::string lineAt(const std::string& text, int number) {
    const std::size_t at = lineStart(text, number);
    return text.substr(at, text.find('\n', at) - at);
}

std::string replaceLine(const std::string& text, int number, const std::string& line) {
    const std::size_t at = lineStart(text, number);
    // The old line's break stays, so `line` comes without one. The replaced line must exist and
    // end in a break: with npos here the last substr throws std::out_of_range.
    const std::size_t end = text.find('\n', at);
    return text.substr(0, at) + line + text.substr(end);
}

}  // namespace dravenix::keep::test
