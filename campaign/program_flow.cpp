/*
 * Runs the campaign as two nested loops. runProgram alternates car selection and races, and
 * runRace repeats passes of drawing, input or messages, movement and the end check until a race is
 * decided. All state travels in the one GameContext, and an optional observer is told of prompts
 * and endings.
 */
#include "campaign/program_flow.h"

#include "campaign/car_selection.h"
#include "campaign/closing_text.h"
#include "campaign/title_screen.h"
#include "race/command_input.h"
#include "race/message_queue.h"
#include "race/movement.h"
#include "race/race_screen.h"
#include "race/race_setup.h"

namespace dravenix {

namespace {

// Read off the race as it stands when it has ended, in the order the
// race-end check tests them.
RaceEndKind endingOf(const GameContext& game, RaceEndResult result) {
    // None of the three endings holds here, so EndOfGame can only have come from Escape at the
    // command prompt.
    if (result == RaceEndResult::EndOfGame && game.race.enemiesLeft > 0 && game.race.armour > 0 &&
        game.race.lap <= kRaceLaps)
        return RaceEndKind::Quit;
    if (game.race.enemiesLeft <= 0) return RaceEndKind::Complete;
    if (game.race.armour <= 0) return RaceEndKind::Wasted;
    return RaceEndKind::Survived;
}

}  // namespace

void runProgram(GameContext& game) {
    game.console.seedRandom();
    clearTrackGrid(game.grid);
    showTitleScreen(game.console);
    while (runCarSelection(game.console, game.catalogue, game.campaign) == CarSelectionResult::StartRace) {
        setUpRace(game);
        const RaceEndResult result = runRace(game);
        // Reported after checkRaceEnd has shown the ending and settled score and track, and before
        // the loop can break, so the final race is reported too.
        if (game.observer != nullptr) game.observer->raceEnded(game, endingOf(game, result));
        if (result != RaceEndResult::NextRace) break;
    }
    showClosingText(game.console, game.campaign);
    if (game.observer != nullptr) game.observer->gameEnded(game);
}

RaceEndResult runRace(GameContext& game) {
    for (;;) {
        drawRaceScreen(game);
        // A pass with messages waiting reads no command but still goes on to the sub-step and the
        // end check below.
        if (game.messages.messageCount() > 0) {
            showMessages(game);
        } else {
            drawCommandPanel(game);
            if (game.observer != nullptr) game.observer->commandPrompt(game);
            switch (readCommand(game)) {
                case CommandResult::Fired:
                    // The shot's messages show in the next pass, which also
                    // makes the race-end check this pass skips.
                    continue;
                case CommandResult::QuitGame:
                    return RaceEndResult::EndOfGame;
                case CommandResult::Moved:
                    startTurnMovement(game);
                    break;
            }
        }
        runSubStep(game);
        const RaceEndResult result = checkRaceEnd(game);
        if (result != RaceEndResult::RaceGoesOn) return result;
    }
}

}  // namespace dravenix
