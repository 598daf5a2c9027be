// What the page asks of the game to keep its games: what a recording
// proves, the hall of fame's order, a link's recording with its per-turn
// checkpoints rebuilt, and the day's seed. Called on an instance of the
// module that never runs main: the page writes the files in the module's
// in-memory file system (under /keep) and reads the answer from /keep/out.
// Each call returns 1 when it answered, 0 when /keep/out says what is wrong.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "journal/game_version.h"
#include "keep/daily_seed.h"
#include "keep/game_summary.h"
#include "keep/hall_of_fame.h"
#include "keep/kept_game.h"
#include "keep/link_text.h"
#include "program/game_session.h"

namespace {

using namespace dravenix;

void playUnseen(FrontEnd& frontEnd, GameObserver& observer) { runGame(frontEnd, &observer); }

// C's files rather than iostreams, which would double the module's size.
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::string readWhole(const char* path) {
    std::string text;
    const File file(std::fopen(path, "rb"), std::fclose);
    if (!file) return text;
    char buffer[65536];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) text.append(buffer, count);
    return text;
}

void write(const char* path, const std::string& text) {
    const File file(std::fopen(path, "wb"), std::fclose);
    if (file) std::fwrite(text.data(), 1, text.size(), file.get());
}

int refuse(const std::string& name, const journal::Problem& problem) {
    write("/keep/out", journal::describeProblem(name, problem));
    return 0;
}

// A text as a JSON string; the game's own texts are printable ASCII.
std::string jsonText(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        if (static_cast<unsigned char>(ch) < 0x20) continue;
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

std::string summaryJson(const keep::GameSummary& s) {
    const Catalogue& catalogue = gameCatalogue();
    return "{\"complete\":" + std::string(s.complete ? "true" : "false") + ",\"seed\":" + std::to_string(s.seed) +
           ",\"score\":" + std::to_string(s.score) + ",\"ending\":" + std::to_string(static_cast<int>(s.ending)) +
           ",\"endingWords\":" + jsonText(keep::endingWords(s.ending)) + ",\"track\":" + std::to_string(s.track) +
           ",\"trackName\":" + jsonText(catalogue.tracks[s.track].name) + ",\"car\":" + std::to_string(s.car) +
           ",\"carName\":" + jsonText(trimmed(catalogue.cars[s.car].name)) + ",\"turns\":" + std::to_string(s.turns) +
           ",\"played\":" + std::to_string(s.playMilliseconds) + ",\"playedText\":" +
           jsonText(keep::playedTime(s.playMilliseconds)) + ",\"scoreText\":" + jsonText(keep::groupedNumber(s.score)) +
           "}";
}

}  // namespace

extern "C" {

// /keep/game.rec played through unseen: /keep/out gets what it proves (a
// JSON object), /keep/link.txt the text a link to it deflates.
EMSCRIPTEN_KEEPALIVE int dravenix_rehearse() {
    journal::Problem problem;
    const auto journal = journal::Journal::check(readWhole("/keep/game.rec"), journal::gameVersion(), problem);
    if (!journal) return refuse("the recording", problem);
    const auto summary = keep::summarise(*journal, playUnseen, problem);
    if (!summary) return refuse("the recording", problem);
    write("/keep/link.txt", keep::linkText(*journal));
    write("/keep/out", summaryJson(*summary));
    return 1;
}

// /keep/link.txt, the text a link unpacked to: /keep/game.rec gets the
// recording with its per-turn checkpoints rebuilt, checked whole.
EMSCRIPTEN_KEEPALIVE int dravenix_from_link() {
    journal::Problem problem;
    const auto stripped = journal::Journal::check(readWhole("/keep/link.txt"), journal::gameVersion(), problem);
    if (!stripped) return refuse("the link", problem);
    auto text = keep::withPromptsRebuilt(*stripped, playUnseen, problem);
    if (!text) return refuse("the link", problem);
    const auto journal = journal::Journal::check(*text, journal::gameVersion(), problem);
    if (!journal || !keep::summarise(*journal, playUnseen, problem)) return refuse("the link", problem);
    write("/keep/game.rec", *text);
    return 1;
}

// /keep/games, one index line a game: /keep/out gets the names of the
// hall of fame, best first, one a line, then a line "last NAME" for the
// finished game written last (by the index's time of writing), then a line
// "remove NAME" for each finished game that no longer needs to stay.
EMSCRIPTEN_KEEPALIVE int dravenix_hall_of_fame() {
    std::vector<keep::KeptGame> games;
    const std::string lines = readWhole("/keep/games");
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = std::min(lines.find('\n', at), lines.size());
        if (auto game = keep::parseIndexLine(std::string_view(lines).substr(at, end - at)))
            games.push_back(std::move(*game));
        at = end + 1;
    }
    std::string out;
    const auto ranked = keep::ranking(games);
    for (std::size_t i = 0; i < ranked.size() && i < keep::kHallOfFameSize; ++i) out += ranked[i]->name + "\n";
    if (const keep::KeptGame* last = keep::lastFinished(games)) out += "last " + last->name + "\n";
    for (const std::string& name : keep::gamesToRemove(games, keep::dailySeedAt(std::time(nullptr))))
        out += "remove " + name + "\n";
    write("/keep/out", out);
    return 1;
}

// The seed of today's shared game, by the UTC date.
EMSCRIPTEN_KEEPALIVE unsigned dravenix_daily_seed() { return keep::dailySeedAt(std::time(nullptr)); }

}  // extern "C"
