/*
 * Plays a campaign by reading the console as a person would, and checks the game state behind it
 * as it goes. A request for a key first runs the invariant checks, then judges the last unoffered
 * weapon key, then recognises the screen and picks an answer for it. The checks also spot a new
 * race and reset its counters, so they must come before the code that counts prompts and messages.
 * Random choices come from one seeded generator, so the order of draws is part of what makes a
 * seed repeatable. Broken rules are collected as text rather than thrown, and play goes on.
 */
#include "tests/campaign/autoplay/auto_player.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace dravenix::autoplay {

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Only trailing blanks go, since screen rows are padded on the right; a row of nothing but spaces
// becomes empty.
std::string trimmed(std::string text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string{} : text.substr(0, end + 1);
}

// Every message a symbol can post, by the kind that posts it.
const std::map<std::string, int>& symbolMessages() {
    // Looked up by the exact text of a trimmed row. Several texts may share a number, as a
    // symbol's outcome can depend on the car; the number indexes Coverage::symbolsDriven.
    static const std::map<std::string, int> messages{
        {"Energy Up!", 1},
        {"Energy Down!", 2},
        {"Speed Boost!", 3},
        {"Speed Down!", 4},
        {"Bonus Points!", 5},
        {"Score Reduced!", 6},
        {"All Weapons Deleted!", 7},
        {"Single Gun Equipped!", 8},
        {"Double Gun Equipped!", 9},
        {"Double Gun Not Available - Single Gun Equipped!", 9},
        {"Triple Gun Equipped!", 10},
        {"Triple Gun Not Available - Double Gun Equipped!", 10},
        {"Triple Gun Not Available - Single Gun Equipped!", 10},
        {"Missile Acquired!", 11},
        {"No Missile Launcher Available!", 11},
        {"No Space Remaining for Extra Missile!", 11},
        {"Accuracy Down!", 12},
        {"Shields Activated!", 13},
        {"No Shield System Available!", 13},
        {"Lane Switched!", 14},
        {"Info Display Disrupted!", 15},
        {"Spikes!", 16},
    };
    return messages;
}

// Cells from one position forward to another on the 500-cell loop, from 0 to 499. From 490 to 10
// the remainder is -480, and adding 500 gives 20; the outer remainder folds results that were
// already positive. Arguments may lie outside 0 to 499.
int forwardDistance(int from, int to) { return ((to - from) % 500 + 500) % 500; }

// The messages that go with an enemy wasted: one per wasted enemy.
bool isKillMessage(const std::string& text) {
    return text == "Enemy Vehicle Wasted!" || text == "Firing Missile... INSTA-KILL!";
}

}  // namespace

void Coverage::add(const Coverage& other) {
    // Sums field by field, so a counter added to Coverage must be added here too or it stays at
    // zero in the totals.
    campaigns += other.campaigns;
    races += other.races;
    passes += other.passes;
    for (std::size_t i = 0; i < racesOnTrack.size(); ++i) racesOnTrack[i] += other.racesOnTrack[i];
    raceComplete += other.raceComplete;
    playerWasted += other.playerWasted;
    lapsWithAdvance += other.lapsWithAdvance;
    lapsWithoutAdvance += other.lapsWithoutAdvance;
    victory += other.victory;
    retryYes += other.retryYes;
    retryNo += other.retryNo;
    quitAtCarSelection += other.quitAtCarSelection;
    quitAtCommandPrompt += other.quitAtCommandPrompt;
    for (std::size_t i = 0; i < symbolsDriven.size(); ++i) symbolsDriven[i] += other.symbolsDriven[i];
    for (std::size_t i = 0; i < closingText.size(); ++i) closingText[i] += other.closingText[i];
    messagePages += other.messagePages;
    crowdedShowings += other.crowdedShowings;
    ambushes += other.ambushes;
    unofferedWeaponKeys += other.unofferedWeaponKeys;
}

AutoPlayer::AutoPlayer(const Console& console, GameContext& game, unsigned seed, Coverage& coverage)
    : console_(console), game_(game), rng_(seed * 2654435761u + 17u), coverage_(coverage),
      trace_(std::getenv("DRAVENIX_AUTOPLAY_TRACE") != nullptr) {
    // These draws come first from the generator. Adding or removing one shifts the later choices,
    // so a seed that once showed a failure would then play differently.
    quitAtCarSelection_ = chance(0.02);
    // Otherwise quitAtPrompt_ stays -1, which the prompt count never equals because it starts at 0
    // and only grows.
    if (chance(0.03)) quitAtPrompt_ = std::uniform_int_distribution<long>(1, 400)(rng_);
}

bool AutoPlayer::chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

std::string AutoPlayer::row(int r) const { return console_.screen().rowText(r); }

void AutoPlayer::violate(const std::string& what) {
    // Keeps the first twenty, as a fault that lasts would otherwise add an entry at nearly every
    // check.
    if (violations_.size() < 20) violations_.push_back(what);
}

AutoPlayer::Screen AutoPlayer::screenShown() const {
    const std::string bottom = row(25);
    // The order of the tests matters. The command prompt is tried before the ARMOUR row, so a race
    // screen showing both is a prompt, and only one without the prompt is taken for a page of
    // messages.
    if (contains(bottom, "Press any key to begin")) return Screen::Title;
    if (contains(bottom, "Press any key to continue")) return Screen::Tips;
    if (contains(row(16), "(0) BEGIN RACE!")) return Screen::CarSelection;
    if (contains(row(18), "(y/n)")) return Screen::Retry;
    if (contains(row(24), "Press Backspace to Continue")) return Screen::Backspace;
    if (bottom.rfind("ENTER COMMAND > ", 0) == 0) return Screen::CommandPrompt;
    if (row(18).rfind("ARMOUR", 0) == 0) return Screen::Messages;
    return Screen::Unknown;
}

std::string AutoPlayer::junkKey() {
    // Holds escape sequences for special keys but no bare Escape, and neither y nor n. Some
    // entries can still be real answers on certain screens, such as the space, the backspace and
    // the 0.
    static const std::array<const char*, 14> keys{
        "x", "Q", " ", "\x08", "\x1b[A", "\x1bOB", "\x1b[15~", "\r", "z", "0", "?", "\x1b[1;5C", "\x7f", "K"};
    return keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(rng_)];
}

std::string AutoPlayer::nextKey() {
    // Must run before the key is chosen: on the first screen of a race it resets the kill, prompt
    // and page counters that the cases below go on to use.
    checkInvariants();
    checkUnofferedKeyIgnored();
    switch (screenShown()) {
        case Screen::Title: {
            static const std::array<const char*, 6> any{"0", "\x1b", " ", "\x08", "\x1b[A", "t"};
            return any[std::uniform_int_distribution<std::size_t>(0, any.size() - 1)(rng_)];
        }
        case Screen::Tips:
            return chance(0.5) ? std::string("\x1b") : junkKey();
        case Screen::CarSelection:
            return carSelectionKey();
        case Screen::CommandPrompt:
            return commandKey();
        case Screen::Messages: {
            noteMessages();
            std::string key = chance(0.05) ? junkKey() : std::string(" ");
            // Compares the key itself and not the draw, because a junk key can also turn out to be
            // a space and end the page.
            if (key == " ") pageAnswered_ = true;
            return key;
        }
        case Screen::Backspace:
            noteEnding();
            return chance(0.1) ? junkKey() : std::string("\x08");
        case Screen::Retry: {
            noteEnding();
            // Junk returns before the coverage count, so a retry screen asked several times adds
            // only the final yes or no.
            if (chance(0.1)) return junkKey();
            const bool yes = chance(0.5);
            // The answer ends the ending screen; count it once.
            (yes ? coverage_.retryYes : coverage_.retryNo) += 1;
            if (yes) return chance(0.5) ? "y" : "Y";
            return chance(0.5) ? "n" : "N";
        }
        case Screen::Unknown:
            break;
    }
    lost_ = true;
    violate("the game waits for a key on a screen the player does not know:\n" + row(1) + "\n" + row(25));
    return "\x1b";
}

std::string AutoPlayer::carSelectionKey() {
    // Back at car selection, the next race screen must count as a new race even if no ending was
    // noted.
    inRace_ = false;
    if (quitAtCarSelection_) {
        quitAtCarSelection_ = false;
        ++coverage_.quitAtCarSelection;
        return "\x1b";
    }
    // At most four keys of fiddling before the 0 that begins the race, so the menu cannot hold the
    // campaign up for long.
    if (carSelectionKeys_ < 4 && chance(0.5)) {
        ++carSelectionKeys_;
        switch (std::uniform_int_distribution<int>(0, 5)(rng_)) {
            case 0: return chance(0.5) ? "a" : "A";
            case 1: return chance(0.5) ? "t" : "T";
            // Any digit from 1 to 9, including cars not unlocked yet; the next case picks among
            // the unlocked ones only.
            case 2: return std::to_string(std::uniform_int_distribution<int>(1, 9)(rng_));
            case 3: return std::to_string(std::uniform_int_distribution<int>(1, game_.campaign.carsUnlocked)(rng_));
            default: return junkKey();
        }
    }
    carSelectionKeys_ = 0;
    return "0";
}

std::string AutoPlayer::commandKey() {
    // Counts requests for a key at the prompt, not turns: a prompt that ignores a junk key is
    // counted again when it asks once more.
    ++promptsSeen_;
    ++racePrompts_;
    if (trace_) traceCommandPrompt();
    checkKillsShown("at a command prompt");
    if (promptsSeen_ == quitAtPrompt_) {
        ++coverage_.quitAtCommandPrompt;
        return "\x1b";
    }
    if (chance(0.04)) return junkKey();  // junk never quits: Escape alone does
    const bool missileOffered = contains(row(24), "Fire Missile = [M]");
    const bool gunsOffered = contains(row(22), "Fire Guns = [G]");
    // Now and then a weapon key the panel does not offer (no target, no
    // energy or guns, no missile, or a shot already fired this turn): the
    // game must wait on for another key as if it had not been typed.
    if ((!gunsOffered || !missileOffered) && chance(0.03)) {
        // If just one weapon is unoffered, that one is typed; if both are, a coin decides. With a
        // missile offered and no guns, this gives G.
        const bool guns = !gunsOffered && (missileOffered || chance(0.5));
        unofferedKey_ = guns ? (chance(0.5) ? "g" : "G") : (chance(0.5) ? "m" : "M");
        // Kept for checkUnofferedKeyIgnored, which compares the clear count at the next request
        // and quotes the panel if the key was taken.
        unofferedClears_ = console_.screen().clears();
        unofferedPanel_ = row(22) + "\n" + row(23) + "\n" + row(24);
        ++coverage_.unofferedWeaponKeys;
        return unofferedKey_;
    }
    // A poor shot goes to the missile: at a hit chance of 30 with both weapons offered, M is
    // certain. At 40 or more the missile is used three times in ten, otherwise mostly the guns.
    // Below 20 the guns are left alone and the player moves instead.
    if (missileOffered && (game_.race.hitChance < 40 || chance(0.3))) return chance(0.5) ? "m" : "M";
    if (gunsOffered && game_.race.hitChance >= 20 && chance(0.97)) return chance(0.5) ? "g" : "G";
    if (chance(0.03)) return std::to_string(std::uniform_int_distribution<int>(1, 9)(rng_));
    std::string move = chooseMove();
    // From the chosen prompt on, each planned move is tried until one suits; arrangeAmbush then
    // switches itself off for the race.
    if (ambushFrom_ >= 0 && racePrompts_ >= ambushFrom_) arrangeAmbush(move);
    return move;
}

// Play alone hardly ever wastes several enemies in one sub-step, so one race
// in twenty gets an ambush: at a turn the player drives slower than the enemies,
// a weakened pack of four or five of them is gathered one cell behind the
// player, drifting into the lane the player moves to. The whole pack rams the
// player's back in one sub-step and every ram wastes one, which queues more
// than four messages at once.
void AutoPlayer::arrangeAmbush(const std::string& move) {
    RaceState& race = game_.race;
    const int key = move[0] - '0';
    // Decodes the move like a number pad. The column sets the speed: 1, 4 and 7 slow by one, 3, 6
    // and 9 speed up by one. The row sets the lane: 7 to 9 go one lower, 1 to 3 one higher. So 9
    // means speed + 1 and lane - 1. The move must start with a digit from 1 to 9.
    const int speed = race.speed + (key - 1) % 3 - 1;
    const int lane = race.lane + (key >= 7 ? -1 : (key <= 3 ? 1 : 0));
    if (speed >= std::min(race.enemySpeed + 1, 6)) return;  // the pack would never catch up
    std::vector<int> pack;
    for (int i = 1; i <= race.enemyCount && pack.size() < 5; ++i)
        if (game_.enemies[i].alive > 0) pack.push_back(i);
    // Leaves before ambushFrom_ is cleared, so a later prompt can try again.
    if (pack.size() < 4) return;
    ambushFrom_ = -1;
    ++coverage_.ambushes;
    const int ram = game_.playerCar().weight + 2;
    for (int i : pack) {
        EnemyCar& enemy = game_.enemies[i];
        // Adding 499 is one step back without going below zero: from position 0 the pack lands on
        // 499.
        enemy.position = (race.position + 499) % 500;
        // Drifting one lane per turn, it reaches the player's new lane in this one.
        enemy.lane = lane < 4 ? lane + 1 : lane - 1;
        enemy.laneDrift = lane < 4 ? 1 : 2;
        // Armour is drawn from 1 up to the ram figure, so that one ram can be enough to waste a
        // member of the pack.
        enemy.armour = std::uniform_int_distribution<int>(1, ram)(rng_);
    }
}

// Every enemy wasted is announced by one message, seen by the next command
// prompt; a race that ends in the pass of a kill (by laps or armour) leaves
// it queued unseen. A lost message shows as a missing kill.
void AutoPlayer::checkKillsShown(const char* where) {
    // Wasted enemies must equal the kill messages seen plus those still queued. With 7 enemies and
    // 4 left, 2 seen and 1 queued agree; 2 seen and none queued is a lost message. A surplus is
    // reported as well.
    const long wasted = game_.race.enemyCount - game_.race.enemiesLeft;
    const auto& queued = game_.messages.messages;
    const long unseen = std::count_if(queued.begin(), queued.end(), isKillMessage);
    if (killsShown_ + unseen != wasted)
        violate(std::string(where) + ": " + std::to_string(wasted) + " enemies wasted in the race but " +
                std::to_string(killsShown_) + " kill messages shown and " + std::to_string(unseen) + " queued");
}

// An ignored key leaves the command prompt as it was; a key that was taken
// ends the pass, and the next pass draws the screen anew.
void AutoPlayer::checkUnofferedKeyIgnored() {
    if (unofferedKey_.empty()) return;
    if (console_.screen().clears() != unofferedClears_ || screenShown() != Screen::CommandPrompt)
        violate("'" + unofferedKey_ + "' was taken though the panel did not offer it:\n" + unofferedPanel_);
    // Forgotten after one look, so a key is judged only at the request right after it.
    unofferedKey_.clear();
}

// One line per command prompt, for replaying a seed by eye.
void AutoPlayer::traceCommandPrompt() const {
    const RaceState& r = game_.race;
    std::fprintf(stderr, "track %d lap %d pos %d lane %d speed %d armour %d energy %d enemySpeed %d target %d hit %d |",
                 r.track, r.lap, r.position, r.lane, r.speed, r.armour, r.energy, r.enemySpeed, r.targetEnemy,
                 r.hitChance);
    for (int i = 1; i <= r.enemyCount; ++i) {
        const EnemyCar& e = game_.enemies[i];
        // Each living enemy is printed as index:position/lane/armour.
        if (e.alive > 0) std::fprintf(stderr, " %d:%d/%d/%d", i, e.position, e.lane, e.armour);
    }
    std::fprintf(stderr, "\n");
}

std::string AutoPlayer::chooseMove() {
    const RaceState& race = game_.race;
    // Hunt the nearest alive enemy ahead (or level): sit one or two cells
    // behind it in its lane, where the guns hit best and it cannot shoot back.
    int target = 0;
    // Above any forward distance, which ends at 499, so the first living enemy is always taken.
    // Equal distances keep the lower index.
    int targetDistance = 1000;
    for (int i = 1; i <= race.enemyCount; ++i) {
        const EnemyCar& enemy = game_.enemies[i];
        if (enemy.alive <= 0) continue;
        const int d = forwardDistance(race.position, enemy.position);
        if (d < targetDistance) {
            targetDistance = d;
            target = i;
        }
    }
    const int enemyNext = std::min(race.enemySpeed + 1, 6);
    // Holding lane and speed is the answer if the race offers no digit at all.
    std::string best = "5";
    int bestScore = 1 << 30;
    for (int key = 1; key <= 9; ++key) {
        // Slot key - 1 of commandKeys holds the digit itself when that move is offered; anything
        // else there rules the move out.
        if (race.commandKeys.size() < 9 || race.commandKeys[static_cast<std::size_t>(key - 1)] != static_cast<char>('0' + key))
            continue;
        const int laneStep = key >= 7 ? -1 : (key <= 3 ? 1 : 0);
        const int speed = race.speed + (key - 1) % 3 - 1;
        const int lane = race.lane + laneStep;
        // Lowest score wins. The random 0 to 2 varies the choice between nearly equal moves
        // without outweighing the larger penalties below.
        int score = std::uniform_int_distribution<int>(0, 2)(rng_);
        // Standing still is all but ruled out, though it can still win if the other moves are not
        // offered.
        if (speed <= 0) score += 200;
        if (target == 0) {
            // With nobody left to hunt, faster is better.
            score += (8 - speed) * 10;
        } else if (targetDistance > 200) {
            // Everyone is behind: let them come and run into our back.
            score += speed * 10;
        } else {
            const EnemyCar& enemy = game_.enemies[target];
            // With the target 3 ahead and enemyNext 4, speed 6 leaves a lead of 1 and adds
            // nothing, speed 5 leaves 2 and adds 8, and speed 7 leaves 0 and adds 70. The move
            // thus closes in to one cell behind, but not past it.
            const int after = targetDistance + enemyNext - speed;  // its lead after the turn
            if (targetDistance == 0 && enemy.lane == lane) {
                score -= 50;  // a side slam
            } else if (after < 1) {
                score += 60 + (1 - after) * 10;  // would ram it or pass it and be shot
            } else {
                score += (after - 1) * 8;
            }
            const int laneGap = std::abs(enemy.lane - lane);
            // Lining up matters most when close; far away a lane's difference costs only 2, so
            // speed decides.
            score += laneGap * (targetDistance < 20 ? 12 : 2);
        }
        // Keep out of the fire zone of enemies just behind.
        for (int i = 1; i <= race.enemyCount; ++i) {
            const EnemyCar& enemy = game_.enemies[i];
            if (enemy.alive <= 0 || i == target) continue;
            // Uses the positions after the turn. An enemy at 98 with enemyNext 4 reaches 102 while
            // a player at 100 with speed 4 reaches 104: 2 behind, so 15 is added if the lanes are
            // at most one apart.
            const int behind = forwardDistance(enemy.position + enemyNext, race.position + speed);
            if (behind >= 1 && behind <= 3 && std::abs(enemy.lane - lane) <= 1) score += 15;
        }
        if (score < bestScore) {
            bestScore = score;
            best = std::to_string(key);
        }
    }
    return best;
}

void AutoPlayer::noteRaceScreen() {
    // Runs its body once per race; inRace_ is cleared again at the ending or at car selection.
    if (!inRace_) {
        inRace_ = true;
        endingNoted_ = false;
        pageAnswered_ = true;
        killsShown_ = 0;
        racePrompts_ = 0;
        // The chance is drawn before the flag is read. A race without an ambush gets -1, which
        // commandKey skips.
        ambushFrom_ = chance(0.05) && ambushesAllowed_ ? std::uniform_int_distribution<long>(1, 40)(rng_) : -1;
        // A new race brings its enemies back to life, so positions remembered for the wasted ones
        // no longer apply.
        seenDead_.fill(false);
        ++coverage_.races;
        const int track = game_.race.track;
        if (track >= 1 && track <= 14) ++coverage_.racesOnTrack[static_cast<std::size_t>(track)];
    }
}

void AutoPlayer::noteMessages() {
    // A page is new after the space that ended the one before, or on a new
    // pass; other keys leave the same page waiting.
    const long clears = console_.screen().clears();
    if (!pageAnswered_ && clears == pageClears_) return;
    // Needs a changed clear count, so a showing spread over several pages at the same count adds
    // one, at its first page.
    if (clears != pageClears_ && game_.messages.messageCount() > 4) ++coverage_.crowdedShowings;
    pageAnswered_ = false;
    pageClears_ = clears;
    ++coverage_.messagePages;
    for (int r = 22; r <= 25; ++r) {
        const std::string text = trimmed(row(r));
        if (text.empty()) continue;
        // Counted from the rows on screen and not from the queue; that is what lets
        // checkKillsShown notice a message that was queued but never drawn.
        if (isKillMessage(text)) ++killsShown_;
        const auto found = symbolMessages().find(text);
        if (found != symbolMessages().end()) ++coverage_.symbolsDriven[static_cast<std::size_t>(found->second)];
    }
}

void AutoPlayer::noteEnding() {
    // The same ending is met again after each junk key, and must be checked and counted once.
    if (endingNoted_) return;
    endingNoted_ = true;
    inRace_ = false;
    const std::string title = row(3);
    const std::string gangLine = row(6);
    checkKillsShown("at the ending");
    // The ending must agree with the race it ends.
    const RaceState& race = game_.race;
    // The race state is still that of the finished race here, so the words on screen can be held
    // against it. Two enemies left, armour 10 and lap 4 fit "still alive"; armour 0 would not.
    const bool gangWasted = race.enemiesLeft <= 0;
    if (contains(title, "RACE COMPLETE!") && !gangWasted)
        violate("race complete with " + std::to_string(race.enemiesLeft) + " enemies left");
    if (contains(gangLine, "have wasted you!") && (gangWasted || race.armour > 0))
        violate("\"wasted you\" with " + std::to_string(race.enemiesLeft) + " enemies left and armour " +
                std::to_string(race.armour));
    if (contains(gangLine, "are still alive after 3 laps!") && (gangWasted || race.armour <= 0 || race.lap <= 3))
        violate("\"still alive\" with " + std::to_string(race.enemiesLeft) + " enemies left, armour " +
                std::to_string(race.armour) + ", lap " + std::to_string(race.lap));
    if (contains(title, "RACE COMPLETE!")) {
        ++coverage_.raceComplete;
        // A victory is also a completed race, so it is counted in both.
        if (contains(row(15), "Congratulations, Enforcer!")) ++coverage_.victory;
    } else if (contains(title, "THAT WAS CLOSE!!")) {
        ++coverage_.lapsWithAdvance;
    } else if (contains(title, "GAME OVER!") && contains(gangLine, "have wasted you!")) {
        ++coverage_.playerWasted;
    } else if (contains(title, "GAME OVER!") && contains(gangLine, "are still alive after 3 laps!")) {
        ++coverage_.lapsWithoutAdvance;
    } else {
        violate("an ending screen with an unknown title: " + trimmed(title));
    }
}

void AutoPlayer::checkInvariants() {
    const ScreenBuffer& screen = console_.screen();
    if (screen.droppedOutput() != 0) violate("output fell below row 25");
    const CampaignState& campaign = game_.campaign;
    // Faults found in one check are joined into a single entry, so they take one of the twenty
    // places.
    std::ostringstream out;
    if (campaign.score < 0) out << "score " << campaign.score << " below 0; ";
    for (int car = 1; car <= kCarCount; ++car) {
        const CarSpec& model = game_.catalogue.cars[car];
        const int guns = campaign.gunsInstalled[car];
        const int missiles = campaign.missilesLoaded[car];
        if (guns < 0 || guns > model.maxGuns) out << "car " << car << " has " << guns << " guns; ";
        if (missiles < 0 || missiles > 3) out << "car " << car << " has " << missiles << " missiles; ";
    }
    if (campaign.carsUnlocked < 3 || campaign.carsUnlocked > 8) out << "carsUnlocked " << campaign.carsUnlocked << "; ";
    if (campaign.selectedCar < 1 || campaign.selectedCar > campaign.carsUnlocked)
        out << "selectedCar " << campaign.selectedCar << " not selectable; ";

    // The race rules hold only while a race is on screen; the campaign rules above are checked on
    // other screens too.
    const bool raceScreen = row(18).rfind("ARMOUR", 0) == 0;
    if (raceScreen) {
        noteRaceScreen();
        // A pass can bring several checks, from the idle hook and from key requests, so only a
        // changed clear count adds one.
        if (screen.clears() != lastClears_) ++coverage_.passes;
        lastClears_ = screen.clears();
        const RaceState& race = game_.race;
        if (race.position < 0 || race.position > 499) out << "position " << race.position << "; ";
        if (race.lane < 0 || race.lane > 4) out << "lane " << race.lane << "; ";
        if (race.energy < 0 || race.energy > 90) out << "energy " << race.energy << "; ";
        if (race.speed < 0 || race.speed > 12) out << "speed " << race.speed << "; ";
        // Only the upper limit is tested, since armour at or below zero is a valid way for a race
        // to end.
        if (race.armour > game_.playerCar().armour) out << "armour " << race.armour << " above full; ";
        // Track 1 has 4 enemies, track 2 has 5, and from track 4 on it stays at 7.
        if (race.enemyCount != std::min(race.track + 3, 7)) out << "enemyCount " << race.enemyCount << "; ";
        int alive = 0;
        // Covers the records beyond enemyCount too, which must not be alive.
        for (int i = 1; i <= kEnemyRecords; ++i) {
            const EnemyCar& enemy = game_.enemies[i];
            if (enemy.position < 0 || enemy.position > 499) out << "enemy " << i << " at " << enemy.position << "; ";
            if (enemy.lane < 0 || enemy.lane > 4) out << "enemy " << i << " in lane " << enemy.lane << "; ";
            if (enemy.alive > 0) {
                if (i > race.enemyCount) out << "enemy record " << i << " alive above enemyCount; ";
                ++alive;
            } else {
                const auto slot = static_cast<std::size_t>(i);
                // The first sight of a wasted enemy records where it lies; later checks demand the
                // same cell.
                if (seenDead_[slot] && deadPosition_[slot] != enemy.position)
                    out << "wasted enemy " << i << " moved; ";
                seenDead_[slot] = true;
                deadPosition_[slot] = enemy.position;
            }
        }
        if (alive != race.enemiesLeft) out << "enemiesLeft " << race.enemiesLeft << " but " << alive << " alive; ";

        // Enemy sprites (14 on 4) stand exactly where the alive enemies are.
        std::set<std::pair<int, int>> expected;
        for (int i = 1; i <= race.enemyCount; ++i) {
            const EnemyCar& enemy = game_.enemies[i];
            if (enemy.alive <= 0) continue;
            // Measured from 3 cells behind the player, the left edge of the view, so an enemy
            // level with the player has d = 3. With the player at 100, an enemy at 105 in lane 2
            // has d = 8 and fills rows 9 and 10, columns 50 to 54. At d = 13 a car would start at
            // column 80 and is left out.
            const int d = forwardDistance(race.position - 3, enemy.position);
            if (d >= 13) continue;
            for (int r = 3 * enemy.lane + 3; r <= 3 * enemy.lane + 4; ++r)
                for (int c = 6 * d + 2; c <= 6 * d + 6; ++c) expected.insert({r, c});
        }
        std::set<std::pair<int, int>> drawn;
        for (int r = 3; r <= 16; ++r)
            for (int c = 1; c <= 80; ++c)
                if (screen.cell(r, c).background == 4) drawn.insert({r, c});
        // Comparing whole sets catches a missing car as well as a stray one, and cars sharing a
        // cell count once on both sides.
        if (drawn != expected) out << "enemy cars drawn where no alive enemy is (or missing); ";
    }
    const std::string problems = out.str();
    if (!problems.empty()) violate(problems);
}

}  // namespace dravenix::autoplay
