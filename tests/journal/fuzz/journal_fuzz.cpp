// libFuzzer target for the journal reader: any bytes at all go through the
// whole-file check, and a file that passes is fed through a replay source to
// its end. Nothing may crash, hang or leak, and the reader's promises hold:
// a refused file names a line within it and says why; every line of an
// accepted file reads back as the very record its own text gives; a source
// answers in order, passes its own checkpoints, and stops cleanly at the end
// or at a wrong question.
//
// CI runs it for a fixed number of inputs (the journal.fuzz test). By hand:
//   build/tests/journal/fuzz/journal_fuzz -dict=tests/journal/fuzz/journal.dict \
//       -max_total_time=600 NEW_CORPUS_DIR tests/journal/fuzz/corpus

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "journal/journal.h"
#include "journal/journal_format.h"
#include "journal/replay_source.h"

namespace {

using namespace dravenix::journal;

void require(bool promise) {
    if (!promise) std::abort();
}

// The version the first line names, so that the fuzzer gets past it.
std::string versionNamed(std::string_view text) {
    const std::string_view first = text.substr(0, text.find('\n'));
    const std::size_t space = first.rfind(' ');
    if (space == std::string_view::npos) return "1.0.0";
    return std::string(first.substr(space + 1, kMaxVersionBytes));
}

// Asks the source for each input the journal holds, in order, then for one
// more (or, when `wrongAt` falls inside, for a wrong kind there), and
// holds it to each checkpoint it records.
void walk(const Journal& journal, std::uint64_t wrongAt) {
    ReplaySource source(journal);
    const std::string_view text = journal.text();
    std::uint64_t asked = 0;
    std::uint64_t now = 0;
    for (std::size_t start = journal.firstRecord(); start < text.size();) {
        const std::size_t length = text.find('\n', start) - start;
        std::string problem;
        const auto record = parseRecord(text.substr(start, length), problem);
        require(record.has_value());
        start += length + 1;
        if (record->kind == RecordKind::End) {
            // The game's own end is a checkpoint like the others.
            source.checkpoint(*record);
            break;
        }
        now += record->milliseconds;
        if (isCheckpoint(record->kind)) {
            try {
                if (asked++ == wrongAt) {
                    source.key();
                    std::abort();
                }
                source.checkpoint(*record);
            } catch (const ReplayMismatch&) {
                require(asked - 1 == wrongAt);
                return;
            }
            // Another state at the same checkpoint is caught there.
            continue;
        }
        for (std::uint64_t i = 0; i < record->count; ++i, ++asked) {
            try {
                if (asked == wrongAt) {
                    if (record->kind == RecordKind::Clock) {
                        source.seed();
                    } else {
                        source.clock();
                    }
                    std::abort();  // a wrong question must be refused
                }
                switch (record->kind) {
                    case RecordKind::Seed: require(source.seed() == record->seed); break;
                    case RecordKind::Key: require(source.key() == record->key); break;
                    case RecordKind::EmptyPolls: require(source.key().empty()); break;
                    case RecordKind::Clock: require(source.clock() == secondsFor(now)); break;
                    default: break;
                }
            } catch (const ReplayMismatch&) {
                require(asked == wrongAt);
                return;
            }
        }
    }
    if (journal.complete()) {
        source.end();
        try {
            source.key();
            std::abort();
        } catch (const ReplayError&) {
        }
    } else {
        try {
            source.key();
            std::abort();
        } catch (const ReplayRanOut&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Problem problem;
    const auto journal = Journal::check(text, versionNamed(text), problem);
    if (!journal) {
        require(!problem.message.empty());
        require(problem.line >= 0 && problem.line <= static_cast<int>(size) + 1);
        return 0;
    }
    // The text kept is the file's, up to its last whole line, once any
    // editor's re-saving is undone.
    if (!journal->resaved()) require(journal->text() == std::string_view(text).substr(0, journal->wholeBytes()));
    const std::string kept(journal->text());
    // Every record that reads from a line writes back to a line that reads
    // as the same record.
    std::uint64_t inputs = 0;
    for (std::size_t start = journal->firstRecord(); start < kept.size();) {
        const std::size_t length = kept.find('\n', start) - start;
        std::string why;
        const auto record = parseRecord(std::string_view(kept).substr(start, length), why);
        require(record.has_value());
        const auto again = parseRecord(formatRecord(*record), why);
        require(again.has_value() && *again == *record);
        if (!isCheckpoint(record->kind)) inputs += record->count;
        start += length + 1;
    }
    // Walking millions of polls one by one would only slow the fuzzer down.
    if (inputs <= 100'000) walk(*journal, size > 0 ? data[0] * 3u : 0);
    return 0;
}
