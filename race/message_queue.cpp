#include "race/message_queue.h"

namespace dravenix {

// PLACEHOLDER: not built yet; replace with the real rule.
void postMessage(MessageQueue&, std::string, int) {}
void showMessages(GameContext& game) { game.messages.messages.clear(); }

}  // namespace dravenix
