#include "terminal/size_notice.h"

#include <algorithm>
#include <cstddef>

#include "console/screen_buffer.h"

namespace dravenix {
namespace {

// The notice is read as a block; wider lines would be harder to take in.
constexpr int kWidestLine = 40;

std::string countOf(int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// A paragraph of the notice. When the window has too few rows for all of
// them, the least needed go first; the sizes always stay.
struct Paragraph {
    std::string text;
    int dropOrder;  // 0: never dropped; else the highest goes first
    bool spaceAfter;
};

// The text broken at its spaces into lines of at most `width` characters;
// the spaces where it breaks are dropped, the others kept (they align
// "Needed:" and "Now:"). A word longer than the width is cut.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t wordStart = text.find_first_not_of(' ', at);
        if (wordStart == std::string::npos) break;
        const std::size_t wordEnd = std::min(text.find(' ', wordStart), text.size());
        const std::string gap = text.substr(at, wordStart - at);
        std::string word = text.substr(wordStart, wordEnd - wordStart);
        at = wordEnd;
        if (!line.empty() && line.size() + gap.size() + word.size() <= width) {
            line += gap + word;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        for (; word.size() > width; word.erase(0, width)) lines.push_back(word.substr(0, width));
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

bool terminalFits(int columns, int rows) { return columns >= kScreenColumns && rows >= kScreenRows; }

std::vector<std::string> sizeNotice(int columns, int rows) {
    const int moreColumns = kScreenColumns - columns;
    const int moreRows = kScreenRows - rows;
    std::string needed;
    if (moreColumns > 0) needed = countOf(moreColumns, "column");
    if (moreColumns > 0 && moreRows > 0) needed += " and ";
    if (moreRows > 0) needed += countOf(moreRows, "row");
    std::vector<Paragraph> paragraphs{
        {"The terminal is too small for Dravenix.", 3, true},
        {"Needed: 80 columns x 25 rows", 0, false},
        {"Now:    " + countOf(columns, "column") + " x " + countOf(rows, "row"), 0, true},
        {"Make the window bigger (or the font smaller) by " + needed + ".", 0, false},
        {"The game is paused; it goes on by itself as soon as the window fits.", 2, false},
        {"Ctrl-C quits.", 1, false},
    };

    const auto width = static_cast<std::size_t>(std::clamp(columns, 1, kWidestLine));
    const auto laidOut = [&](bool spaced) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            for (std::string& line : wrapped(paragraphs[i].text, width)) lines.push_back(std::move(line));
            if (spaced && paragraphs[i].spaceAfter && i + 1 < paragraphs.size()) lines.emplace_back();
        }
        return lines;
    };
    // Too tall: first close up the blank lines, then drop a paragraph and
    // try again.
    for (;;) {
        for (const bool spaced : {true, false}) {
            std::vector<std::string> lines = laidOut(spaced);
            if (static_cast<int>(lines.size()) <= rows) return lines;
        }
        const auto last = std::max_element(paragraphs.begin(), paragraphs.end(),
                                           [](const Paragraph& a, const Paragraph& b) { return a.dropOrder < b.dropOrder; });
        if (last->dropOrder == 0) return laidOut(false);
        paragraphs.erase(last);
    }
}

}  // namespace dravenix
