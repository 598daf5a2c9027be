/*
 * Compares each screen with the one before and tells what is new. show() passes the screen on to
 * the inner front end, then sends it to showRace or showScreen by its kind. Race message pages
 * only queue their events in pendingEvents_; a key poll on that page, the report at the next
 * command prompt or a screen outside the race empties the queue. Reports go through sayBlock,
 * which starts lastReport_ afresh for the repeat key.
 */
#include "lines/line_front_end.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "lines/race_report.h"
#include "lines/spoken_names.h"
#include "state/game_context.h"

namespace dravenix::lines {

namespace {

// A different clears() value makes a screen new even when its rows read the same, so equal text
// drawn after a clear is still told.
bool sameText(const ScreenBuffer& a, const ScreenBuffer& b) {
    if (a.clears() != b.clears()) return false;
    for (int r = 1; r <= kScreenRows; ++r)
        if (a.rowText(r) != b.rowText(r)) return false;
    return true;
}

// The rows from 22 down, joined; showRace compares them to tell one message page from the next.
std::string pageOf(const ScreenBuffer& screen) {
    std::string page;
    for (int r = 22; r <= kScreenRows; ++r) page += screen.rowText(r);
    return page;
}

}  // namespace

LineFrontEnd::LineFrontEnd(FrontEnd& inner, Sink sink) : inner_(inner), sink_(std::move(sink)) {}

void LineFrontEnd::say(const std::string& line) {
    sink_(line);
    lastReport_.push_back(line);
}

// An empty block changes nothing, so the repeat key keeps the report before it. The sentence about
// the keys comes once, ahead of the first block, and is repeated as part of that report.
void LineFrontEnd::sayBlock(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    lastReport_.clear();
    if (!keysSaid_) {
        keysSaid_ = true;
        say(kLineModeKeys);
    }
    for (const std::string& line : lines) say(line);
}

void LineFrontEnd::sayNote(const std::string& line) { sayBlock({line}); }

void LineFrontEnd::show(const ScreenBuffer& screen) {
    // Passed on before the comparison, so the inner front end gets the redraws that are not told
    // as well.
    inner_.show(screen);
    // A prompt that blinks is drawn again at every poll: the same text is
    // nothing new.
    if (anyShown_ && sameText(screen, shown_)) return;
    anyShown_ = true;
    shown_ = screen;
    const ScreenKind kind = screenKind(screen);
    if (isRace(kind)) {
        showRace(screen, kind);
    } else {
        showScreen(screen, kind);
    }
    // Set last: showScreen needs the kind of the screen before to see whether this one is a
    // redraw.
    kind_ = kind;
}

void LineFrontEnd::showScreen(const ScreenBuffer& screen, ScreenKind kind) {
    // A race can end with events that no prompt has reported; they are said as a block of their
    // own before the new screen.
    if (!pendingEvents_.empty()) {
        sayBlock(pendingEvents_);
        pendingEvents_.clear();
    }
    // Leaving the race makes the next prompt report open with the race's start line again.
    raceStarted_ = false;
    std::vector<std::string> lines = screenLines(screen, kind);
    std::vector<std::string> said;
    if (kind != kind_) {
        said = lines;
    } else {
        // Drawn again: only what it did not say before.
        for (const std::string& line : lines)
            if (std::find(screenLines_.begin(), screenLines_.end(), line) == screenLines_.end()) said.push_back(line);
    }
    screenLines_ = std::move(lines);
    sayBlock(said);
}

void LineFrontEnd::showRace(const ScreenBuffer& screen, ScreenKind kind) {
    if (kind == ScreenKind::RaceMessages) {
        const std::string page = pageOf(screen);
        // The page may be shown again while only rows above it change; its messages must not be
        // queued twice.
        if (screen.clears() == pageClears_ && page == pageSeen_) return;
        pageClears_ = screen.clears();
        pageSeen_ = page;
        pageWait_.clear();
        for (const std::string& message : messageRows(screen)) {
            MessageWords words = spokenMessage(message);
            // The wait is kept apart from the events, so that pollKey can say it after them.
            if (words.waitsForSpace) {
                pageWait_ = std::move(words.words);
            } else if (!words.words.empty()) {
                pendingEvents_.push_back(std::move(words.words));
            }
        }
        pageAnnounced_ = false;
        return;
    }
    // While clears() stays the same this is still the prompt already reported, perhaps drawn
    // again, and it gets no second report.
    if (kind != ScreenKind::RacePrompt || screen.clears() == reportedClears_) return;
    reportedClears_ = screen.clears();
    sayBlock(turnReport());
}

std::vector<std::string> LineFrontEnd::turnReport() {
    std::vector<std::string> lines;
    // Before the observer has handed over a game there is no state to read: the queued events and
    // a plain prompt are the whole report.
    if (game_ == nullptr) {
        lines = pendingEvents_;
        pendingEvents_.clear();
        lines.push_back(spokenPrompt("ENTER COMMAND >"));
        return lines;
    }
    const GameContext& game = *game_;
    if (!raceStarted_) {
        raceStarted_ = true;
        // The first report of a race measures armour against itself and so tells no loss.
        armourAtReport_ = game.race.armour;
        lines.push_back(raceStartLine(game));
    }
    lines.insert(lines.end(), pendingEvents_.begin(), pendingEvents_.end());
    pendingEvents_.clear();
    // Slams and enemy fire post no message: the armour they cost is news.
    if (game.race.armour < armourAtReport_ && game.race.disruptTurns <= 0)
        lines.push_back("You lost " + counted(armourAtReport_ - game.race.armour, "point", "points") + " of armour.");
    // The base for the next report: a fall from 50 to 42 is told as 8 points, and staying at 42 as
    // nothing. It moves on during a disruption too, when no loss is told.
    armourAtReport_ = game.race.armour;
    lines.push_back(stateLine(game));
    lines.push_back(aheadLine(game));
    if (std::string fire = fireLine(game); !fire.empty()) lines.push_back(std::move(fire));
    lines.push_back(commandLine(game));
    return lines;
}

// Writes straight to the sink, past lastReport_, so the repeat key still gives the last report
// after a description. In a race with no game seen yet it says nothing.
void LineFrontEnd::describe() {
    std::vector<std::string> lines;
    if (isRace(kind_) && game_ != nullptr) {
        lines = wholeView(*game_);
    } else if (!isRace(kind_)) {
        lines = screenLines_;
    }
    if (lines.empty()) return;
    for (const std::string& line : lines) sink_(line);
}

std::string LineFrontEnd::pollKey() {
    // Said at the first poll, not when the page is shown, because the poll is what shows that the
    // game is waiting here.
    if (kind_ == ScreenKind::RaceMessages && !pageAnnounced_) {
        // This page waits for Space: what it said, and the wait, once.
        pageAnnounced_ = true;
        std::vector<std::string> lines = std::move(pendingEvents_);
        pendingEvents_.clear();
        lines.push_back(pageWait_.empty() ? spokenMessage("Press Spacebar...").words : pageWait_);
        sayBlock(lines);
    }
    std::string key = inner_.pollKey();
    // Longer key names pass through untouched. The two keys of the line mode return an empty
    // string, the same as no key, so the game above sees nothing.
    if (key.size() == 1) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        if (upper == kRepeatKey) {
            for (const std::string& line : lastReport_) sink_(line);
            return "";
        }
        if (upper == kDescribeKey) {
            describe();
            return "";
        }
    }
    return key;
}

}  // namespace dravenix::lines
