/*
 * Turns a recording into the fragment of a link and back. Outward, the journal's link text is
 * deflated and written in base64url behind a fixed prefix. Inward, recordingFromLink undoes those
 * steps in reverse, checks the text as a journal and has its prompts rebuilt with the help of
 * playGame. A step that refuses ends the work with an empty result.
 */
#include "keep/game_link.h"

#include <zlib.h>

#include "journal/game_version.h"
#include "journal/journal_format.h"

namespace dravenix::keep {

namespace {

// zlib's window bits for a raw deflate stream (no zlib or gzip wrapper).
constexpr int kRawWindow = -15;

}  // namespace

std::string deflateRaw(std::string_view bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawWindow, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the most the output can take, so a single deflate call with Z_FINISH has
    // room to complete; the surplus is cut off afterwards by total_out.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::optional<std::string> inflateRaw(std::string_view bytes, std::size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, kRawWindow) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        // Tested after each chunk, so a short input that unpacks to a huge text stops at most one
        // buffer past the limit. The status set here only serves to leave the loop and to fail the
        // test below it.
        if (out.size() > limit) status = Z_MEM_ERROR;
        // Input used up before the stream's end: the link was cut.
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0))
            status = Z_DATA_ERROR;
    }
    // Bytes left over behind the stream's end count as a failure too, so nothing can trail the
    // packed recording.
    const bool ended = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!ended) return std::nullopt;
    return out;
}

std::string linkFragment(const journal::Journal& journal) {
    return "#" + std::string(kLinkPrefix) + base64url(deflateRaw(linkText(journal)));
}

std::optional<std::string> recordingFromLink(std::string_view link, const journal::PlayGame& playGame,
                                             journal::Problem& problem) {
    const auto fail = [&problem](std::string message) {
        problem = journal::Problem{0, std::move(message)};
        return std::nullopt;
    };
    while (!link.empty() && (link.front() == ' ' || link.front() == '\n' || link.front() == '\t')) link.remove_prefix(1);
    while (!link.empty() && (link.back() == ' ' || link.back() == '\n' || link.back() == '\r' || link.back() == '\t'))
        link.remove_suffix(1);
    // A whole address works as well as a bare fragment: everything up to the first # is dropped,
    // and text without one is read from its start.
    if (const std::size_t hash = link.find('#'); hash != std::string_view::npos) link.remove_prefix(hash + 1);
    if (!link.starts_with(kLinkPrefix)) return fail("not a link to a game of Dravenix (it does not start with '#dvx1.')");
    link.remove_prefix(kLinkPrefix.size());
    const auto bytes = fromBase64url(link);
    if (!bytes) return fail("the link is damaged: it holds characters a link to a game never holds, or was cut");
    const auto text = inflateRaw(*bytes, journal::kMaxFileBytes);
    if (!text) return fail("the link is damaged or cut short: it does not unpack to a whole recording");
    const auto stripped = journal::Journal::check(*text, journal::gameVersion(), problem);
    // The check was given problem itself, so no message is set here.
    if (!stripped) return std::nullopt;
    return withPromptsRebuilt(*stripped, playGame, problem);
}

}  // namespace dravenix::keep
