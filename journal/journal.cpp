#include "journal/journal.h"

#include "journal/journal_format.h"

namespace dravenix::journal {

namespace {

std::optional<Journal> fail(Problem& problem, int line, std::string message) {
    problem = Problem{line, std::move(message)};
    return std::nullopt;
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
    std::uint64_t inputs = 0;
    std::uint64_t lastStamp = 0;
    double lastClock = 0.0;
    bool ended = false;
    int records = 0;
    int line = 0;
    for (std::size_t start = 0; start < text.size();) {
        ++line;
        // Looking no further than the longest line keeps a huge line cheap.
        const std::string_view window = std::string_view(text).substr(start, kMaxLineBytes + 1);
        const std::size_t length = window.find('\n');
        if (length == std::string_view::npos) {
            if (window.size() > kMaxLineBytes)
                return fail(problem, line, "longer than " + std::to_string(kMaxLineBytes) + " bytes");
            return fail(problem, line, "cut off: the file ends inside this line");
        }
        const std::string_view content = window.substr(0, length);
        start += length + 1;

        if (line == 1) {
            if (std::string why = checkHeader(content, gameVersion); !why.empty()) return fail(problem, 1, why);
            journal.firstRecord_ = start;
            continue;
        }
        if (ended) return fail(problem, line, "a record after the end of the game");
        std::string why;
        const auto record = parseRecord(content, why);
        if (!record) return fail(problem, line, why);
        ++records;
        switch (record->kind) {
            case RecordKind::Seed:
            case RecordKind::Key:
            case RecordKind::EmptyPolls:
                if (record->stamp < lastStamp) {
                    return fail(problem, line,
                                "the time goes back (" + std::to_string(record->stamp) + " ms after " +
                                    std::to_string(lastStamp) + " ms)");
                }
                lastStamp = record->stamp;
                break;
            case RecordKind::Clock: {
                const double reading = readingOf(*record, lastClock);
                if (reading < lastClock) return fail(problem, line, "the clock goes back");
                if (reading > kMaxSeconds) return fail(problem, line, "the clock goes past 1e9 seconds");
                lastClock = reading;
                break;
            }
            case RecordKind::End:
                ended = true;
                break;
        }
        inputs += record->kind == RecordKind::End ? 0 : record->count;
        if (inputs > kMaxInputs)
            return fail(problem, line, "more than " + std::to_string(kMaxInputs) + " inputs; not a recording");
    }
    if (records == 0) return fail(problem, line + 1, "the recording ends before its first record");
    journal.text_ = std::move(text);
    journal.complete_ = ended;
    journal.lines_ = line;
    return journal;
}

}  // namespace dravenix::journal
