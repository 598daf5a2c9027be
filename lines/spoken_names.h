#pragma once
// The one table of words the line mode uses for the game's things: the track
// symbols, the race's messages and the waiting prompts, so that the same
// thing is always said the same way, in words a screen reader pronounces
// well. Nothing here draws or reads a screen.

#include <string>
#include <string_view>

namespace dravenix::lines {

// The name of a track symbol by its cell code (1..17); "" for 0 or an
// unknown code.
std::string_view symbolName(int code);

// What one race message says in words. A message that asks for the space
// bar is a waiting prompt: said once when the game waits for Space, and
// left out of a showing that goes on by itself.
struct MessageWords {
    std::string words;
    bool waitsForSpace = false;
};
MessageWords spokenMessage(std::string_view message);

// A waiting prompt or another line of a screen as it is said: the known
// prompts in plain words, any other text as it stands.
std::string spokenPrompt(std::string_view text);

// Code page 437 text as UTF-8, without its leading and trailing blanks.
std::string spokenText(std::string_view glyphs);

// "1 gun", "2 guns".
std::string counted(int count, std::string_view one, std::string_view many);

}  // namespace dravenix::lines
