#pragma once
// An automatic player that knows the game only by the lines the line mode
// says: it parses them, never the game's state, and answers every prompt
// they ask. In a race it lines up behind an enemy and shoots when the lines
// give a fair hit chance, keeps out of the way of the enemy ahead in its
// lane, and drives over the symbols that help.

#include <array>
#include <random>
#include <string>
#include <vector>

namespace dravenix::lines {

// How the races of the campaigns played ended, as the lines told them.
struct LineResults {
    long campaigns = 0;
    long races = 0;
    long complete = 0;
    long wasted = 0;
    long survivedAdvancing = 0;
    long survivedOut = 0;
    long victories = 0;
    long retries = 0;
    // Lines and characters (UTF-8 characters, line breaks not counted) from
    // one command prompt's report to the next one's, both included.
    std::vector<long> turnLines;
    std::vector<long> turnCharacters;
    // What the player could not make out, or lines that break the mode's
    // rules (empty, a control character, question marks or a row of dashes).
    std::vector<std::string> problems;

    void add(const LineResults& other);
};

class LinePlayer {
public:
    LinePlayer(unsigned seed, LineResults& results);

    // Each line the line mode says.
    void hear(const std::string& line);
    // The key for the game's next poll: "" until the lines ask something new.
    std::string nextKey();

private:
    struct Lane {
        int enemy = 99;       // nearest enemy, cells ahead (negative: behind); 99 none
        int symbolAt = 99;    // nearest symbol ahead
        std::string symbol;
    };
    std::string raceKey();
    std::string carSelectionKey();
    int score(int laneChange, int speedChange) const;
    void noteEnding(const std::string& line);
    void noteCar(const std::string& line);
    void problem(const std::string& what);

    LineResults& results_;
    std::mt19937 rng_;
    std::vector<std::string> heard_;  // since the last key
    long linesThisTurn_ = 0;
    long charactersThisTurn_ = 0;
    bool turnCounting_ = false;
    std::string cars_;    // the last "Cars:" line
    std::array<int, 9> carWorth_{-1, -1, -1, -1, -1, -1, -1, -1, -1};  // by car, -1 not yet looked at
    int enemySpeed_ = 4;  // the gang's speed as the distances tell it
    int lastAhead_ = 99;
    int lastLane_ = -1;
    int lastSpeed_ = 0;
    bool fired_ = false;
    int retriesLeft_ = 1;
    // The race as the lines said it at the last prompt.
    int lane_ = 0;
    int speed_ = 1;
    std::array<Lane, 5> lanes_{};
    std::string commands_;
    int hitChance_ = -1;
    int targetAhead_ = 99;
};

}  // namespace dravenix::lines
