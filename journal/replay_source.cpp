#include "journal/replay_source.h"

namespace dravenix::journal {

namespace {

const char* recordName(RecordKind kind) {
    switch (kind) {
        case RecordKind::Seed: return "a seed";
        case RecordKind::Key: return "a key";
        case RecordKind::EmptyPolls: return "empty polls";
        case RecordKind::Clock: return "a clock reading";
        case RecordKind::End: return "the end of the game";
    }
    return "";
}

}  // namespace

ReplaySource::ReplaySource(const Journal& journal) : journal_(journal), next_(journal.firstRecord()) {}

Record& ReplaySource::take(RecordKind wanted, const char* asked) {
    // An empty run answers a poll for a key.
    const auto fits = [wanted](RecordKind kind) {
        return kind == wanted || (wanted == RecordKind::Key && kind == RecordKind::EmptyPolls);
    };
    if (!haveCurrent_ || used_ == current_.count) {
        const std::string_view text = journal_.text();
        if (next_ >= text.size()) {
            throw ReplayRanOut(nextLine_ - 1, "the recording ends at line " + std::to_string(nextLine_ - 1) +
                                                  ", before the game does");
        }
        const std::size_t length = text.find('\n', next_) - next_;
        std::string problem;
        auto record = parseRecord(text.substr(next_, length), problem);
        // A checked journal always parses; this keeps a wrong one harmless.
        if (!record) throw ReplayMismatch(nextLine_, problem);
        if (!fits(record->kind)) {
            throw ReplayMismatch(nextLine_, std::string("the game ") + asked + " where line " +
                                                std::to_string(nextLine_) + " holds " + recordName(record->kind));
        }
        current_ = std::move(*record);
        if (current_.kind == RecordKind::Clock) reading_ = readingOf(current_, reading_);
        haveCurrent_ = true;
        used_ = 0;
        line_ = nextLine_++;
        next_ += length + 1;
        runStart_ = time_;
    } else if (!fits(current_.kind)) {
        throw ReplayMismatch(line_, std::string("the game ") + asked + " where line " + std::to_string(line_) +
                                        " holds " + recordName(current_.kind));
    }
    ++used_;
    return current_;
}

std::uint32_t ReplaySource::seed() {
    const Record& record = take(RecordKind::Seed, "seeded its random numbers");
    time_ = static_cast<double>(record.stamp) / 1000.0;
    return record.seed;
}

std::string ReplaySource::key() {
    const Record& record = take(RecordKind::Key, "read a key");
    const double stamp = static_cast<double>(record.stamp) / 1000.0;
    if (record.kind == RecordKind::Key) {
        time_ = stamp;
        return record.key;
    }
    time_ = runStart_ + (stamp - runStart_) * static_cast<double>(used_) / static_cast<double>(record.count);
    return {};
}

double ReplaySource::clock() {
    take(RecordKind::Clock, "read the clock");
    time_ = reading_;
    return reading_;
}

void ReplaySource::end() {
    const bool currentUsedUp = !haveCurrent_ || used_ == current_.count;
    if (!currentUsedUp) {
        throw ReplayMismatch(line_, "the game ended before line " + std::to_string(line_) + " was used up");
    }
    const std::string_view text = journal_.text();
    if (next_ >= text.size()) return;
    const std::size_t length = text.find('\n', next_) - next_;
    std::string problem;
    const auto record = parseRecord(text.substr(next_, length), problem);
    if (!record || record->kind != RecordKind::End) {
        throw ReplayMismatch(nextLine_, "the game ended where line " + std::to_string(nextLine_) + " holds " +
                                            (record ? recordName(record->kind) : "a fault"));
    }
}

}  // namespace dravenix::journal
