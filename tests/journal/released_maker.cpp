// Makes recordings of fresh campaigns of the automatic player, as the game
// records them, and says what happened in each (not a test). This is how the
// recordings kept under tests/journal/released/ were chosen and made:
//   released_maker FIRST COUNT             one summary line per seed
//   released_maker --write DIR SEED NAME   the campaign of SEED to DIR/NAME

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "campaign/closing_text.h"
#include "campaign/program_flow.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "console/memory_front_end.h"
#include "journal/game_version.h"
#include "journal/journal_writer.h"
#include "journal/seeding_front_end.h"
#include "tests/campaign/autoplay/auto_player.h"
#include "tests/journal/memory_file.h"

namespace dravenix::journal {
namespace {

// Passes every checkpoint on to the recorder, noting the cars raced.
class CarsRaced : public GameObserver {
public:
    // The game has one observer slot, so this sits between the game and the recorder. Each call
    // must go on to the recorder, or the journal would lack that checkpoint. The recorder is held
    // by reference and has to outlive this object.
    explicit CarsRaced(GameObserver& recorder) : recorder_(recorder) {}
    void commandPrompt(const GameContext& game) override {
        // Noted at the command prompt, so a car that was selected but never reached one is not
        // listed. The set drops repeats and keeps the numbers ascending.
        cars.insert(game.campaign.selectedCar);
        recorder_.commandPrompt(game);
    }
    void raceEnded(const GameContext& game, RaceEndKind ending) override { recorder_.raceEnded(game, ending); }
    void gameEnded(const GameContext& game) override { recorder_.gameEnded(game); }
    std::set<int> cars;

private:
    GameObserver& recorder_;
};

struct Made {
    std::string text;
    std::string summary;
};

// Plays one whole campaign in memory. The one seed goes to the inputs, the recorder and the
// player, and the results are gathered once the recording is closed.
Made make(unsigned seed) {
    MemoryFrontEnd inputs(seed);
    inputs.setEmptyPollLimit(100);
    MemoryFile file;
    Made made;
    autoplay::Coverage coverage;
    std::set<int> cars;
    CampaignState campaign;
    {
        // The writer owns the descriptor from take() and is gone at the end of this block, so the
        // journal is read below only after it has let go of the file.
        JournalWriter writer(file.take(), gameVersion());
        SeedingFrontEnd recorder(inputs, seed, &writer);
        Console console(recorder);
        GameContext game(console, gameCatalogue());
        CarsRaced observer(recorder);
        game.observer = &observer;
        autoplay::AutoPlayer player(console, game, seed, coverage);
        player.allowAmbushes(false);  // an ambush cannot be recorded
        // Both hooks refer to the player, which dies with this block, so the inputs must not be
        // polled or idled after it.
        inputs.setKeySource([&] { return player.nextKey(); });
        inputs.setIdleHook([&] { player.checkInvariants(); });
        runProgram(game);
        // The observer and the game end with the block, so what the summary needs is copied out
        // here.
        cars = observer.cars;
        campaign = game.campaign;
    }
    made.text = file.text();
    std::string carList;
    // Cars 1 and 3 give "1,3"; an empty list is printed as "none".
    for (int car : cars) carList += (carList.empty() ? "" : ",") + std::to_string(car);
    char line[256];
    std::snprintf(line, sizeof line,
                  "seed %u: %zu bytes, %ld races (%ld complete, %ld wasted, %ld close, %ld lost on laps, "
                  "%ld retries), cars %s, quit %ld/%ld, track %d, score %d, closing text %d",
                  seed, made.text.size(), coverage.races, coverage.raceComplete, coverage.playerWasted,
                  coverage.lapsWithAdvance, coverage.lapsWithoutAdvance, coverage.retryYes,
                  carList.empty() ? "none" : carList.c_str(), coverage.quitAtCarSelection,
                  coverage.quitAtCommandPrompt, campaign.currentTrack, campaign.score,
                  closingTextNumber(campaign));
    made.summary = line;
    return made;
}

int run(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--write") {
        const Made made = make(static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)));
        const std::string path = std::string(argv[2]) + "/" + argv[4];
        // Binary mode keeps the journal's line ends byte for byte on every platform.
        std::ofstream(path, std::ios::binary) << made.text;
        std::printf("%s\nwrote %s\n", made.summary.c_str(), path.c_str());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: released_maker FIRST COUNT | --write DIR SEED NAME\n");
        return 2;
    }
    const unsigned first = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    const unsigned count = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    // FIRST 5 and COUNT 3 play seeds 5, 6 and 7; COUNT 0 prints nothing.
    for (unsigned seed = first; seed < first + count; ++seed) std::printf("%s\n", make(seed).summary.c_str());
    return 0;
}

}  // namespace
}  // namespace dravenix::journal

int main(int argc, char** argv) { return dravenix::journal::run(argc, argv); }
