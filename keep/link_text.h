#pragma once
// The parts of a game as a link that need no compression library, so that
// the browser build (which deflates with the browser's own streams) shares
// them: the recording's text as a link holds it, the per-turn checkpoints
// rebuilt when one is read, and base64url. See keep/game_link.h for the
// link's format.

#include <optional>
#include <string>
#include <string_view>

#include "journal/journal.h"
#include "journal/replay_check.h"

namespace dravenix::keep {

// The recording's text with every per-turn checkpoint line ("p ...") left
// out: what a link deflates.
std::string linkText(const journal::Journal& journal);

// The recording that the checked `stripped` text of a link stands for, its
// per-turn checkpoints put back by playing it through the game once.
// Nothing, and why in `problem`, when the game does not play it.
std::optional<std::string> withPromptsRebuilt(const journal::Journal& stripped, const journal::PlayGame& playGame,
                                              journal::Problem& problem);

std::string base64url(std::string_view bytes);
// Nothing for a character outside the alphabet or a length no bytes have.
std::optional<std::string> fromBase64url(std::string_view text);

}  // namespace dravenix::keep
