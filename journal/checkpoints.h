#pragma once
// The checkpoint records of a game: short digests of what a replay must
// agree on, taken at the moments the game's observer is told of.

#include <cstdint>

#include "console/screen_buffer.h"
#include "journal/journal_format.h"
#include "state/game_context.h"

namespace dravenix::journal {

// 32 bits of FNV-1a over every cell (glyph and colours), the cursor and the
// current colours.
std::uint32_t screenDigest(const ScreenBuffer& screen);
// The same over the glyphs and the cursor alone: for a screen with a
// blinking prompt on it, whose colour depends on when the viewer's calm
// setting let it change, not on the game.
std::uint32_t textDigest(const ScreenBuffer& screen);
// The same over the race's records, the enemies, the track and the weapons
// of the car in the race.
std::uint32_t raceDigest(const GameContext& game);

Record promptCheckpoint(const GameContext& game);
Record raceEndCheckpoint(const GameContext& game, RaceEndKind ending);
Record gameEndCheckpoint(const GameContext& game);

}  // namespace dravenix::journal
