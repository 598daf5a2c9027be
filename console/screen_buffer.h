#pragma once
// The 25x80 grid of cells every console draws into, with the cursor rules
// the screen layouts rely on. Nothing here knows about terminals.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravenix {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One screen cell: a code page 437 glyph byte and its two colours (0..15).
struct Cell {
    unsigned char glyph = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenBuffer {
public:
    ScreenBuffer();

    // Every cell becomes a space in the current colours; cursor to (1, 1).
    void clear();
    // Later output uses these colours; cells already drawn keep theirs.
    void setColour(int foreground);
    void setColour(int foreground, int background);
    // An omitted row or column keeps the current one. Ends the waiting state.
    // Values outside the screen are clamped to it.
    void moveCursor(std::optional<int> row, std::optional<int> column);
    // Writes glyphs from the cursor. After column 80 the cursor waits; the next
    // glyph goes to column 1 of the next row. Nothing is ever written below
    // row 25 (the screen never scrolls); such glyphs are dropped and counted.
    void write(std::string_view text);
    // Moves to column 1 of the next row; in the waiting state only once.
    void lineBreak();

    const Cell& cell(int row, int column) const;
    // The glyph bytes of one row, all 80 of them.
    std::string rowText(int row) const;
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    bool waitingAfterLastColumn() const { return waiting_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }

    // Diagnostics for tests: glyphs that wrapped onto the next row through the
    // waiting state, and glyphs or line breaks that fell off the bottom.
    int wrappedGlyphs() const { return wrappedGlyphs_; }
    int droppedOutput() const { return droppedOutput_; }
    // How many times the screen has been cleared: one per race pass.
    long clears() const { return clears_; }

private:
    std::array<Cell, kScreenRows * kScreenColumns> cells_{};
    int row_ = 1;
    int column_ = 1;
    bool waiting_ = false;
    int foreground_ = 7;
    int background_ = 0;
    int wrappedGlyphs_ = 0;
    int droppedOutput_ = 0;
    long clears_ = 0;
};

}  // namespace dravenix
