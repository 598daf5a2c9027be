#pragma once
// The test console: a Console on a MemoryFrontEnd of its own, in one object,
// so that a test types keys, scripts random draws and reads the screen
// through one name. Everything the game does goes through the Console half
// exactly as on a real front end.

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/memory_front_end.h"

namespace dravenix {

class MemoryConsole : public MemoryFrontEnd, public Console {
public:
    explicit MemoryConsole(std::uint32_t seed = 1) : MemoryFrontEnd(seed), Console(static_cast<MemoryFrontEnd&>(*this)) {
        ownScreen_ = &screen();
    }

    // The game's side: every call goes through the Console, as the game's do.
    using Console::clockSeconds;
    using Console::idle;
    using Console::pollKey;
    using Console::randomUnit;
    using Console::seedRandom;

    // The front end half, for code that takes one.
    MemoryFrontEnd& frontEnd() { return *this; }

    // The glyph bytes of a screen row, all 80 columns.
    std::string rowText(int row) const { return screen().rowText(row); }
    // Columns first..last of a row (inclusive) as bytes.
    std::string textAt(int row, int first, int last) const {
        return rowText(row).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    }
};

}  // namespace dravenix
