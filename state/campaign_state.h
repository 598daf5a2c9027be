#pragma once
// What lasts across races: score, progress, the player's choices, and the
// weapons each car carries.

#include "catalogue/catalogue.h"

namespace dravenix {

struct CampaignState {
    int score = 0;
    int currentTrack = 1;  // 1..14; 15 once the last track is won
    int selectedCar = 1;
    int carsUnlocked = 3;
    int autoAdvance = 1;   // 1 = on; any other value is off
    OneBased<int, kCarCount> gunsInstalled{{1, 1, 1, 1, 1, 1, 1, 1}};
    OneBased<int, kCarCount> missilesLoaded{};
    int missileCapacity = 3;
};

}  // namespace dravenix
