#include "tools/screenshots/screenshot_run.h"

#include <stdexcept>
#include <string_view>

#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/memory_console.h"
#include "state/game_context.h"

namespace dravenix::screenshots {

namespace {

// Any seed gives the four screens; this one's volley hits next to a symbol.
constexpr std::uint32_t kSeed = 7;
constexpr int kFirstPictureCell = 30;
constexpr int kWorthAShot = 40;

bool rowHas(const MemoryConsole& console, int row, std::string_view text) {
    return console.rowText(row).find(text) != std::string::npos;
}

// Answers every prompt of the campaign the way a careful player might: fire
// whenever a gun can, keep up speed otherwise, read every message.
class ScriptedPlayer {
public:
    ScriptedPlayer(MemoryConsole& console, GameContext& game) : console_(console), game_(game) {}

    std::string nextKey() {
        if (rowHas(console_, 25, "Press any key to begin")) {
            keep("title", "The title screen");
            return " ";
        }
        if (rowHas(console_, 4, "It's time to choose your Dravenix machine")) {
            if (raceRun_) return std::string(1, kEscapeKey);
            if (game_.campaign.selectedCar != 2) return "2";
            keep("car-selection", "Car selection, the second car chosen");
            raceRun_ = true;
            return "0";
        }
        if (rowHas(console_, 24, "Press Backspace to Continue")) {
            keep("race-ending", "The end of the first race");
            return std::string(1, kBackspaceKey);
        }
        if (rowHas(console_, 18, "(y/n)")) {
            keep("race-ending", "The end of the first race");
            return "N";
        }
        if (console_.rowText(25).rfind("ENTER COMMAND > ", 0) == 0) return command();
        // A message page waiting for the space bar: keep the first hit after
        // the start line, where the track symbols have begun.
        if (firedGuns_ && game_.race.position >= kFirstPictureCell && messagesShow("HIT"))
            keep("race", "A race, the messages of a gun volley");
        return " ";
    }

    const std::vector<Screenshot>& screenshots() const { return screenshots_; }

private:
    std::string command() {
        const RaceState& race = game_.race;
        if (race.canFire > 0 && race.targetEnemy > 0 && game_.playerGuns() > 0 && race.energy > 0 &&
            race.hitChance >= kWorthAShot) {
            firedGuns_ = true;
            return "G";
        }
        firedGuns_ = false;
        // Chase the nearest enemy ahead: into its lane, close up, never into its back.
        int nearest = 0;
        int gap = kTrackLength;
        for (int i = 1; i <= race.enemyCount; ++i) {
            const EnemyCar& enemy = game_.enemies[i];
            if (enemy.alive == 0) continue;
            const int ahead = (enemy.position - race.position + kTrackLength) % kTrackLength;
            if (ahead > 0 && ahead < gap) {
                nearest = i;
                gap = ahead;
            }
        }
        int laneStep = 0;
        int speedStep = 0;
        if (nearest > 0) {
            const EnemyCar& enemy = game_.enemies[nearest];
            laneStep = enemy.lane < race.lane ? -1 : enemy.lane > race.lane ? 1 : 0;
            speedStep = gap > 4 ? 1 : gap < 3 ? -1 : 0;
        }
        // The keys lie like a keypad: 7 8 9 a lane up, 1 2 3 a lane down, the
        // left column slower, the right column faster.
        const int key = (laneStep < 0 ? 7 : laneStep > 0 ? 1 : 4) + speedStep + 1;
        if (race.commandKeys[static_cast<std::size_t>(key - 1)] == static_cast<char>('0' + key))
            return std::string(1, static_cast<char>('0' + key));
        return "5";
    }

    bool messagesShow(std::string_view text) const {
        for (int row = 22; row <= 25; ++row)
            if (rowHas(console_, row, text)) return true;
        return false;
    }

    bool has(std::string_view name) const {
        for (const Screenshot& shot : screenshots_)
            if (shot.name == name) return true;
        return false;
    }

    void keep(std::string name, std::string title) {
        if (!has(name)) screenshots_.push_back({std::move(name), std::move(title), console_.screen()});
    }

    MemoryConsole& console_;
    GameContext& game_;
    std::vector<Screenshot> screenshots_;
    bool raceRun_ = false;
    bool firedGuns_ = false;
};

}  // namespace

std::vector<Screenshot> takeScreenshots() {
    MemoryConsole console(kSeed);
    GameContext game(console, gameCatalogue());
    ScriptedPlayer player(console, game);
    console.setKeySource([&] { return player.nextKey(); });
    runProgram(game);

    const std::vector<Screenshot>& shots = player.screenshots();
    for (const char* name : {"title", "car-selection", "race", "race-ending"}) {
        bool found = false;
        for (const Screenshot& shot : shots) found = found || shot.name == name;
        if (!found) throw std::runtime_error(std::string("the scripted game never showed the screen ") + name);
    }
    return shots;
}

}  // namespace dravenix::screenshots
