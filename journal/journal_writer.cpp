/*
 * Writes a recording as the game runs, from its inputs and checkpoints to lines in a file.
 * Repeated empty polls or equal clock readings are gathered in `held_`; writeHeld passes the run
 * to write, which adds a line to `pending_`, and flush sends that to the descriptor. Each method
 * that adds another record calls writeHeld first, or the lines would be out of order. Once
 * `failure_` is set, nothing more is written and the calls do nothing visible to the game.
 */
#include "journal/journal_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace dravenix::journal {

JournalWriter::JournalWriter(int fd, std::string_view gameVersion, WrittenFile* file)
    : fd_(fd), file_(file), placed_(file == nullptr) {
    // Only buffered: the header reaches the file with the first flush, normally together with the
    // seed.
    pending_ = headerLine(gameVersion) + '\n';
}

// Takes over the time and steps reached so far, so that the next time difference and the replay
// limit count from where the recording stopped. No header is added, as the file has one.
JournalWriter::JournalWriter(int fd, Continuing from, WrittenFile* file)
    : fd_(fd), file_(file), placed_(true), written_(from.wholeBytes), lastTime_(from.milliseconds),
      steps_(from.steps) {
    // A line cut off inside goes, so the next record starts a line of its own.
    if (::ftruncate(fd_, static_cast<off_t>(written_)) != 0 || ::lseek(fd_, 0, SEEK_END) < 0)
        failure_ = std::strerror(errno);
}

JournalWriter::~JournalWriter() {
    writeHeld();
    flush();
    ::close(fd_);
}

void JournalWriter::seed(std::uint32_t seed, double now) {
    writeHeld();
    Record record;
    record.kind = RecordKind::Seed;
    record.seed = seed;
    write(record, millisecondsFor(now));
    flush();
    if (placed_ || !failure_.empty()) return;
    // Comes after the flush, so the header and seed are written before the file takes its name.
    // `file_` cannot be null here, because `placed_` starts true without one.
    if (std::string why = file_->place(); !why.empty()) {
        fail(std::move(why));
        return;
    }
    placed_ = true;
}

void JournalWriter::finish() {
    writeHeld();
    flush();
    if (!failure_.empty() || !placed_ || file_ == nullptr) return;
    // Asked again because flush looks only before a write, and not at all when nothing is pending.
    if (std::string why = file_->lost(written_); !why.empty()) {
        lostToAnother_ = true;
        fail(std::move(why));
    }
}

void JournalWriter::fail(std::string why) {
    failure_ = std::move(why);
    pending_.clear();
}

void JournalWriter::key(std::string_view key, double now) {
    writeHeld();
    Record record;
    record.kind = RecordKind::Key;
    record.key = std::string(key.substr(0, kMaxKeyBytes));
    write(record, millisecondsFor(now));
    flush();
}

void JournalWriter::emptyPoll(double now) {
    if (holding_ && (held_.kind != RecordKind::EmptyPolls || held_.count == kMaxRepeat)) writeHeld();
    if (!holding_) {
        held_ = Record{};
        held_.kind = RecordKind::EmptyPolls;
        held_.count = 0;
        holding_ = true;
    }
    // The time moves with each poll, so the run carries its last one: polls at 0.1, 0.2 and 0.3
    // seconds after a record at 0 become "e 3 300".
    ++held_.count;
    heldAt_ = millisecondsFor(now);
}

void JournalWriter::clock(double seconds) {
    const std::uint64_t at = millisecondsFor(seconds);
    const bool sameRun = holding_ && held_.kind == RecordKind::Clock && heldAt_ == at;
    if (sameRun && held_.count < kMaxRepeat) {
        ++held_.count;
        return;
    }
    writeHeld();
    held_ = Record{};
    held_.kind = RecordKind::Clock;
    heldAt_ = at;
    holding_ = true;
}

void JournalWriter::checkpoint(const Record& record) {
    writeHeld();
    write(record, lastTime_);
    flush();
}

void JournalWriter::end(const Record& record) {
    checkpoint(record);
}

void JournalWriter::writeHeld() {
    if (!holding_) return;
    holding_ = false;
    write(held_, heldAt_);
}

void JournalWriter::write(Record record, std::uint64_t at) {
    if (!failure_.empty()) return;
    // Times never go back in a journal; a record that would is held at the last.
    if (at < lastTime_) at = lastTime_;
    // After a record at 1520, an input at 4200 is written as 2680, and one at 1500 as 0.
    if (!isCheckpoint(record.kind)) record.milliseconds = at - lastTime_;
    const std::string line = formatRecord(record) + '\n';
    const std::uint64_t steps = steps_ + replaySteps(record);
    // A record the reader would refuse is never written: the recording ends
    // whole before it, and the game goes on.
    if (at > kMaxMilliseconds || steps > kMaxReplaySteps || written_ + pending_.size() + line.size() > kMaxFileBytes) {
        // Records accepted earlier still go out; if that fails, its reason is kept instead of the
        // limit.
        flush();
        if (failure_.empty()) {
            failure_ = "it reached the longest a recording may be";
            reachedLimit_ = true;
        }
        return;
    }
    if (!isCheckpoint(record.kind)) lastTime_ = at;
    steps_ = steps;
    pending_ += line;
}

void JournalWriter::flush() {
    if (!failure_.empty() || pending_.empty()) return;
    // Looked at before writing: into a file another program cut short, a
    // write would leave a hole of zero bytes before it.
    if (placed_ && file_ != nullptr) {
        if (std::string why = file_->lost(written_); !why.empty()) {
            lostToAnother_ = true;
            fail(std::move(why));
            return;
        }
    }
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t count = ::write(fd_, pending_.data() + done, pending_.size() - done);
        // An interrupted write is tried again, and a partial one goes on from `done`. `written_`
        // moves only once the whole buffer is out, so on failure it marks the length to cut back
        // to.
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            failure_ = count < 0 ? std::strerror(errno) : "nothing could be written";
            // Back to the last whole record: what is there stays replayable.
            if (::ftruncate(fd_, static_cast<off_t>(written_)) != 0)
                failure_ += std::string(" (and cutting it back failed: ") + std::strerror(errno) + ")";
            pending_.clear();
            return;
        }
        done += static_cast<std::size_t>(count);
    }
    written_ += pending_.size();
    pending_.clear();
}

}  // namespace dravenix::journal
