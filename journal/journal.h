#pragma once
// A recording read and checked whole before anything of it is replayed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravenix::journal {

// Why a recording cannot be replayed. Line 0 stands for the file as a whole.
struct Problem {
    int line = 0;
    std::string message;
};

// The one clear line for standard error: "dravenix: FILE:LINE: message".
std::string describeProblem(std::string_view fileName, const Problem& problem);

class Journal {
public:
    // Checks every line: the first names this format and `gameVersion`, each
    // other is a record within the limits, the times stay within their range,
    // and nothing follows the end record. A file re-saved by an editor (a
    // byte-order mark, Windows line ends, blank lines at the end) reads as
    // the same recording. A last line without its line break is taken as cut
    // off there: the journal ends with the line before. Returns nothing and fills `problem` at the
    // first fault.
    static std::optional<Journal> check(std::string text, std::string_view gameVersion, Problem& problem);

    // The whole text, first line included.
    std::string_view text() const { return text_; }
    // Where the records start: just after the first line.
    std::size_t firstRecord() const { return firstRecord_; }
    // True when the recording closes with the end record (the game ended in
    // it); false when it was cut off.
    bool complete() const { return complete_; }
    // The whole lines, first line included (a cut-off last line not counted).
    int lines() const { return lines_; }
    // The file's last line was cut off inside (it lacks its line break).
    bool cutInsideLine() const { return cutInsideLine_; }
    // The file was re-saved by an editor: a byte-order mark or Windows line
    // ends, read as if they were not there.
    bool resaved() const { return resaved_; }
    // The bytes of the file up to and with its last whole line: where a
    // continued recording goes on.
    std::size_t wholeBytes() const { return wholeBytes_; }
    // The time of its last record, in milliseconds.
    std::uint64_t lastMilliseconds() const { return lastMilliseconds_; }
    // What replaying it costs, in steps (see kMaxReplaySteps).
    std::uint64_t replaySteps() const { return replaySteps_; }

private:
    Journal() = default;
    std::string text_;
    std::size_t firstRecord_ = 0;
    std::size_t wholeBytes_ = 0;
    std::uint64_t lastMilliseconds_ = 0;
    std::uint64_t replaySteps_ = 0;
    bool complete_ = false;
    bool cutInsideLine_ = false;
    bool resaved_ = false;
    int lines_ = 0;
};

}  // namespace dravenix::journal
