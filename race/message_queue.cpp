#include "race/message_queue.h"

#include <algorithm>
#include <string>
#include <utility>

namespace dravenix {

namespace {

constexpr int kFirstMessageRow = 22;
constexpr int kRowsPerPage = 4;
constexpr double kAutoAdvanceSeconds = 0.1;
// A reading this close below the deadline has reached it: the deadline's
// sum rounds (0.2 + 0.1 is 0.30000000000000004), and a clock in whole
// milliseconds would otherwise wait one more for a difference of 1e-17.
constexpr double kDeadlineSlack = 1e-9;

void waitForSpace(Console& console) {
    while (console.pollKey() != " ") {
    }
}

void waitAutoAdvance(Console& console) {
    // Waiting for a fixed deadline (not for a measured difference) lets the
    // last idle land on it exactly, however the clock's fractions round.
    const double deadline = console.clockSeconds() + kAutoAdvanceSeconds;
    for (double now = console.clockSeconds(); now < deadline - kDeadlineSlack; now = console.clockSeconds())
        console.idle(deadline - now);
}

void blankMessageRows(Console& console) {
    const std::string blank(80, ' ');
    for (int row = kFirstMessageRow; row < kFirstMessageRow + kRowsPerPage; ++row) {
        console.moveCursor(row, 1);
        console.printText(blank);
    }
}

}  // namespace

void postMessage(MessageQueue& queue, std::string text, int pause) {
    queue.messages.push_back(std::move(text));
    // A message that needs reading holds the coming showing until space.
    if (pause > 0) queue.autoAdvanceTurn = 0;
}

void showMessages(GameContext& game) {
    Console& console = game.console;
    const std::vector<std::string>& messages = game.messages.messages;
    const bool automatic = game.messages.autoAdvanceTurn == 1;

    console.setColour(PcColour::LightGrey, PcColour::Black);
    // More than four messages in one pass page through the same four rows,
    // each page waiting as a single showing would.
    for (std::size_t first = 0; first < messages.size(); first += kRowsPerPage) {
        if (first > 0) blankMessageRows(console);
        const std::size_t last = std::min(messages.size(), first + kRowsPerPage);
        for (std::size_t k = first; k < last; ++k) {
            console.moveCursor(kFirstMessageRow + static_cast<int>(k - first), 1);
            console.printText(messages[k]);
        }
        if (automatic) {
            waitAutoAdvance(console);
        } else {
            waitForSpace(console);
        }
    }

    game.messages.messages.clear();
    game.race.slamKillPending = 0;
    game.messages.autoAdvanceTurn = game.campaign.autoAdvance == 1 ? 1 : 0;
}

}  // namespace dravenix
