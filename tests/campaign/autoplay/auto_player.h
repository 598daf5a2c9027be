#pragma once
// An automatic player for whole campaigns: it answers every screen through the
// in-memory console, plays races sensibly (with some junk keys thrown in), and
// checks the game's invariants after every pass of the race loop.

#include <array>
#include <random>
#include <string>
#include <vector>

#include "console/memory_console.h"
#include "state/game_context.h"

namespace dravenix::autoplay {

// What the runs have seen, summed over campaigns.
struct Coverage {
    long campaigns = 0;
    long races = 0;
    long passes = 0;
    std::array<long, 15> racesOnTrack{};  // index 1..14
    long raceComplete = 0;
    long playerWasted = 0;
    long lapsWithAdvance = 0;
    long lapsWithoutAdvance = 0;
    long victory = 0;
    long retryYes = 0;
    long retryNo = 0;
    long quitAtCarSelection = 0;
    long quitAtCommandPrompt = 0;
    std::array<long, 17> symbolsDriven{};  // index 1..16
    std::array<long, 4> closingText{};     // index 1..3
    long messagePages = 0;
    long crowdedShowings = 0;  // showings of more than four messages
    long ambushes = 0;
    long unofferedWeaponKeys = 0;  // G or M typed while the panel did not offer it

    void add(const Coverage& other);
};

// How a campaign starts: the state the test puts in before the title.
struct CampaignStart {
    int track = 1;
    int carsUnlocked = 3;
    int selectedCar = 1;
    int score = 0;
    int missiles = 0;
};

class AutoPlayer {
public:
    AutoPlayer(const Console& console, GameContext& game, unsigned seed, Coverage& coverage);

    // The key source: looks at the screen and the state, answers the prompt.
    std::string nextKey();
    // Runs after every pass (each pass ends in a poll or a timed wait).
    void checkInvariants();

    // An ambush changes the race behind the console's back, so a run whose
    // inputs are recorded and replayed must do without.
    void allowAmbushes(bool allowed) { ambushesAllowed_ = allowed; }

    const std::vector<std::string>& violations() const { return violations_; }
    // True once the game asked for a key on a screen the player cannot read.
    bool lost() const { return lost_; }

private:
    enum class Screen { Title, Tips, CarSelection, CommandPrompt, Messages, Backspace, Retry, Unknown };

    Screen screenShown() const;
    std::string row(int r) const;
    void violate(const std::string& what);
    void noteRaceScreen();
    void noteMessages();
    void noteEnding();
    std::string junkKey();
    std::string carSelectionKey();
    std::string commandKey();
    std::string chooseMove();
    void arrangeAmbush(const std::string& move);
    void checkKillsShown(const char* where);
    void checkUnofferedKeyIgnored();
    void traceCommandPrompt() const;
    bool chance(double p);

    const Console& console_;
    GameContext& game_;
    std::mt19937 rng_;
    Coverage& coverage_;
    bool trace_;
    std::vector<std::string> violations_;
    bool lost_ = false;
    bool ambushesAllowed_ = true;

    bool inRace_ = false;
    bool endingNoted_ = false;
    int carSelectionKeys_ = 0;
    bool quitAtCarSelection_ = false;
    long quitAtPrompt_ = -1;  // command prompts into the campaign, -1 never
    long promptsSeen_ = 0;
    std::array<int, 8> deadPosition_{};
    std::array<bool, 8> seenDead_{};
    bool pageAnswered_ = true;  // the page on screen has had its space
    long pageClears_ = -1;
    long lastClears_ = -1;
    long killsShown_ = 0;  // this race's kill messages seen on the screen
    long racePrompts_ = 0;
    long ambushFrom_ = -1;  // command prompt of the race from which an ambush is tried
    std::string unofferedKey_;  // a weapon key just typed that the panel did not offer
    long unofferedClears_ = -1;  // the screen's clears when it was typed
    std::string unofferedPanel_;  // the command panel it was typed at
};

}  // namespace dravenix::autoplay
