#pragma once
// A game as a link: the whole recording in the part of a web address after
// its '#', for chat and mail. The page builds it with the browser's
// CompressionStream and reads it with DecompressionStream; the game builds
// and reads the very same text.
//
//   #dvx1.<data>
//
// "dvx1." names the link format, version 1. <data> is base64url (the
// alphabet A-Z a-z 0-9 - _, no '=' padding) of the raw deflate stream
// (RFC 1951, CompressionStream("deflate-raw")) of the recording's text
// with every per-turn checkpoint line (those that start with "p ") left
// out: their digests are most of a compressed recording and never
// compress. Everything else stays as the game wrote it: the first line,
// seed, keys, empty polls, clock readings, and each race's end ("r") and
// the game's end ("end") with their digests, so the link proves what the
// recording proves. Reading a link plays it through the game once to put
// the per-turn checkpoints back, then checks the rebuilt recording as any
// other.

#include <optional>
#include <string>
#include <string_view>

#include "journal/journal.h"
#include "journal/replay_check.h"
#include "keep/link_text.h"

namespace dravenix::keep {

inline constexpr std::string_view kLinkPrefix = "dvx1.";

// The link's fragment, '#' first, for the checked recording.
std::string linkFragment(const journal::Journal& journal);

// The recording a link holds, with its per-turn checkpoints rebuilt.
// `link` may be the whole address, the fragment with or without its '#',
// with white space around it. Nothing, and why in `problem`, for a link cut
// short, damaged, or not of this game.
std::optional<std::string> recordingFromLink(std::string_view link, const journal::PlayGame& playGame,
                                             journal::Problem& problem);

// The codings on their own (base64url in keep/link_text.h).
std::string deflateRaw(std::string_view bytes);
// Nothing when the stream is damaged, cut, or inflates beyond `limit`.
std::optional<std::string> inflateRaw(std::string_view bytes, std::size_t limit);

}  // namespace dravenix::keep
