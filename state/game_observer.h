#pragma once
// What the program may watch of a game without changing it: the moments a
// recording writes down and a replay checks, so that a replay that goes its
// own way is caught within a turn of where it parts. The game calls these
// and goes on; an observer may throw to stop it (a replay that parts).

namespace dravenix {

struct GameContext;

// How a race ended, as the program flow saw it.
enum class RaceEndKind { Complete, Wasted, Survived, Quit };

class GameObserver {
public:
    virtual ~GameObserver() = default;
    // A race's command prompt is on the screen, before its key is read.
    virtual void commandPrompt(const GameContext& game) = 0;
    // A race has ended, its outcome screens shown and the campaign state set.
    virtual void raceEnded(const GameContext& game, RaceEndKind ending) = 0;
    // The closing text is on the screen: the game's own end.
    virtual void gameEnded(const GameContext& game) = 0;
};

}  // namespace dravenix
