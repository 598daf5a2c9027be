/*
 * Turns the bytes of a recording into a checked Journal, or into a problem with its line number.
 * The text is first freed of what an editor added, then walked once, line by line: the first line
 * goes to checkHeader, the others to parseRecord, while the time and the replay cost are added up
 * against their limits. The Journal is handed out only after the whole walk has passed, with its
 * text cut to the whole lines.
 */
#include "journal/journal.h"

#include "journal/journal_format.h"

namespace dravenix::journal {

namespace {

// Always returns nothing, so that a check can fill the problem and leave in one statement.
std::optional<Journal> fail(Problem& problem, int line, std::string message) {
    problem = Problem{line, std::move(message)};
    return std::nullopt;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text without an editor's byte-order mark and Windows line ends; true
// when there were any.
bool undoResaving(std::string& text) {
    bool changed = false;
    if (text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
        text.erase(0, kByteOrderMark.size());
        changed = true;
    }
    if (text.find("\r\n") == std::string::npos) return changed;
    std::string plain;
    plain.reserve(text.size());
    // Only a carriage return right before a line feed goes; a lone one stays in the line for the
    // record check to judge.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
    text = std::move(plain);
    return true;
}

}  // namespace

std::string describeProblem(std::string_view fileName, const Problem& problem) {
    std::string text = "dravenix: " + std::string(fileName) + ':';
    if (problem.line > 0) text += std::to_string(problem.line) + ':';
    return text + ' ' + problem.message;
}

std::optional<Journal> Journal::check(std::string text, std::string_view gameVersion, Problem& problem) {
    if (text.empty()) return fail(problem, 0, "the file is empty; not a recording");
    if (text.size() > kMaxFileBytes)
        return fail(problem, 0, "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB; not a recording");

    Journal journal;
    // Done before any offset is taken, so that firstRecord_ counts in the text the journal keeps.
    journal.resaved_ = undoResaving(text);
    // Blank lines at the end (an editor may add one) are nothing.
    if (const std::size_t last = text.find_last_not_of('\n'); last != std::string::npos && last + 2 < text.size())
        text.resize(last + 2);
    std::uint64_t steps = 0;
    std::uint64_t now = 0;
    bool ended = false;
    int records = 0;
    int line = 0;
    std::size_t start = 0;
    for (; start < text.size();) {
        // Looking no further than the longest line keeps a huge line cheap.
        const std::string_view window = std::string_view(text).substr(start, kMaxLineBytes + 1);
        const std::size_t length = window.find('\n');
        if (length == std::string_view::npos) {
            // Longer than any line the game writes, cut off or not.
            if (window.size() > kMaxLineBytes)
                return fail(problem, line + 1, "longer than " + std::to_string(kMaxLineBytes) + " bytes");
            // A last line without its line break was being written when the
            // game stopped: the recording ends before it.
            if (line > 0) {
                // Leaving before start moves on keeps it at the beginning of the unfinished line,
                // which the resize after the loop then drops.
                journal.cutInsideLine_ = true;
                break;
            }
            return fail(problem, line + 1, "cut off: the file ends inside this line");
        }
        ++line;
        const std::string_view content = window.substr(0, length);
        start += length + 1;

        if (line == 1) {
            if (std::string why = checkHeader(content, gameVersion); !why.empty()) return fail(problem, 1, why);
            // start is already past the first line's break here.
            journal.firstRecord_ = start;
            continue;
        }
        // Blank lines at the end were trimmed above, so they do not count as records after the
        // end.
        if (ended) return fail(problem, line, "a record after the end of the game");
        std::string why;
        const auto record = parseRecord(content, why);
        if (!record) return fail(problem, line, why);
        ++records;
        switch (record->kind) {
            case RecordKind::Seed:
            case RecordKind::Key:
            case RecordKind::EmptyPolls:
            case RecordKind::Clock:
                // Each record holds the time since the one before: 20, 0 and 35 ms bring now to
                // 55.
                now += record->milliseconds;
                if (now > kMaxMilliseconds)
                    return fail(problem, line, "the time goes past " + std::to_string(kMaxMilliseconds) + " ms");
                break;
            case RecordKind::End:
                ended = true;
                break;
            case RecordKind::Prompt:
            case RecordKind::RaceEnd:
                break;
        }
        // Added up and compared at every record, so that a costly recording is refused at the line
        // that passes the limit.
        steps += journal::replaySteps(*record);
        if (steps > kMaxReplaySteps) return fail(problem, line, "longer than any recording the game writes");
    }
    // A first line followed by a cut-off one passes with no records at all; a first line alone
    // does not.
    if (records == 0 && !journal.cutInsideLine_) return fail(problem, line + 1, "the recording ends before its first record");
    journal.wholeBytes_ = start;
    journal.lastMilliseconds_ = now;
    journal.replaySteps_ = steps;
    // Must come before the move, so that text_ ends with the last whole line's break.
    text.resize(start);
    journal.text_ = std::move(text);
    journal.complete_ = ended;
    journal.lines_ = line;
    return journal;
}

}  // namespace dravenix::journal
