/*
 * Turns a drawn text screen back into lines of words. screenKind looks for fixed texts and rules
 * at known rows to tell which screen is showing, and screenLines takes that kind and hands the
 * screen to the reader that knows its layout. The race kinds give no lines there; the rows of a
 * race pass come from messageRows. Rows and columns count from 1, and nothing is kept between
 * calls. When the game draws something elsewhere, the row and column numbers here have to follow.
 */
#include "lines/screen_reading.h"

#include <cctype>
#include <string_view>

#include "lines/spoken_names.h"

namespace dravenix::lines {

namespace {

constexpr int kFirstMessageRow = 22;
constexpr int kPromptRow = 25;

std::string row(const ScreenBuffer& screen, int r) { return spokenText(screen.rowText(r)); }

// Columns first..last of a row, as words.
std::string part(const ScreenBuffer& screen, int r, int first, int last) {
    // Columns count from 1 and substr from 0, so columns 10 to 26 become substr(9, 17). A row with
    // fewer than first - 1 characters would make substr throw; one that ends early just gives less
    // text.
    return spokenText(screen.rowText(r).substr(static_cast<std::size_t>(first - 1),
                                               static_cast<std::size_t>(last - first + 1)));
}

// An empty text does not count as a rule, so a blank row and a row of dashes stay two separate
// cases for the callers.
bool onlyOf(const std::string& text, char c) {
    return !text.empty() && text.find_first_not_of(c) == std::string::npos;
}

// Consecutive rows with text make one line: a paragraph as a reader says it.
void addParagraphs(const ScreenBuffer& screen, int first, int last, std::vector<std::string>& lines) {
    std::string paragraph;
    // Runs one row past last with an empty text, so that a paragraph reaching the last row is
    // still pushed; the screen itself is not read there.
    for (int r = first; r <= last + 1; ++r) {
        const std::string text = r <= last ? row(screen, r) : "";
        if (!text.empty() && !onlyOf(text, '-') && !onlyOf(text, '=')) {
            paragraph += (paragraph.empty() ? "" : " ") + text;
        } else if (!paragraph.empty()) {
            lines.push_back(paragraph);
            paragraph.clear();
        }
    }
}

void addPrompt(const ScreenBuffer& screen, int r, std::vector<std::string>& lines) {
    if (const std::string prompt = row(screen, r); !prompt.empty()) lines.push_back(spokenPrompt(prompt));
}

// " Enforcer's Score = 1200 ... Track Name " as "Score 1200, <lead> Track Name."
std::string headerLine(const ScreenBuffer& screen, std::string_view lead) {
    const std::string header = row(screen, 1);
    constexpr std::string_view kScore = "Enforcer's Score =";
    if (!header.starts_with(kScore)) return header;
    const std::string rest = spokenText(header.substr(kScore.size()));
    // With "1200   Neon Alley" the gap is at 4, giving the score "1200" and the track "Neon
    // Alley". With no blank, substr(0, npos) takes the whole rest as the score and the track stays
    // empty.
    const std::size_t gap = rest.find(' ');
    const std::string score = rest.substr(0, gap);
    const std::string track = gap == std::string::npos ? "" : spokenText(rest.substr(gap));
    return "Score " + score + ", " + std::string(lead) + track + ".";
}

struct StatusLabel {
    std::string_view label;
    std::string_view word;
};

constexpr StatusLabel kStatusLabels[]{
    {"Armour Rating", "armour"}, {"Attack Power", "attack"},    {"Guns Installed", "guns"},
    {"Shield Capability", "shield"}, {"Missiles Loaded", "missiles"}, {"Weight Rating", "weight"},
};

std::string statusValue(std::string value) {
    // "2 / 3" becomes "2 of 3": the three characters skipped are the separator.
    if (const std::size_t slash = value.find(" / "); slash != std::string::npos)
        return value.substr(0, slash) + " of " + value.substr(slash + 3);
    if (value == "Yes") return "yes";
    if (value == "No") return "none";
    if (value == "Not Possible") return "no launcher";
    return value;
}

void carSelectionLines(const ScreenBuffer& screen, std::vector<std::string>& lines) {
    constexpr int kListColumn = 10;
    constexpr int kPanelColumn = 28;
    lines.push_back(headerLine(screen, "next track: "));
    std::string cars = "Cars:";
    std::string selected;
    for (int r = 7; r <= 14; ++r) {
        const std::string entry = part(screen, r, kListColumn, kPanelColumn - 2);
        // " (4) ???" is a car not yet won.
        const std::size_t close = entry.find(") ");
        if (close == std::string::npos) continue;
        const std::string number = entry.substr(1, close - 1);
        std::string name = spokenText(entry.substr(close + 2));
        if (name == "???") name = "locked";
        // The chosen car is told by the background colour of its first list cell, not by its text.
        const bool chosen = screen.cell(r, kListColumn).background == 4;
        cars += std::string(r == 7 ? " " : ", ") + number + " " + name + (chosen ? " (selected)" : "");
        if (chosen) selected = name;
    }
    lines.push_back(cars + ".");

    std::string status = part(screen, 7, kPanelColumn, kScreenColumns);
    if (const std::size_t dash = status.find(" - Car Status"); dash != std::string::npos)
        status = spokenText(status.substr(0, dash));
    status = "Selected car " + status + ":";
    bool first = true;
    for (int r = 9; r <= 14; ++r) {
        const std::string text = part(screen, r, kPanelColumn, kScreenColumns);
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) continue;
        const std::string label = spokenText(text.substr(0, equals));
        std::string word = label;
        // A label the table lacks keeps its own wording, so a new row on the panel is still said.
        for (const StatusLabel& known : kStatusLabels)
            if (known.label == label) word = known.word;
        const std::string value = statusValue(spokenText(text.substr(equals + 1)));
        status += std::string(first ? " " : ", ") + word + " " + (value.empty() ? "unknown" : value);
        first = false;
    }
    lines.push_back(status + ".");

    std::string autoAdvance = row(screen, 21);
    if (autoAdvance.find("is ON") != std::string::npos) {
        autoAdvance = "Auto advance is on";
    } else if (autoAdvance.find("is OFF") != std::string::npos) {
        autoAdvance = "Auto advance is off";
    }
    if (std::string how = row(screen, 22); !how.empty()) {
        // The text goes on after a colon, so its first letter becomes small. tolower needs the
        // cast, as a negative char is outside the range it accepts.
        how[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(how[0])));
        autoAdvance += ": " + how;
    }
    lines.push_back(autoAdvance + ".");
    lines.push_back("Keys: 1 to 8 select a car, A switches auto advance, T shows the tips, 0 begins the race, "
                    "Escape quits.");
}

void tipsLines(const ScreenBuffer& screen, std::vector<std::string>& lines) {
    lines.push_back(headerLine(screen, "track: "));
    lines.push_back(row(screen, 4));
    // A tip begins with "* "; the rows under it carry it on.
    std::string tip;
    for (int r = 7; r <= 22; ++r) {
        const std::string text = row(screen, r);
        if (text.starts_with("* ") || text.empty()) {
            if (!tip.empty()) lines.push_back(tip);
            // The mark "* " is two characters, so substr(2) leaves the tip's words. A blank row
            // closes the tip before it and leaves nothing to push at the next one.
            tip = text.empty() ? "" : text.substr(2);
        } else {
            tip += " " + text;
        }
    }
    if (!tip.empty()) lines.push_back(tip);
    addPrompt(screen, kPromptRow, lines);
}

void raceEndLines(const ScreenBuffer& screen, std::vector<std::string>& lines) {
    for (int r = 1; r <= kScreenRows; ++r) {
        const std::string text = row(screen, r);
        if (text.empty() || onlyOf(text, '-')) continue;
        lines.push_back(spokenPrompt(text));
    }
}

}  // namespace

ScreenKind screenKind(const ScreenBuffer& screen) {
    const std::string r4 = row(screen, 4);
    // rowText is compared untrimmed here, so the words must start in column 1. Within a race the
    // prompt is tested before the lane text, and whatever is neither counts as a pass with
    // messages.
    if (screen.rowText(18).starts_with("ARMOUR") && screen.rowText(19).starts_with("SPEED")) {
        if (screen.rowText(kPromptRow).starts_with("ENTER COMMAND > ")) return ScreenKind::RacePrompt;
        if (screen.rowText(kFirstMessageRow).starts_with("   Lane Up ")) return ScreenKind::RaceOther;
        return ScreenKind::RaceMessages;
    }
    if (r4 == "It's time to choose your Dravenix machine, Enforcer!") return ScreenKind::CarSelection;
    if (r4 == "Tips for New Enforcers!") return ScreenKind::Tips;
    if (row(screen, 1).starts_with("Orvandelquist Presents")) return ScreenKind::Title;
    // Rows 2 and 4, once trimmed, must each be exactly 22 dashes; a longer or shorter rule falls
    // through to Other.
    const std::string rule(22, '-');
    if (row(screen, 2) == rule && row(screen, 4) == rule) return ScreenKind::RaceEnd;
    return ScreenKind::Other;
}

std::vector<std::string> screenLines(const ScreenBuffer& screen, ScreenKind kind) {
    std::vector<std::string> lines;
    switch (kind) {
        case ScreenKind::Title:
            // The block letters of the banner spell the game's name.
            lines.push_back(row(screen, 1) + " DRAVENIX.");
            addParagraphs(screen, 8, 23, lines);
            addPrompt(screen, kPromptRow, lines);
            break;
        case ScreenKind::CarSelection: carSelectionLines(screen, lines); break;
        case ScreenKind::Tips: tipsLines(screen, lines); break;
        case ScreenKind::RaceEnd: raceEndLines(screen, lines); break;
        case ScreenKind::Other: addParagraphs(screen, 1, kScreenRows, lines); break;
        case ScreenKind::RacePrompt:
        case ScreenKind::RaceMessages:
        case ScreenKind::RaceOther: break;
    }
    return lines;
}

std::vector<std::string> messageRows(const ScreenBuffer& screen) {
    std::vector<std::string> rows;
    // Blank rows are skipped, so an index in the result is not a row number: text in rows 22 and
    // 24 gives entries 0 and 1.
    for (int r = kFirstMessageRow; r <= kScreenRows; ++r)
        if (std::string text = row(screen, r); !text.empty()) rows.push_back(std::move(text));
    return rows;
}

}  // namespace dravenix::lines
