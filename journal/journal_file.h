#pragma once
// The files behind recordings: reading one whole and checked, and creating
// one without ever writing over a file unless told to.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "journal/journal.h"

namespace dravenix::journal {

// Reads and checks the file. Only a regular file of at most kMaxFileBytes is
// read (a device or a pipe is refused, so nothing can make this wait).
std::optional<Journal> readJournalFile(const std::string& path, std::string_view gameVersion, Problem& problem);

// Creates the file for writing, with the permissions of a normal user file.
// An existing file is refused unless `force`, which empties it instead.
// Returns null and fills `problem` on failure.
std::FILE* createRecordingFile(const std::string& path, bool force, Problem& problem);

}  // namespace dravenix::journal
