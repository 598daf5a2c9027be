#pragma once
// The program's arguments, and the choice of front end they lead to. Both are
// plain functions, so they are tested without a terminal or a display.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravenix {

enum class FrontEndKind { Terminal, Window };

struct CommandLine {
    enum class Action { Play, ShowHelp, ShowVersion, UsageError, ShowScores, Verify, ShowLink, FromLink };
    Action action = Action::Play;
    // Set by --terminal or --window; empty lets chooseFrontEnd decide.
    std::optional<FrontEndKind> forcedFrontEnd;
    // The window's PSF font (--font FILE); empty for the built-in one.
    std::string fontFile;
    // --calm: blinking prompts change colour at most 3 times a second.
    // --fill: the window's picture fills it, not only by whole scales.
    // --vga-shape: the picture has the VGA monitor's 4:3 shape.
    bool calm = false;
    // --lines: the game told as plain lines, for screen readers.
    bool lines = false;
    bool fill = false;
    bool vgaShape = false;
    // For UsageError: the one line for standard error, without a line break.
    std::string error;

    // Seeds and replays. --seed N: the random draws come from N instead of
    // the clock. --record FILE: the game is written to FILE as it goes (over
    // an existing file only with --force). --replay FILE: a recorded game is
    // shown again, --speed X times as fast (0: as fast as it can).
    // --continue FILE: a recorded game cut off before its end goes on, and
    // is recorded into FILE.
    std::optional<std::uint32_t> seed;
    std::string recordFile;
    bool force = false;
    std::string replayFile;
    double speed = 1.0;
    std::string continueFile;

    // Every game kept. --no-keep: this game is not. --resume: the latest
    // unfinished kept game goes on. --watch N: the game at place N of the
    // hall of fame is replayed (0 for --watch last). --daily: the day's
    // seed; with --scores, the hall of fame of that seed.
    bool noKeep = false;
    bool resume = false;
    std::optional<int> watchPlace;
    bool daily = false;

    // ShowScores: --scores. Verify: --verify FILE..., each file rehearsed,
    // with --json one JSON object a line. ShowLink: --link FILE. FromLink:
    // --from-link LINK, the recording a link holds, to standard output.
    std::vector<std::string> verifyFiles;
    bool json = false;
    std::string linkFile;
    std::string link;
};

// Reads the arguments that follow the program name, left to right. Any wrong
// argument makes the whole line a UsageError, even beside --help; otherwise
// --help wins over --version, and both over playing.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text --help prints, ending in a line break. A build without the window
// lists neither --window nor --font.
std::string usageText(bool windowBuilt);
// "dravenix <version>" and a line break, for --version.
std::string versionText();

// A message for standard error as it may be shown: its control bytes (below
// 32, and 127) written as \xHH, so that an argument or a file name typed
// into it cannot drive the terminal.
std::string printableMessage(std::string_view message);

// Writes --help's or --version's text on standard output (a closed pipe
// included, which would otherwise end the process by SIGPIPE). False, with
// one line for standard error in `problem`, when it could not all be written.
bool writeStandardOutput(const std::string& text, std::string& problem);

// What chooseFrontEnd looks at besides the arguments.
struct Surroundings {
    bool inputIsTerminal = false;
    bool outputIsTerminal = false;
    // DISPLAY or WAYLAND_DISPLAY is set.
    bool displayAvailable = false;
    // This build has the window front end.
    bool windowBuilt = false;
};

// A forced front end always wins. Otherwise the terminal when standard input
// and output both are terminals; else the window when there is a display to
// open it on and the build has it; else the terminal, which then says on one
// line why it cannot start.
FrontEndKind chooseFrontEnd(std::optional<FrontEndKind> forced, const Surroundings& surroundings);

// The usage error for arguments that do not go with the front end chosen (a
// font for a game in the terminal, which has none to change), as the line
// for standard error; empty when they go together. An error rather than a
// notice: the terminal game takes the screen at once, so a notice would go
// unread and the mistake unseen.
std::string frontEndMismatch(const CommandLine& line, FrontEndKind chosen);

}  // namespace dravenix
