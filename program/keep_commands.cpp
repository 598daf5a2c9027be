/*
 * Answers the commands that open no front end. The scores come from the data folder; the other
 * three commands work on files or a link named on the command line, and hand playUnseen to the
 * keep functions that accept or refuse a recording. Each command gathers its text in a
 * CommandOutput and prints nothing itself, so a refusal reaches the caller as text and a status of
 * 1.
 */
#include "program/keep_commands.h"

#include <sys/stat.h>

#include "journal/game_version.h"
#include "journal/journal_file.h"
#include "keep/daily_seed.h"
#include "keep/game_link.h"
#include "keep/hall_of_fame.h"
#include "keep/kept_folder.h"
#include "keep/verify_report.h"
#include "program/game_session.h"

namespace dravenix {

namespace {

// Fits runGame to the callback the keep functions take: the observer comes by reference, and
// runGame wants a pointer.
void playUnseen(FrontEnd& frontEnd, GameObserver& observer) { runGame(frontEnd, &observer); }

// False alike for an empty path, a missing one and a plain file, so callers need not check the
// name first.
bool isFolder(const std::string& path) {
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

CommandOutput showScores(const CommandLine& line, const KeepSurroundings& surroundings) {
    CommandOutput output;
    std::vector<keep::KeptGame> games;
    keep::KeptFolder folder(surroundings.folder, playUnseen);
    // Without a folder the list stays empty and the table is still made from it, so having no kept
    // games is no error.
    if (isFolder(surroundings.folder)) {
        keep::KeptFolder::Refreshed refreshed = folder.refresh(false, keep::dailySeedAt(surroundings.now));
        games = std::move(refreshed.games);
        for (const std::string& note : refreshed.notes) output.err += note + "\n";
    }
    const std::optional<std::uint32_t> daily =
        line.daily ? std::optional(keep::dailySeedAt(surroundings.now)) : std::nullopt;
    output.out = keep::scoresTable(games, daily, {surroundings.colour, surroundings.localTime});
    if (const int damaged = isFolder(surroundings.folder) ? folder.damagedCount() : 0; damaged > 0) {
        output.out += std::to_string(damaged) + (damaged == 1 ? " damaged recording is" : " damaged recordings are") +
                      " set aside in " + surroundings.folder + "/damaged/\n";
    }
    return output;
}

// A refused file sets the status to 1 and the loop goes on: with a bad second file out of three,
// all three are reported and the status stays 1.
CommandOutput verifyRecordings(const CommandLine& line) {
    CommandOutput output;
    for (const std::string& file : line.verifyFiles) {
        journal::Problem problem;
        const auto summary = keep::summariseFile(file, playUnseen, problem);
        // A file name's control bytes are shown, never sent to the terminal.
        if (summary) {
            output.out += line.json ? keep::verifiedJson(file, *summary)
                                    : printableMessage(keep::verifiedLine(file, *summary));
        } else {
            output.out += line.json ? keep::refusedJson(file, problem) : printableMessage(keep::refusedLine(file, problem));
            output.status = 1;
        }
        output.out += "\n";
    }
    return output;
}

CommandOutput showLink(const CommandLine& line) {
    CommandOutput output;
    journal::Problem problem;
    const auto journal = journal::readJournalFile(line.linkFile, journal::gameVersion(), problem);
    // Only a genuine recording is sent: its link must replay.
    if (journal && !keep::summarise(*journal, playUnseen, problem)) {
        output.err = journal::describeProblem(line.linkFile, problem) + "\n";
        output.status = 1;
        return output;
    }
    if (!journal) {
        output.err = journal::describeProblem(line.linkFile, problem) + "\n";
        output.status = 1;
        return output;
    }
    output.out = keep::linkFragment(*journal) + "\n";
    return output;
}

CommandOutput recordingOfLink(const CommandLine& line) {
    CommandOutput output;
    journal::Problem problem;
    auto text = keep::recordingFromLink(line.link, playUnseen, problem);
    if (text) {
        // The rebuilt recording is checked whole, as any file would be.
        const auto journal = journal::Journal::check(*text, journal::gameVersion(), problem);
        // Clearing the text sends a refused recording out by the same exit as a link that could
        // not be decoded.
        if (!journal || !keep::summarise(*journal, playUnseen, problem)) text.reset();
    }
    if (!text) {
        output.err = journal::describeProblem("the link", problem) + "\n";
        output.status = 1;
        return output;
    }
    // No newline is added, unlike in showLink: the output is the recording's text and nothing
    // else.
    output.out = std::move(*text);
    return output;
}

}  // namespace dravenix
