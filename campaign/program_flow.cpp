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

void runProgram(GameContext& game) {
    game.console.seedRandom();
    clearTrackGrid(game.grid);
    showTitleScreen(game.console);
    while (runCarSelection(game.console, game.catalogue, game.campaign) == CarSelectionResult::StartRace) {
        setUpRace(game);
        if (runRace(game) != RaceEndResult::NextRace) break;
    }
    showClosingText(game.console, game.campaign);
}

RaceEndResult runRace(GameContext& game) {
    for (;;) {
        drawRaceScreen(game);
        if (game.messages.messageCount() > 0) {
            showMessages(game);
        } else {
            drawCommandPanel(game);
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
