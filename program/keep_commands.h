#pragma once
// The commands that play no game: --scores, --verify, --link, --from-link.
// Each fills the text for standard output and for standard error and
// returns the exit status, so that tests need no process.

#include <ctime>
#include <string>

#include "program/command_line.h"

namespace dravenix {

struct CommandOutput {
    std::string out;
    std::string err;
    int status = 0;
};

// Where the kept games are and what the day is.
struct KeepSurroundings {
    // The data folder (may not exist); empty when there is none to find.
    std::string folder;
    std::time_t now = 0;
    // Standard output is a terminal that has colour.
    bool colour = false;
    // The local time shown in the table (null: the process's own).
    std::tm (*localTime)(std::time_t) = nullptr;
};

CommandOutput showScores(const CommandLine& line, const KeepSurroundings& surroundings);
CommandOutput verifyRecordings(const CommandLine& line);
CommandOutput showLink(const CommandLine& line);
CommandOutput recordingOfLink(const CommandLine& line);

}  // namespace dravenix
