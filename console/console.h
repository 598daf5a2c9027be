#pragma once
// The Console: the game's only door to the world. The screen operations draw
// into the console's own 25x80 buffer; the keyboard, clock and random source
// come from the front end behind it, which is shown the buffer before every
// poll and wait.

#include <optional>
#include <string>
#include <string_view>

#include "console/front_end.h"
#include "console/pc_colour.h"
#include "console/screen_buffer.h"

namespace dravenix {

// Keys as pollKey returns them.
inline constexpr char kEscapeKey = 27;
inline constexpr char kBackspaceKey = 8;

class Console {
public:
    // The front end must outlive the console.
    explicit Console(FrontEnd& frontEnd) : frontEnd_(frontEnd) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Every cell becomes a space in the current background; cursor to (1, 1).
    void clearScreen() { screen_.clear(); }
    // Later output uses these colours (0..15, or by name). Without a background the
    // current background is kept.
    void setColour(int foreground) { screen_.setColour(foreground); }
    void setColour(int foreground, int background) { screen_.setColour(foreground, background); }
    void setColour(PcColour foreground) { setColour(colourNumber(foreground)); }
    void setColour(PcColour foreground, PcColour background) {
        setColour(colourNumber(foreground), colourNumber(background));
    }
    // Row 1..25, column 1..80; an omitted one keeps its current value.
    // Ends the waiting state after column 80.
    void moveCursor(std::optional<int> row, std::optional<int> column) { screen_.moveCursor(row, column); }
    // Writes the text's glyphs (code page 437 bytes) from the cursor. A glyph
    // written in column 80 leaves the cursor waiting: the next glyph goes to
    // column 1 of the next row, the next line break only ends the wait.
    void printText(std::string_view text) { screen_.write(text); }
    // printText, then the cursor to column 1 of the next row.
    void printLine(std::string_view text = {});
    // printText of a sign place (space or "-"), the digits and one space.
    void printNumber(int number);

    // The front end's next key ("" when none is waiting), after showing it
    // the screen; see FrontEnd::pollKey.
    std::string pollKey() {
        frontEnd_.show(screen_);
        return frontEnd_.pollKey();
    }
    // Seeds the random streams (from the time of day, unless a seed was given).
    void seedRandom() { frontEnd_.seedRandom(); }
    // The next random number for the rules, uniform in [0, 1); never 1.
    double randomUnit() { return frontEnd_.randomUnit(); }
    // The next random number for decoration only (blinking colours): drawn
    // at every poll, so never for a rule.
    double decorationUnit() { return frontEnd_.decorationUnit(); }
    // Whether a blinking prompt may show its next colour now; see
    // FrontEnd::blinkMayChange.
    bool blinkMayChange() { return frontEnd_.blinkMayChange(); }
    // Seconds elapsed, with fractions; never goes backwards.
    double clockSeconds() { return frontEnd_.clockSeconds(); }
    // Shows the screen, then gives up the processor for at most the given
    // seconds while a timed wait runs; the wait loop checks clockSeconds.
    void idle(double seconds) {
        frontEnd_.show(screen_);
        frontEnd_.idle(seconds);
    }
    // Hands the screen as drawn so far to the front end without waiting (the
    // end of the game: its closing text).
    void showNow() { frontEnd_.show(screen_); }

    // The screen as drawn so far (what the front end shows after the next poll).
    const ScreenBuffer& screen() const { return screen_; }

private:
    FrontEnd& frontEnd_;
    ScreenBuffer screen_;
};

}  // namespace dravenix
