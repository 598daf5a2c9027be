/*
 * Reads the journal's text one record at a time and answers the game's requests from it. Each
 * request goes through take(), which uses up the current run before it parses the next line, and
 * throws when the text has run out or the record is of another kind. now_ adds up the recorded
 * milliseconds, while time_ is the moment of the input handed out last.
 */
#include "journal/replay_source.h"

namespace dravenix::journal {

ReplaySource::ReplaySource(const Journal& journal) : journal_(journal), next_(journal.firstRecord()) {}

bool ReplaySource::exhausted() const {
    const bool currentUsedUp = !haveCurrent_ || used_ == current_.count;
    return currentUsedUp && next_ >= journal_.text().size();
}

Record& ReplaySource::take(RecordKind wanted, const std::string& asked) {
    // An empty run answers a poll for a key.
    const auto fits = [wanted](RecordKind kind) {
        return kind == wanted || (wanted == RecordKind::Key && kind == RecordKind::EmptyPolls);
    };
    // A record with a count answers that many requests before the next line is read, so a clock
    // record with count 2 serves two reads.
    if (!haveCurrent_ || used_ == current_.count) {
        const std::string_view text = journal_.text();
        if (next_ >= text.size()) {
            throw ReplayRanOut(nextLine_ - 1, "the recording ends at line " + std::to_string(nextLine_ - 1) +
                                                  ", before the game does");
        }
        // Relies on each line ending in a line break; next_ later steps over it by adding one to
        // the length.
        const std::size_t length = text.find('\n', next_) - next_;
        std::string problem;
        auto record = parseRecord(text.substr(next_, length), problem);
        // A checked journal always parses; this keeps a wrong one harmless.
        if (!record) throw ReplayMismatch(nextLine_, problem);
        if (!fits(record->kind)) {
            throw ReplayMismatch(nextLine_, "the game " + asked + " where line " + std::to_string(nextLine_) +
                                                " holds " + recordName(record->kind));
        }
        current_ = std::move(*record);
        now_ += current_.milliseconds;
        haveCurrent_ = true;
        used_ = 0;
        line_ = nextLine_++;
        next_ += length + 1;
        // time_ still holds the previous input's moment here, which is where a run of empty polls
        // starts from.
        runStart_ = time_;
    } else if (!fits(current_.kind)) {
        throw ReplayMismatch(line_, "the game " + asked + " where line " + std::to_string(line_) + " holds " +
                                        recordName(current_.kind));
    }
    ++used_;
    return current_;
}

std::uint32_t ReplaySource::seed() {
    const Record& record = take(RecordKind::Seed, "seeded its random numbers");
    time_ = secondsFor(now_);
    return record.seed;
}

std::string ReplaySource::key() {
    const Record& record = take(RecordKind::Key, "read a key");
    const double stamp = secondsFor(now_);
    if (record.kind == RecordKind::Key) {
        time_ = stamp;
        return record.key;
    }
    // Only the last poll's time is recorded, so the polls are spread evenly up to it. A run of 4
    // lasting 2000 ms from 10 seconds gives 10.5, 11, 11.5 and 12.
    time_ = runStart_ + (stamp - runStart_) * static_cast<double>(used_) / static_cast<double>(record.count);
    return {};
}

double ReplaySource::clock() {
    take(RecordKind::Clock, "read the clock");
    time_ = secondsFor(now_);
    return time_;
}

void ReplaySource::checkpoint(const Record& reached) {
    const Record& recorded = take(reached.kind, std::string("reached ") + recordName(reached.kind));
    // Compares the whole record, count and milliseconds included, so the game's checkpoint must
    // match in those fields too.
    if (!(recorded == reached)) {
        throw ReplayMismatch(line_, "the game differs from the recording at line " + std::to_string(line_) + " (" +
                                        recordName(reached.kind) + ")");
    }
}

void ReplaySource::end() {
    const bool currentUsedUp = !haveCurrent_ || used_ == current_.count;
    // A run with polls or reads left over means the game stopped asking too early, even if no line
    // follows.
    if (!currentUsedUp) {
        throw ReplayMismatch(line_, "the game ended before line " + std::to_string(line_) + " was used up");
    }
    const std::string_view text = journal_.text();
    if (next_ >= text.size()) return;
    const std::size_t length = text.find('\n', next_) - next_;
    std::string problem;
    // Parsed only to name the record in the message; whatever text is left makes this throw.
    const auto record = parseRecord(text.substr(next_, length), problem);
    throw ReplayMismatch(nextLine_, "the game ended where line " + std::to_string(nextLine_) + " holds " +
                                        (record ? recordName(record->kind) : "a fault"));
}

}  // namespace dravenix::journal
