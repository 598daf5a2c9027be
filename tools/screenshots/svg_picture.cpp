#include "tools/screenshots/svg_picture.h"

#include <array>
#include <string_view>

#include "console/glyph_map.h"
#include "console/pc_colour.h"

namespace dravenix::screenshots {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kBaseline = 12;
constexpr int kFontSize = 13;

// The PC text colours, by colour number (PcColour): Black to White.
constexpr std::array<std::string_view, 16> kPalette{
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// The block glyphs fill their cell exactly on a PC; drawn as rectangles they
// do not depend on how a font shapes them. Pixels of the 8x16 cell.
struct Block {
    unsigned char glyph;
    int x, y, width, height;
};
constexpr std::array<Block, 5> kBlocks{{
    // glyph, x, y, width, height
    {219, 0, 0, 8, 16},  // full block
    {220, 0, 8, 8, 8},   // lower half
    {221, 0, 0, 4, 16},  // left half
    {222, 4, 0, 4, 16},  // right half
    {223, 0, 0, 8, 8},   // upper half
}};

const Block* blockFor(unsigned char glyph) {
    for (const Block& block : kBlocks)
        if (block.glyph == glyph) return &block;
    return nullptr;
}

void appendEscaped(std::string& out, char32_t character) {
    switch (character) {
        case U'&': out += "&amp;"; break;
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        default: appendUtf8(out, character);
    }
}

void appendRect(std::string& out, int x, int y, int width, int height, int colour) {
    out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" fill=\"" + std::string(kPalette[colour & 15]) + "\"/>\n";
}

bool blank(const Cell& cell) { return cell.glyph == ' ' || cell.glyph == 0 || cell.glyph == 255; }

// Backgrounds: one rectangle per run of the same colour within a row.
void appendBackgrounds(std::string& out, const ScreenBuffer& screen) {
    for (int row = 1; row <= kScreenRows; ++row) {
        int column = 1;
        while (column <= kScreenColumns) {
            const int colour = screen.cell(row, column).background;
            int end = column;
            while (end < kScreenColumns && screen.cell(row, end + 1).background == colour) ++end;
            // Black is the picture's own ground.
            if (pcColour(colour) != PcColour::Black)
                appendRect(out, (column - 1) * kCellWidth, (row - 1) * kCellHeight, (end - column + 1) * kCellWidth,
                           kCellHeight, colour);
            column = end + 1;
        }
    }
}

// Characters: one text element per run of one colour, each glyph placed at
// its own column so that the font's widths cannot shift the grid.
void appendGlyphs(std::string& out, const ScreenBuffer& screen) {
    for (int row = 1; row <= kScreenRows; ++row) {
        const int top = (row - 1) * kCellHeight;
        int column = 1;
        while (column <= kScreenColumns) {
            const Cell& first = screen.cell(row, column);
            if (blank(first)) {
                ++column;
                continue;
            }
            if (const Block* block = blockFor(first.glyph)) {
                appendRect(out, (column - 1) * kCellWidth + block->x, top + block->y, block->width, block->height,
                           first.foreground);
                ++column;
                continue;
            }
            std::string xs;
            std::string text;
            int end = column;
            while (end <= kScreenColumns) {
                const Cell& cell = screen.cell(row, end);
                if (cell.foreground != first.foreground || blank(cell) || blockFor(cell.glyph)) break;
                if (!xs.empty()) xs += ' ';
                xs += std::to_string((end - 1) * kCellWidth);
                appendEscaped(text, unicodeForGlyph(cell.glyph));
                ++end;
            }
            out += "<text x=\"" + xs + "\" y=\"" + std::to_string(top + kBaseline) + "\" fill=\"" +
                   std::string(kPalette[first.foreground & 15]) + "\">" + text + "</text>\n";
            column = end;
        }
    }
}

}  // namespace

std::string svgPicture(const ScreenBuffer& screen, const std::string& title) {
    const int width = kScreenColumns * kCellWidth;
    const int height = kScreenRows * kCellHeight;
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width * 2) + "\" height=\"" +
           std::to_string(height * 2) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
           "\" font-family=\"DejaVu Sans Mono, Liberation Mono, monospace\" font-size=\"" +
           std::to_string(kFontSize) + "\" xml:space=\"preserve\">\n";
    out += "<title>";
    for (const char c : title) appendEscaped(out, static_cast<unsigned char>(c));
    out += "</title>\n";
    appendRect(out, 0, 0, width, height, colourNumber(PcColour::Black));
    appendBackgrounds(out, screen);
    appendGlyphs(out, screen);
    out += "</svg>\n";
    return out;
}

}  // namespace dravenix::screenshots
