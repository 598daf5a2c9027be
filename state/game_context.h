#pragma once
// The one game context: owned by the program flow, handed to every screen and
// rule by reference. A test builds its own around a MemoryConsole.

#include "state/campaign_state.h"
#include "catalogue/catalogue.h"
#include "console/console.h"
#include "state/game_observer.h"
#include "state/race_state.h"

namespace dravenix {

struct GameContext {
    Console& console;
    const Catalogue& catalogue;
    CampaignState campaign{};
    RaceState race{};
    Enemies enemies{};
    TrackGrid grid{};
    MessageQueue messages{};
    // Null unless the game is recorded or replayed.
    GameObserver* observer = nullptr;

    GameContext(Console& console_, const Catalogue& catalogue_) : console(console_), catalogue(catalogue_) {}

    const CarSpec& playerCar() const { return catalogue.cars[campaign.selectedCar]; }
    const CarSpec& enemyCarSpec() const { return catalogue.cars[race.enemyCar]; }
    int& playerGuns() { return campaign.gunsInstalled[campaign.selectedCar]; }
    int& playerMissiles() { return campaign.missilesLoaded[campaign.selectedCar]; }
    int playerGuns() const { return campaign.gunsInstalled[campaign.selectedCar]; }
    int playerMissiles() const { return campaign.missilesLoaded[campaign.selectedCar]; }
};

}  // namespace dravenix
