/*
 * Turns a recording into the text a link carries, and back. linkText drops the per-turn checkpoint
 * lines; withPromptsRebuilt plays the stripped recording once, gathers those checkpoints by line
 * number and puts each behind the line it followed. The two base64url functions know nothing of
 * recordings and only convert between bytes and unpadded text.
 */
#include "keep/link_text.h"

#include <cstdint>
#include <map>
#include <vector>

#include "journal/checkpoints.h"
#include "journal/journal_format.h"
#include "journal/replay_front_end.h"

namespace dravenix::keep {

namespace {

// A character's index here is its six-bit value, so this order and the ranges in sextet must
// change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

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
        // One line can be followed by several checkpoints, so a list keeps them in the order
        // reached. The records are stored bare; withPromptsRebuilt adds the line breaks.
        prompts[line()].push_back(journal::formatRecord(journal::promptCheckpoint(game)));
    }
    std::map<int, std::vector<std::string>> prompts;
};

}  // namespace

std::string base64url(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    // Never cleared: used bits shift out at the top of the unsigned type, and the masks hide those
    // still above the wanted ones.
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
    // The 2 or 4 bits left over are filled up with zeros on the right, and no '=' follows. The
    // single byte "M" (0x4D) gives 19, then 01 widened to 16: "TQ".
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
    // Bits still in the buffer are the encoder's fill (four of them for "TQ") and are dropped.
    return bytes;
}

std::string linkText(const journal::Journal& journal) {
    std::string text;
    const std::string_view whole = journal.text();
    for (std::size_t at = 0; at < whole.size();) {
        const std::size_t end = whole.find('\n', at);
        // A last line without a line break runs to the end of the text. Otherwise the break
        // belongs to the line, so the kept lines join up unchanged.
        const std::size_t next = end == std::string_view::npos ? whole.size() : end + 1;
        const std::string_view line = whole.substr(at, next - at);
        if (!isPromptLine(line)) text += line;
        at = next;
    }
    return text;
}

std::optional<std::string> withPromptsRebuilt(const journal::Journal& stripped, const journal::PlayGame& playGame,
                                              journal::Problem& problem) {
    PromptRebuilder rebuilder(stripped);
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
    const std::string_view whole = stripped.text();
    int line = 0;
    for (std::size_t at = 0; at < whole.size();) {
        const std::size_t end = whole.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? whole.size() : end + 1;
        rebuilt += whole.substr(at, next - at);
        at = next;
        // The count goes up before the look-up, so the first line is 1, and the replay's line()
        // must number lines the same way for the keys to match.
        if (const auto prompts = rebuilder.prompts.find(++line); prompts != rebuilder.prompts.end())
            for (const std::string& prompt : prompts->second) rebuilt += prompt + "\n";
    }
    return rebuilt;
}

}  // namespace dravenix::keep
