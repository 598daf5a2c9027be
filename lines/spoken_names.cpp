/*
 * Puts the game's texts into words through fixed tables: a cell code indexes the symbol names,
 * while messages and prompts are looked up by their exact text. Gun pickups are taken apart and
 * rebuilt instead, as their wording varies with the guns named. A text that no table knows goes
 * through spokenText, which trims it and turns its glyph bytes into UTF-8, so it is still said.
 * The tables are constant and nothing is kept between calls.
 */
#include "lines/spoken_names.h"

#include <array>
#include <string>

#include "console/glyph_map.h"

namespace dravenix::lines {

namespace {

// By cell code, 1..17, as the tips and the manual name them.
constexpr std::array<std::string_view, 18> kSymbolNames{
    "",
    "Energy Up",
    "Energy Down",
    "Speed Boost",
    "Speed Down",
    "Bonus Points",
    "Score Reduced",
    "All Weapons Deleted",
    "Single Gun",
    "Double Gun",
    "Triple Gun",
    "Missile",
    "Accuracy Down",
    "Shields",
    "Lane Switch",
    "Info Display Disrupted",
    "Spikes",
    "Start Line",
};

// The message must equal the posted text byte for byte, since spokenMessage compares whole
// strings; a changed mark or blank there means the text is said as posted.
struct MessageRow {
    std::string_view message;
    std::string_view words;
    bool waitsForSpace;
};

// Every message the race posts, but the gun pickups (built below).
constexpr std::array<MessageRow, 26> kMessages{{
    // message                                            words                                   waits
    {"Moving cars... Press Spacebar to Advance...", "Cars moving, press Space.", true},
    {"Movement Complete! Press Spacebar to Advance...", "Movement complete, press Space.", true},
    {"Press Spacebar...", "Press Space.", true},
    {"Enemy Vehicle Wasted!", "Enemy wasted.", false},
    {"Firing Guns... MISSED!", "Guns fired: missed.", false},
    {"Firing Guns... DIRECT HIT!", "Guns fired: direct hit.", false},
    {"Firing Guns... ONE HIT!", "Guns fired: one hit.", false},
    {"Firing Guns... TWO HITS!", "Guns fired: two hits.", false},
    {"Firing Guns... THREE HITS!", "Guns fired: three hits.", false},
    {"Firing Missile... INSTA-KILL!", "Missile fired: instant kill.", false},
    {"Lane Switched!", "Drove over Lane Switch: pushed into another lane.", false},
    {"Energy Up!", "Drove over Energy Up.", false},
    {"Energy Down!", "Drove over Energy Down.", false},
    {"Speed Boost!", "Drove over Speed Boost.", false},
    {"Speed Down!", "Drove over Speed Down.", false},
    {"Bonus Points!", "Drove over Bonus Points.", false},
    {"Score Reduced!", "Drove over Score Reduced.", false},
    {"All Weapons Deleted!", "Drove over All Weapons Deleted.", false},
    {"Missile Acquired!", "Drove over Missile: missile loaded.", false},
    {"No Missile Launcher Available!", "Drove over Missile: no launcher on this car.", false},
    {"No Space Remaining for Extra Missile!", "Drove over Missile: no room for another.", false},
    {"Accuracy Down!", "Drove over Accuracy Down.", false},
    {"Shields Activated!", "Drove over Shields: shields up.", false},
    {"No Shield System Available!", "Drove over Shields: no shield system on this car.", false},
    {"Info Display Disrupted!", "Drove over Info Display Disrupted.", false},
    {"Spikes!", "Drove over Spikes.", false},
}};

// The text is written without outer blanks, because spokenPrompt trims before it compares: "ENTER
// COMMAND >" has none at its end.
struct PromptRow {
    std::string_view text;
    std::string_view words;
};

constexpr std::array<PromptRow, 5> kPrompts{{
    {"Press any key to begin", "Press any key to begin."},
    {"Press any key to continue", "Press any key to continue."},
    {"Press Backspace to Continue", "Press Backspace to continue."},
    {"Spend 20,000 points to try this track again? (y/n)", "Spend 20,000 points to try this track again? Y or N."},
    {"ENTER COMMAND >", "Enter command."},
}};

// The blank in front belongs to the suffix, so that cutting it off leaves just the gun's word.
constexpr std::string_view kGunSuffix = " Gun Equipped!";
constexpr std::string_view kNotAvailable = " Gun Not Available - ";

// The shift between the cases holds for ASCII capitals: 'D' becomes 'd'. The word must therefore
// begin with a capital; an empty one stays empty.
std::string lowerGunWord(std::string_view word) {
    std::string lower(word);
    if (!lower.empty()) lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    return lower;
}

}  // namespace

std::string_view symbolName(int code) {
    // Codes below 1 and from 18 up give "". The test comes before the cast, which would turn a
    // negative code into a huge index.
    if (code < 1 || code >= static_cast<int>(kSymbolNames.size())) return "";
    return kSymbolNames[static_cast<std::size_t>(code)];
}

MessageWords spokenMessage(std::string_view message) {
    for (const MessageRow& row : kMessages)
        if (row.message == message) return {std::string(row.words), row.waitsForSpace};
    // "Double Gun Equipped!", or "Triple Gun Not Available - Double Gun Equipped!".
    if (message.ends_with(kGunSuffix)) {
        // "Double Gun Equipped!" leaves "Double" and becomes "Drove over Double Gun: double gun
        // fitted."
        const std::string_view front = message.substr(0, message.size() - kGunSuffix.size());
        const std::size_t cut = front.find(kNotAvailable);
        if (cut == std::string_view::npos)
            return {"Drove over " + std::string(front) + " Gun: " + lowerGunWord(front) + " gun fitted.", false};
        // "Triple Gun Not Available - Double" splits into "Triple", the symbol driven over, and
        // "Double", the gun the car gets: "Drove over Triple Gun: this car takes a double gun."
        const std::string_view offered = front.substr(0, cut);
        const std::string_view fitted = front.substr(cut + kNotAvailable.size());
        return {"Drove over " + std::string(offered) + " Gun: this car takes a " + lowerGunWord(fitted) + " gun.",
                false};
    }
    // A message the table lacks still counts as a waiting prompt when it asks for the space bar.
    return {spokenText(message), message.find("Press Spacebar") != std::string_view::npos};
}

std::string spokenPrompt(std::string_view text) {
    const std::string plain = spokenText(text);
    for (const PromptRow& row : kPrompts)
        if (row.text == plain) return std::string(row.words);
    return plain;
}

std::string spokenText(std::string_view glyphs) {
    const std::size_t first = glyphs.find_first_not_of(' ');
    // A text of blanks alone ends here, before its missing first position could enter the length
    // below.
    if (first == std::string_view::npos) return "";
    const std::size_t last = glyphs.find_last_not_of(' ');
    std::string text;
    for (const char c : glyphs.substr(first, last - first + 1)) {
        // A plain char may be signed; the cast gives the glyph's code from 0 to 255, which the
        // range test and the glyph lookup need.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127) {
            text += c;
        } else {
            appendUtf8(text, unicodeForGlyph(byte));
        }
    }
    return text;
}

std::string counted(int count, std::string_view one, std::string_view many) {
    // Zero takes the plural: "0 guns".
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace dravenix::lines
