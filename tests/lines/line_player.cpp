/*
 * Turns the spoken lines of the game into key presses and counts how its races end. Each line goes
 * through hear, which checks it, stores it and notes endings and cars; nextKey then looks at the
 * last stored line to see which prompt is open, and picks the key from all lines since the
 * previous one. Answering empties that store, so further polls get no key until something new is
 * said. What must last longer, such as the car list, car worths and the gang's estimated speed, is
 * kept in separate fields.
 */
#include "tests/lines/line_player.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "console/console.h"

namespace dravenix::lines {

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool endsWith(const std::string& text, const std::string& end) { return text.ends_with(end); }

long characters(const std::string& line) {
    // UTF-8: every byte but the continuation bytes starts a character.
    return std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// The symbols worth driving over, and those to steer round.
int symbolWorth(const std::string& name) {
    // The whole name must match the spoken one; others are worth 0. score multiplies by 6, so a
    // Double Gun takes 24 off a move's cost and Spikes add 24.
    static const std::pair<const char*, int> kWorth[] = {
        {"Energy Up", 2},       {"Single Gun", 3},     {"Double Gun", 4},     {"Triple Gun", 4},
        {"Missile", 3},         {"Shields", 3},        {"Bonus Points", 1},   {"Speed Boost", 0},
        {"Start Line", 0},      {"Lane Switch", -1},   {"Energy Down", -2},   {"Speed Down", -2},
        {"Score Reduced", -1},  {"Accuracy Down", -3}, {"Info Display Disrupted", -2},
        {"All Weapons Deleted", -6}, {"Spikes", -4},
    };
    for (const auto& [known, worth] : kWorth)
        if (name == known) return worth;
    return 0;
}

}  // namespace

// Lists are appended whole, so the merged problems may exceed the limit that problem() keeps for
// one player.
void LineResults::add(const LineResults& other) {
    campaigns += other.campaigns;
    races += other.races;
    complete += other.complete;
    wasted += other.wasted;
    survivedAdvancing += other.survivedAdvancing;
    survivedOut += other.survivedOut;
    victories += other.victories;
    retries += other.retries;
    turnLines.insert(turnLines.end(), other.turnLines.begin(), other.turnLines.end());
    turnCharacters.insert(turnCharacters.end(), other.turnCharacters.begin(), other.turnCharacters.end());
    problems.insert(problems.end(), other.problems.begin(), other.problems.end());
}

// The results are held by reference and must outlive the player.
LinePlayer::LinePlayer(unsigned seed, LineResults& results) : results_(results), rng_(seed) {}

void LinePlayer::problem(const std::string& what) {
    if (results_.problems.size() < 20) results_.problems.push_back(what);
}

void LinePlayer::hear(const std::string& line) {
    if (line.empty()) problem("an empty line");
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 32 || c == 127) problem("a control character in: " + line);
    for (const char* bad : {"???", "---"})
        if (has(line, bad)) problem(std::string("'") + bad + "' in: " + line);
    // Stored before noteEnding runs, which searches heard_ for earlier lines.
    heard_.push_back(line);
    if (std::getenv("DRAVENIX_LINES_TRACE") != nullptr) std::fprintf(stderr, "%s\n", line.c_str());
    if (turnCounting_) {
        ++linesThisTurn_;
        charactersThisTurn_ += characters(line);
    }
    if (line.starts_with("Command?")) {
        // The prompt's own line is already in the count here. The first prompt of a race finds
        // counting off and only starts it, so the race's introduction is in no turn.
        if (turnCounting_) {
            results_.turnLines.push_back(linesThisTurn_);
            results_.turnCharacters.push_back(charactersThisTurn_);
        }
        // The next turn counts from the line after this prompt.
        turnCounting_ = true;
        linesThisTurn_ = 0;
        charactersThisTurn_ = 0;
    }
    noteEnding(line);
}

void LinePlayer::noteEnding(const std::string& line) {
    // A new race drops the unfinished count, so lines between two races do not inflate a turn.
    if (line.starts_with("Race on track ")) turnCounting_ = false;
    if (line == "RACE COMPLETE!") {
        ++results_.races;
        ++results_.complete;
    } else if (line == "THAT WAS CLOSE!!") {
        ++results_.races;
        ++results_.survivedAdvancing;
    } else if (endsWith(line, " have wasted you!")) {
        ++results_.races;
        ++results_.wasted;
    } else if (endsWith(line, " are still alive after 3 laps!") && !heard_.empty() &&
               std::find(heard_.begin(), heard_.end(), "THAT WAS CLOSE!!") == heard_.end()) {
        ++results_.races;
        ++results_.survivedOut;
    } else if (line.starts_with("Congratulations, Enforcer! You have successfully")) {
        ++results_.victories;
    }
    if (line.starts_with("Cars: ")) cars_ = line;
    if (line.starts_with("Selected car ")) noteCar(line);
}

std::string LinePlayer::nextKey() {
    if (heard_.empty()) return "";
    const std::string last = heard_.back();
    std::string key;
    if (last.starts_with("Command?")) {
        key = raceKey();
    } else if (endsWith(last, "press Space.") || last == "Press Space.") {
        key = " ";
    } else if (last == "Press Backspace to continue.") {
        key = std::string(1, kBackspaceKey);
    } else if (last.starts_with("Spend 20,000 points")) {
        // Starts at 1, so the first offer in a player's life is taken and later ones are refused.
        key = retriesLeft_-- > 0 ? "y" : "n";
        if (key == "y") ++results_.retries;
    } else if (last.starts_with("Press any key to")) {
        key = "x";
    } else if (last.starts_with("Keys: 1 to 8 select a car") || last.starts_with("Cars: ") ||
               last.starts_with("Selected car ") || last.starts_with("Auto advance is ")) {
        // The car selection, whole or the lines a key changed.
        key = carSelectionKey();
    } else {
        // heard_ is kept on this path, so lines that arrive later can still complete the prompt.
        problem("nothing to answer after: " + last);
        return "";
    }
    // Only now, since raceKey reads the stored lines to choose its key.
    heard_.clear();
    if (std::getenv("DRAVENIX_LINES_TRACE") != nullptr) std::fprintf(stderr, "    [%s]\n", key.c_str());
    return key;
}

std::string LinePlayer::carSelectionKey() {
    // "Cars: 1 Tarsik, 2 Rako (selected), 3 Tevo, 4 locked, ...": every car
    // that may be driven is looked at once (its status is said when it is
    // selected), then the one with the most firepower is driven.
    static const std::regex kCar(R"((\d) ([A-Za-z]+)( \(selected\))?)");
    int selected = 0;
    int best = 0;
    for (std::sregex_iterator it(cars_.begin(), cars_.end(), kCar), end; it != end; ++it) {
        // "4 locked" fits the pattern as if locked were a name.
        if ((*it)[2] == "locked") continue;
        const int car = std::stoi((*it)[1]);
        if ((*it)[3].matched) selected = car;
        // Selecting an unseen car makes the game say its status, from which noteCar sets a worth,
        // so the next call moves on to another car.
        if (carWorth_[static_cast<std::size_t>(car)] < 0 && !(*it)[3].matched) return std::to_string(car);
        if (best == 0 || carWorth_[static_cast<std::size_t>(car)] > carWorth_[static_cast<std::size_t>(best)]) best = car;
    }
    if (best == 0) problem("no car to drive in: " + cars_);
    // If the best car is not the selected one, its digit goes first; "0" follows on a later call,
    // once the Cars: line marks it as selected.
    return best == 0 || best == selected ? "0" : std::to_string(best);
}

void LinePlayer::noteCar(const std::string& line) {
    // "Selected car Tevo: armour Heavy Protection, attack Low Damage, guns 1 of 1, ..."
    static const std::regex kStatus(R"(armour (\w+) Protection, attack (\w+) Damage, guns \d+ of (\d+))");
    static const std::regex kSelected(R"((\d) [A-Za-z]+ \(selected\))");
    std::smatch status;
    std::smatch chosen;
    // The status line gives the car's name but not its number, which comes from the entry marked
    // in the last Cars: line.
    if (!std::regex_search(line, status, kStatus) || !std::regex_search(cars_, chosen, kSelected)) return;
    const auto level = [](const std::string& word) { return word == "Light" || word == "Low" ? 1 : word == "Medium" ? 2 : 3; };
    // Uses the number of guns the car can hold, not those it has now. Heavy Protection, Low Damage
    // and guns 1 of 1 with a launcher give 1 * 1 * 2 + 3 + 1 = 6. The result is never negative, so
    // -1 keeps meaning unseen.
    carWorth_[static_cast<std::size_t>(std::stoi(chosen[1]))] =
        level(status[2]) * std::stoi(status[3]) * 2 + level(status[1]) + (has(line, "no launcher") ? 0 : 1);
}

std::string LinePlayer::raceKey() {
    static const std::regex kState(R"([Ll]ane (\d), score -?\d+(?:, speed (\d+))?)");
    static const std::regex kLane(R"((Your lane|Lane) (\d): ([^.]*)\.)");
    static const std::regex kEnemy(R"(enemy (\d+) (ahead|behind)|enemy beside you)");
    static const std::regex kSymbol(R"(([A-Z][A-Za-z ]+) (\d+) ahead)");
    static const std::regex kFire(R"(Line of fire: enemy (?:(\d+) ahead|beside you)[^%]*?(?:hit chance (\d+)%)?\.)");
    lanes_ = {};
    hitChance_ = -1;
    targetAhead_ = 99;
    commands_.clear();
    bool stateSeen = false;
    for (const std::string& line : heard_) {
        std::smatch m;
        // Tested before the lane lists, because a state line may also start with "Lane ".
        if (std::regex_search(line, m, kState) && (line.starts_with("Lap ") || line.starts_with("Lane "))) {
            lane_ = std::stoi(m[1]) - 1;
            // When the line gives no speed, the last one heard stays.
            if (m[2].matched) speed_ = std::stoi(m[2]);
            stateSeen = true;
        } else if (line.starts_with("Line of fire:")) {
            if (std::regex_search(line, m, kFire)) {
                targetAhead_ = m[1].matched ? std::stoi(m[1]) : 0;
                if (m[2].matched) hitChance_ = std::stoi(m[2]);
            }
        } else if (line.starts_with("Command?")) {
            commands_ = line;
        } else if (line.starts_with("Your lane ") || (line.starts_with("Lane ") && !line.starts_with("Lane switch"))) {
            for (std::sregex_iterator it(line.begin(), line.end(), kLane), end; it != end; ++it) {
                Lane& lane = lanes_[static_cast<std::size_t>(std::stoi((*it)[2]) - 1)];
                const std::string what = (*it)[3];
                std::smatch e;
                if (std::regex_search(what, e, kEnemy))
                    lane.enemy = e[1].matched ? std::stoi(e[1]) * (e[2] == "behind" ? -1 : 1) : 0;
                std::string rest = what;
                for (std::smatch s; std::regex_search(rest, s, kSymbol); rest = s.suffix()) {
                    if (s[1].str().starts_with("enemy")) continue;
                    std::string name = s[1];
                    if (name.starts_with("enemy ")) continue;
                    lane.symbol = name;
                    lane.symbolAt = std::stoi(s[2]);
                    break;
                }
            }
        }
    }
    if (!stateSeen) problem("a command prompt without the state line");
    // The enemy ahead in the lane kept: how far it went off (or came closer)
    // since the last turn tells the gang's speed.
    const int ahead = lanes_[static_cast<std::size_t>(lane_)].enemy;
    if (ahead > 0 && ahead < 99 && lastAhead_ > 0 && lastAhead_ < 99 && lane_ == lastLane_ && !fired_) {
        // The gap changes by their speed minus ours: from 3 to 4 cells at our speed 5 gives 6.
        // After a lane change or a shot the enemy ahead may be another one, so those turns are
        // skipped.
        const int estimate = ahead - lastAhead_ + lastSpeed_;
        if (estimate >= 1 && estimate <= 10) enemySpeed_ = estimate;
    }
    lastAhead_ = ahead;
    lastLane_ = lane_;
    lastSpeed_ = speed_;
    const bool guns = has(commands_, "G fire guns");
    const bool missile = has(commands_, "M fire missile");
    // Reset only after the estimate above has used last turn's value.
    fired_ = false;
    // With both weapons offered, a hit chance of 35 fires the missile and 40 the guns; an unknown
    // chance is -1 and counts as low.
    if (missile && (!guns || hitChance_ < 40)) return fired_ = true, "m";
    if (guns && hitChance_ >= 20) return fired_ = true, "g";
    int bestScore = -1000;
    std::string best;
    for (const char digit : std::string("123456789")) {
        // The digit is offered when the command line lists it.
        if (!has(commands_, std::string(" ") + digit + " ") && !has(commands_, std::string(" ") + digit + ",") &&
            !has(commands_, std::string(" ") + digit + "."))
            continue;
        // Digits 1 to 3 go one lane up in number, 4 to 6 stay, 7 to 9 go one down; within each
        // three the speed falls, holds or rises. So 9 is lane -1, speed +1.
        const int k = digit - '1';
        const int laneChange = k < 3 ? 1 : k < 6 ? 0 : -1;
        const int speedChange = k % 3 - 1;
        // Scores are whole numbers, so times 4 the random 0 to 3 only decides between equal ones.
        // A ruled-out move ends near -4000, below the starting bestScore, and is never picked.
        const int value = score(laneChange, speedChange) * 4 + static_cast<int>(rng_() % 4);
        if (value > bestScore) {
            bestScore = value;
            best = std::string(1, digit);
        }
    }
    if (best.empty()) problem("no move offered in: " + commands_);
    return best.empty() ? "5" : best;
}

int LinePlayer::score(int laneChange, int speedChange) const {
    const int lane = lane_ + laneChange;
    const int speed = speed_ + speedChange;
    if (lane < 0 || lane > 4 || speed <= 0) return -1000;
    // Hunt the nearest enemy ahead in view: sit a cell or two behind it in
    // its lane, where the guns hit best and it cannot shoot back.
    int target = -1;
    int targetAhead = 99;
    for (int l = 0; l < 5; ++l) {
        const int e = lanes_[static_cast<std::size_t>(l)].enemy;
        // Of two equally near enemies, the one in the lane closer to ours is taken.
        if (e >= 0 && e < 99 && (e < targetAhead || (e == targetAhead && std::abs(l - lane_) < std::abs(target - lane_)))) {
            targetAhead = e;
            target = l;
        }
    }
    const int enemyNext = std::min(enemySpeed_ + 1, 6);
    int cost = 0;
    if (target < 0) {
        cost += (8 - speed) * 10;
    } else {
        // The expected gap after the move. With the target 3 ahead and enemyNext 5, speed 7 leaves
        // 1 and costs nothing, speed 6 leaves 2 and costs 8, and speed 8 leaves 0 and costs 70.
        const int after = targetAhead + enemyNext - speed;
        if (targetAhead == 0 && target == lane && laneChange != 0) {
            cost -= 50;  // a slam from the side
        } else if (after < 1) {
            cost += 60 + (1 - after) * 10;  // into its back, or past it to be shot
        } else {
            cost += (after - 1) * 8;
        }
        cost += std::abs(target - lane) * 12;
    }
    // Keep out of the fire of enemies just behind.
    for (int l = lane - 1; l <= lane + 1; ++l) {
        if (l < 0 || l > 4) continue;
        const int e = lanes_[static_cast<std::size_t>(l)].enemy;
        // Counts enemies expected to end one to three cells behind in the new lane or beside it:
        // one at -3 with enemyNext 5 against speed 4 ends at -2.
        if (e < 0 && e + enemyNext - speed >= -3 && e + enemyNext - speed <= -1) cost += 25;
    }
    const Lane& there = lanes_[static_cast<std::size_t>(lane)];
    // A symbol counts only if this move reaches it; the default distance of 99 keeps an empty lane
    // out.
    if (there.symbolAt <= speed) cost -= symbolWorth(there.symbol) * 6;
    return -cost;
}

}  // namespace dravenix::lines
