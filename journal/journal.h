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
    // other is a record within the limits, stamps and clock readings never go
    // back, nothing follows the end record, and the last line ends in a line
    // break. Returns nothing and fills `problem` at the first fault.
    static std::optional<Journal> check(std::string text, std::string_view gameVersion, Problem& problem);

    // The whole text, first line included.
    std::string_view text() const { return text_; }
    // Where the records start: just after the first line.
    std::size_t firstRecord() const { return firstRecord_; }
    // True when the recording closes with the end record (the game ended in
    // it); false when it was cut off.
    bool complete() const { return complete_; }
    int lines() const { return lines_; }

private:
    Journal() = default;
    std::string text_;
    std::size_t firstRecord_ = 0;
    bool complete_ = false;
    int lines_ = 0;
};

}  // namespace dravenix::journal
