#pragma once
// What a recording proves about its game, found by playing it through the
// game unseen: the score, the ending and the track come from the game's own
// state at the recorded checkpoints, never from what the file claims, so an
// edited recording proves nothing (it is refused).

#include <cstdint>
#include <optional>
#include <string>

#include "journal/journal.h"
#include "journal/replay_check.h"

namespace dravenix::keep {

// How a game ended, by its closing: the last track won, the player's car
// wasted, a race survived without enough points, or Escape.
enum class GameEnding { Won, Wasted, ShortOfPoints, Quit };

// A word or two for the ending ("won", "wasted", "short", "quit").
const char* endingWord(GameEnding ending);
// The ending in a sentence's words ("won the last track").
const char* endingWords(GameEnding ending);

struct GameSummary {
    // The recording reaches the game's end; false for a game cut off.
    bool complete = false;
    std::uint32_t seed = 0;
    int score = 0;
    // Meaningful for a complete game only.
    GameEnding ending = GameEnding::Quit;
    // The track the game stands at (1..14): the one raced last, or the next
    // one once a race is won.
    int track = 1;
    int car = 1;
    // Turns raced: each first command prompt of a turn.
    int turns = 0;
    // The time the recording covers.
    std::uint64_t playMilliseconds = 0;
    friend bool operator==(const GameSummary&, const GameSummary&) = default;
};

// Plays the journal through and says what it proves; nothing, with the
// line at fault in `problem`, when it is no recording of this game.
std::optional<GameSummary> summarise(const journal::Journal& journal, const journal::PlayGame& playGame,
                                     journal::Problem& problem);

// The same for a file, read and checked first.
std::optional<GameSummary> summariseFile(const std::string& path, const journal::PlayGame& playGame,
                                         journal::Problem& problem);

}  // namespace dravenix::keep
