#include "journal/journal_writer.h"

#include <cerrno>
#include <cstring>

namespace dravenix::journal {

JournalWriter::JournalWriter(std::FILE* file, std::string_view gameVersion) : file_(file) {
    const std::string line = headerLine(gameVersion) + '\n';
    if (std::fputs(line.c_str(), file_.get()) < 0) failure_ = std::strerror(errno);
}

JournalWriter::~JournalWriter() { writeHeld(); }

void JournalWriter::seed(std::uint32_t seed, double now) {
    writeHeld();
    Record record;
    record.kind = RecordKind::Seed;
    record.seed = seed;
    record.stamp = stampFor(now);
    write(record);
    flush();
}

void JournalWriter::key(std::string_view key, double now) {
    writeHeld();
    Record record;
    record.kind = RecordKind::Key;
    record.key = std::string(key.substr(0, kMaxKeyBytes));
    record.stamp = stampFor(now);
    write(record);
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
    ++held_.count;
    held_.stamp = stampFor(now);
}

void JournalWriter::clock(double seconds) {
    const bool sameRun = holding_ && held_.kind == RecordKind::Clock && held_.seconds == seconds;
    if (sameRun && held_.count < kMaxRepeat) {
        ++held_.count;
        return;
    }
    writeHeld();
    held_ = Record{};
    held_.kind = RecordKind::Clock;
    held_.seconds = seconds;
    holding_ = true;
}

void JournalWriter::end() {
    writeHeld();
    write(Record{});
    flush();
}

void JournalWriter::writeHeld() {
    if (!holding_) return;
    holding_ = false;
    if (held_.kind == RecordKind::Clock) {
        write(clockRecord(lastReading_, held_.seconds, held_.count));
        lastReading_ = held_.seconds;
    } else {
        write(held_);
    }
}

void JournalWriter::write(const Record& record) {
    if (!failure_.empty()) return;
    const std::string line = formatRecord(record) + '\n';
    if (std::fputs(line.c_str(), file_.get()) < 0) failure_ = std::strerror(errno);
}

void JournalWriter::flush() {
    if (failure_.empty() && std::fflush(file_.get()) != 0) failure_ = std::strerror(errno);
}

}  // namespace dravenix::journal
