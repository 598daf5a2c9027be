#include "keep/game_link.h"

#include <zlib.h>

#include <map>
#include <vector>

#include "journal/checkpoints.h"
#include "journal/game_version.h"
#include "journal/journal_format.h"
#include "journal/replay_front_end.h"

namespace dravenix::keep {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// zlib's window bits for a raw deflate stream (no zlib or gzip wrapper).
constexpr int kRawWindow = -15;

int sextet(char ch) {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    if (ch == '-') return 62;
    if (ch == '_') return 63;
    return -1;
}

bool isPromptLine(std::string_view line) { return line.starts_with("p "); }

// A replay that puts each per-turn checkpoint it reaches down (after the
// line of the input taken last) instead of checking it; every other
// checkpoint it checks as a replay does.
class PromptRebuilder : public journal::ReplayFrontEnd {
public:
    explicit PromptRebuilder(const journal::Journal& journal) : ReplayFrontEnd(journal, nullptr, 0.0) {}
    void commandPrompt(const GameContext& game) override {
        prompts[line()].push_back(journal::formatRecord(journal::promptCheckpoint(game)));
    }
    std::map<int, std::vector<std::string>> prompts;
};

}  // namespace

std::string base64url(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char ch : bytes) {
        buffer = (buffer << 8) | static_cast<unsigned char>(ch);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text += kAlphabet[(buffer >> bits) & 63];
        }
    }
    if (bits > 0) text += kAlphabet[(buffer << (6 - bits)) & 63];
    return text;
}

std::optional<std::string> fromBase64url(std::string_view text) {
    while (text.ends_with('=')) text.remove_suffix(1);
    // One character alone cannot hold a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char ch : text) {
        const int value = sextet(ch);
        if (value < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return bytes;
}

std::string deflateRaw(std::string_view bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawWindow, 9, Z_DEFAULT_STRATEGY);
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
        if (out.size() > limit) status = Z_MEM_ERROR;
        // Input used up before the stream's end: the link was cut.
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0))
            status = Z_DATA_ERROR;
    }
    const bool ended = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!ended) return std::nullopt;
    return out;
}

std::string linkFragment(const journal::Journal& journal) {
    std::string text;
    const std::string_view whole = journal.text();
    for (std::size_t at = 0; at < whole.size();) {
        const std::size_t end = whole.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? whole.size() : end + 1;
        const std::string_view line = whole.substr(at, next - at);
        if (!isPromptLine(line)) text += line;
        at = next;
    }
    return "#" + std::string(kLinkPrefix) + base64url(deflateRaw(text));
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
    if (const std::size_t hash = link.find('#'); hash != std::string_view::npos) link.remove_prefix(hash + 1);
    if (!link.starts_with(kLinkPrefix)) return fail("not a link to a game of Dravenix (it does not start with '#dvx1.')");
    link.remove_prefix(kLinkPrefix.size());
    const auto bytes = fromBase64url(link);
    if (!bytes) return fail("the link is damaged: it holds characters a link to a game never holds, or was cut");
    const auto text = inflateRaw(*bytes, journal::kMaxFileBytes);
    if (!text) return fail("the link is damaged or cut short: it does not unpack to a whole recording");
    const auto stripped = journal::Journal::check(*text, journal::gameVersion(), problem);
    if (!stripped) return std::nullopt;
    PromptRebuilder rebuilder(*stripped);
    try {
        playGame(rebuilder, rebuilder);
        rebuilder.finish();
    } catch (const journal::ReplayRanOut&) {
        // A game cut off: its link holds it up to there.
    } catch (const journal::ReplayMismatch& mismatch) {
        problem = journal::Problem{mismatch.line, std::string(mismatch.what()) + "; not a game of this version"};
        return std::nullopt;
    }
    std::string rebuilt;
    const std::string_view whole = stripped->text();
    int line = 0;
    for (std::size_t at = 0; at < whole.size();) {
        const std::size_t end = whole.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? whole.size() : end + 1;
        rebuilt += whole.substr(at, next - at);
        at = next;
        if (const auto prompts = rebuilder.prompts.find(++line); prompts != rebuilder.prompts.end())
            for (const std::string& prompt : prompts->second) rebuilt += prompt + "\n";
    }
    return rebuilt;
}

}  // namespace dravenix::keep
