#pragma once
// The line mode over the in-memory front end, for tests: a Console on a
// LineFrontEnd on a MemoryFrontEnd, the game's context with the line mode as
// its observer, and every line the mode says kept in order.

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "console/memory_front_end.h"
#include "lines/line_front_end.h"
#include "state/game_context.h"

namespace dravenix::lines {

struct LineRig {
    MemoryFrontEnd keys;
    std::vector<std::string> said;
    LineFrontEnd lines{keys, [this](const std::string& line) { said.push_back(line); }};
    Console console{lines};
    GameContext game{console, gameCatalogue()};

    LineRig() {
        game.observer = &lines;
        keys.setEmptyPollLimit(200);
    }

    // The lines said from `first` on, one per row of the result.
    std::vector<std::string> since(std::size_t first) const {
        return {said.begin() + static_cast<std::ptrdiff_t>(std::min(first, said.size())), said.end()};
    }
    // All the lines said, each ending in a line break.
    std::string text() const {
        std::string all;
        for (const std::string& line : said) all += line + "\n";
        return all;
    }
};

}  // namespace dravenix::lines
