#pragma once
// The Console: the game's only door to the world. The screen operations work
// on the console's own 25x80 buffer (shared by every implementation); the
// keyboard, clock and random source are what an implementation supplies.

#include <optional>
#include <string>
#include <string_view>

#include "console/screen_buffer.h"

namespace dravenix {

// Keys as pollKey returns them.
inline constexpr char kEscapeKey = 27;
inline constexpr char kBackspaceKey = 8;

class Console {
public:
    virtual ~Console() = default;
    Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Every cell becomes a space in the current background; cursor to (1, 1).
    void clearScreen();
    // Later output uses these colours (0..15). Without a background the
    // current background is kept.
    void setColour(int foreground);
    void setColour(int foreground, int background);
    // Row 1..25, column 1..80; an omitted one keeps its current value.
    // Ends the waiting state after column 80.
    void moveCursor(std::optional<int> row, std::optional<int> column);
    // Writes the text's glyphs (code page 437 bytes) from the cursor. A glyph
    // written in column 80 leaves the cursor waiting: the next glyph goes to
    // column 1 of the next row, the next line break only ends the wait.
    void printText(std::string_view text);
    // printText, then the cursor to column 1 of the next row.
    void printLine(std::string_view text = {});
    // printText of a sign place (space or "-"), the digits and one space.
    void printNumber(int number);

    // Returns at once: "" when no key is waiting, else the next key in the
    // order typed. A typing key is one character ("A", "7", " ", Escape as 27,
    // Backspace as 8); a key that types nothing (arrows, function keys) is a
    // longer text that is none of the game's keys.
    virtual std::string pollKey() = 0;
    // Seeds the random source (the terminal uses the time of day).
    virtual void seedRandom() = 0;
    // The next random number, uniform in [0, 1); never 1.
    virtual double randomUnit() = 0;
    // Seconds elapsed, with fractions; never goes backwards.
    virtual double clockSeconds() = 0;
    // Gives up the processor for at most the given seconds while a timed wait
    // runs; a wait loop still checks clockSeconds itself. The in-memory
    // console advances its clock instead of sleeping.
    virtual void idle(double seconds) = 0;

    // The screen as drawn so far (what a terminal shows after the next poll).
    const ScreenBuffer& screen() const { return screen_; }

private:
    ScreenBuffer screen_;
};

}  // namespace dravenix
