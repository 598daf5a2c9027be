#pragma once
// Whole campaigns of the automatic player from track 1, recorded as the game
// records them (this game version's first line), for the tests of kept
// games; and the game played unseen, as the program plays a recording.

#include <string>

#include "console/front_end.h"
#include "state/game_observer.h"

namespace dravenix::keep::test {

struct RecordedCampaign {
    std::string text;
    int score = 0;
    int track = 1;
    int car = 1;
};

// The same seed gives the same campaign.
RecordedCampaign recordCampaign(unsigned seed);

// The game on a front end, start to closing text (as the program runs it).
void playUnseen(FrontEnd& frontEnd, GameObserver& observer);

// The text cut after its `lines` first lines.
std::string firstLines(const std::string& text, int lines);
// The number of the first line starting with `start`, 0 when none.
int lineStartingWith(const std::string& text, const std::string& start);
// The text with line `number` replaced.
std::string replaceLine(const std::string& text, int number, const std::string& line);
std::string lineAt(const std::string& text, int number);

}  // namespace dravenix::keep::test
