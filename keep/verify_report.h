#pragma once
// What --verify prints of each file: one line of text, or one JSON object.

#include <optional>
#include <string>

#include "journal/journal.h"
#include "keep/game_summary.h"

namespace dravenix::keep {

// "FILE: complete, seed 42, score 23,400, won the last track, track 14
// (Emerald Gardens), car Tarsik, 1,204 turns, 0:41:07 played" (one line).
std::string verifiedLine(const std::string& file, const GameSummary& summary);
// "FILE:LINE: why" for a file that is no genuine recording of this game.
std::string refusedLine(const std::string& file, const journal::Problem& problem);

// The same as one JSON object on a line.
std::string verifiedJson(const std::string& file, const GameSummary& summary);
std::string refusedJson(const std::string& file, const journal::Problem& problem);

// A JSON string literal of any bytes (control bytes escaped, bytes that are
// not UTF-8 kept as they are).
std::string jsonString(const std::string& text);

}  // namespace dravenix::keep
