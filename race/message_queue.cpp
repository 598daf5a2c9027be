#include "race/message_queue.h"

#include <utility>

namespace dravenix {

void postMessage(MessageQueue& queue, std::string text, int pause) {
    queue.messages.push_back(std::move(text));
    // A message that needs reading holds the coming showing until space.
    if (pause > 0) queue.autoAdvanceTurn = 0;
}

// PLACEHOLDER: not built yet; replace with the real rule.
void showMessages(GameContext& game) { game.messages.messages.clear(); }

}  // namespace dravenix
