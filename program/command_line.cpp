#include "program/command_line.h"

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <string_view>

#include "program/parse_number.h"

namespace dravenix {

namespace {

// Values of the long options that have no short form, above every char.
enum : int {
    kTerminalOption = 256,
    kWindowOption,
    kFontOption,
    kSeedOption,
    kRecordOption,
    kForceOption,
    kReplayOption,
    kSpeedOption,
    kContinueOption,
    kCalmOption,
    kFillOption,
    kVgaShapeOption,
    kLinesOption,
};

// The fastest replay asked for by number; 0 asks for no waiting at all.
constexpr double kFastestSpeed = 1000.0;
// The slowest: below it a replay would seem to stand still.
constexpr double kSlowestSpeed = 0.1;

// A leading "+" reads the arguments in order and stops at the first one that
// is not an option; a leading ":" reports a missing value apart from an
// unknown option. getopt prints nothing itself (opterr is 0).
constexpr const char* kShortOptions = "+:hV";

constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"terminal", no_argument, nullptr, kTerminalOption},
    {"window", no_argument, nullptr, kWindowOption},
    {"font", required_argument, nullptr, kFontOption},
    {"seed", required_argument, nullptr, kSeedOption},
    {"record", required_argument, nullptr, kRecordOption},
    {"force", no_argument, nullptr, kForceOption},
    {"replay", required_argument, nullptr, kReplayOption},
    {"speed", required_argument, nullptr, kSpeedOption},
    {"continue", required_argument, nullptr, kContinueOption},
    {"calm", no_argument, nullptr, kCalmOption},
    {"fill", no_argument, nullptr, kFillOption},
    {"vga-shape", no_argument, nullptr, kVgaShapeOption},
    {"lines", no_argument, nullptr, kLinesOption},
    {nullptr, 0, nullptr, 0},
};

CommandLine usageError(const std::string& problem) {
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    line.error = "dravenix: " + problem + "; try 'dravenix --help'";
    return line;
}

// A long option as typed, without any "=value".
std::string longOptionName(const char* argument) {
    const std::string_view text(argument);
    return std::string(text.substr(0, text.find('=')));
}

// The long options that `name` (perhaps shortened, with its "--") could be.
std::vector<std::string> longOptionsStartingWith(const std::string& name) {
    std::vector<std::string> found;
    if (!name.starts_with("--")) return found;
    for (const option& known : kLongOptions)
        if (known.name != nullptr && std::string_view(known.name).starts_with(std::string_view(name).substr(2)))
            found.push_back(std::string("--") + known.name);
    return found;
}

// "--a, --b or --c".
std::string alternatives(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

// What a long option typed as `name` (perhaps shortened) needs as its value.
std::string neededValue(const std::string& name) {
    const bool number = std::string_view("--seed").starts_with(name) || std::string_view("--speed").starts_with(name);
    return number ? "a number" : "a file name";
}

std::optional<std::uint32_t> seedValue(std::string_view text) {
    std::uint32_t value = 0;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> speedValue(std::string_view text) {
    double value = 0.0;
    const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos &&
                       text.find('.') == text.rfind('.') && text != ".";
    if (!plain) return std::nullopt;
    const auto [end, error] = parseNumber(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value > kFastestSpeed) return std::nullopt;
    if (value != 0.0 && value < kSlowestSpeed) return std::nullopt;
    return value;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    // getopt_long wants writable C strings and keeps its place in globals;
    // both are set up afresh for every call.
    std::vector<std::string> words{"dravenix"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    optind = 0;  // 0, not 1: glibc then also forgets a half-read "-hV" group
    opterr = 0;

    bool help = false;
    bool version = false;
    bool terminal = false;
    bool window = false;
    bool speedGiven = false;
    CommandLine line;
    for (;;) {
        optopt = 0;
        int longIndex = -1;
        const int option = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, &longIndex);
        if (option == -1) break;
        // The option by its full name, however it was typed: its value may
        // be the word read last, which must not stand in for it.
        const std::string fullName = longIndex >= 0 ? std::string("--") + kLongOptions[longIndex].name : "";
        switch (option) {
            case 'h': help = true; break;
            case 'V': version = true; break;
            case kTerminalOption: terminal = true; break;
            case kWindowOption: window = true; break;
            case kFontOption:
                if (*optarg == '\0') return usageError("option '--font' needs a file name");
                line.fontFile = optarg;
                break;
            case kSeedOption:
                line.seed = seedValue(optarg);
                if (!line.seed)
                    return usageError("--seed needs a number from 0 to 4294967295, not '" + std::string(optarg) + "'");
                break;
            case kRecordOption:
            case kReplayOption:
            case kContinueOption:
                if (*optarg == '\0') return usageError("option '" + fullName + "' needs a file name");
                (option == kRecordOption   ? line.recordFile
                 : option == kReplayOption ? line.replayFile
                                           : line.continueFile) = optarg;
                break;
            case kForceOption: line.force = true; break;
            case kCalmOption: line.calm = true; break;
            case kFillOption: line.fill = true; break;
            case kVgaShapeOption: line.vgaShape = true; break;
            case kLinesOption: line.lines = true; break;
            case kSpeedOption: {
                const auto speed = speedValue(optarg);
                if (!speed)
                    return usageError("--speed needs 0 or a number from 0.1 to 1000, not '" + std::string(optarg) + "'");
                line.speed = *speed;
                speedGiven = true;
                break;
            }
            case ':': {
                const std::string name = longOptionName(argv[optind - 1]);
                return usageError("option '" + name + "' needs " + neededValue(name));
            }
            default: {
                // An unknown short option leaves its letter in optopt; for a
                // long option optopt is 0 (unknown) or the option's own value
                // (given a value it takes none), and the word is the last one read.
                const bool shortOption = optopt > 0 && optopt < 256 && optopt != 'h' && optopt != 'V';
                if (shortOption) return usageError(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
                const std::string name = longOptionName(argv[optind - 1]);
                if (optopt == 0) {
                    const std::vector<std::string> candidates = longOptionsStartingWith(name);
                    if (candidates.size() > 1)
                        return usageError("option '" + name + "' is ambiguous: " + alternatives(candidates));
                    return usageError("unknown option '" + name + "'");
                }
                return usageError("option '" + name + "' takes no value");
            }
        }
    }
    if (optind < argc) return usageError("unexpected argument '" + words[static_cast<std::size_t>(optind)] + "'");
    if (terminal && window) return usageError("--terminal and --window cannot be used together");
    if (line.lines && window) return usageError("--lines and --window cannot be used together");
    // A replay takes its seed from the recording, and records nothing.
    if (!line.replayFile.empty() && line.seed) return usageError("--replay and --seed cannot be used together");
    if (!line.replayFile.empty() && !line.recordFile.empty())
        return usageError("--replay and --record cannot be used together");
    // A continued game goes on with the recording's own seed, into that file.
    if (!line.continueFile.empty()) {
        if (line.seed) return usageError("--continue and --seed cannot be used together");
        if (!line.replayFile.empty()) return usageError("--continue and --replay cannot be used together");
        if (!line.recordFile.empty()) return usageError("--continue and --record cannot be used together");
    }
    if (line.force && line.recordFile.empty()) return usageError("--force goes only with --record");
    if (speedGiven && line.replayFile.empty()) return usageError("--speed goes only with --replay");

    if (terminal) line.forcedFrontEnd = FrontEndKind::Terminal;
    if (window) line.forcedFrontEnd = FrontEndKind::Window;
    if (help) {
        line.action = CommandLine::Action::ShowHelp;
    } else if (version) {
        line.action = CommandLine::Action::ShowVersion;
    }
    return line;
}

std::string usageText(bool windowBuilt) {
    const std::string frontEnds = windowBuilt ? "      --terminal   play in this terminal\n"
                                                "      --window     play in a window of the game's own\n"
                                                "      --font FILE  draw the window with this PSF (PC screen font) file\n"
                                                "      --fill       fill the window with the picture, not only by whole scales\n"
                                                "      --vga-shape  show the picture in the VGA monitor's 4:3 shape\n"
                                              : "      --terminal   play in this terminal (the only way this build plays)\n";
    const std::string choice = windowBuilt
                                   ? "With neither --terminal nor --window the game plays in the terminal when\n"
                                     "standard input and output are one, else in a window when a display is set.\n"
                                   : "";
    return "Usage: dravenix [OPTION]...\n"
           "A turn-based car-combat racing game for an 80x25 colour text terminal.\n"
           "\n"
           "  -h, --help       show this help and exit\n"
           "  -V, --version    show the version and exit\n" +
           frontEnds +
           "      --calm       blinking prompts change colour at most 3 times a second\n"
           "                   (also DRAVENIX_CALM=1 in the environment)\n"
           "      --lines      tell the game in plain lines, one after the other: for\n"
           "                   screen readers and braille displays, and any terminal\n"
           "                   (TERM=dumb too; also DRAVENIX_LINES=1). R says the last\n"
           "                   report again, D describes the whole screen or the view\n"
           "\n"
           "Seeds and replays:\n"
           "      --seed N         draw the random numbers from seed N (0 to 4294967295)\n"
           "                       instead of the clock\n"
           "      --record FILE    write the game to FILE as it goes, to replay it later\n"
           "      --force          let --record write over an existing FILE\n"
           "      --replay FILE    show a recorded game again: Space pauses and resumes,\n"
           "                       Escape ends it\n"
           "      --speed X        replay X times as fast (0.1 to 1000; 0: no waiting)\n"
           "      --continue FILE  go on with a recorded game that was cut off before its\n"
           "                       end, recording into FILE\n"
           "\n" +
           choice +
           "Exit status: 0 when the game ends, 1 when it cannot start, 2 for a wrong\n"
           "argument. The keys, the track symbols and the terminal it needs are in\n"
           "dravenix(6).\n";
}

std::string versionText() { return std::string("dravenix ") + DRAVENIX_VERSION + "\n"; }

std::string printableMessage(std::string_view message) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte != 127) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        }
    }
    return shown;
}

std::string frontEndMismatch(const CommandLine& line, FrontEndKind chosen) {
    if (chosen != FrontEndKind::Terminal) return {};
    if (!line.fontFile.empty()) return usageError("--font is for the window, and the game would play in the terminal").error;
    if (line.fill) return usageError("--fill is for the window, and the game would play in the terminal").error;
    if (line.vgaShape) return usageError("--vga-shape is for the window, and the game would play in the terminal").error;
    return {};
}

bool writeStandardOutput(const std::string& text, std::string& problem) {
    // A reader that has gone away must not end the process by SIGPIPE: the
    // text is all there is left to do, and its failure is reported instead.
    std::signal(SIGPIPE, SIG_IGN);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            problem = std::string("dravenix: cannot write to standard output: ") +
                      (written < 0 ? std::strerror(errno) : "nothing was written");
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

FrontEndKind chooseFrontEnd(std::optional<FrontEndKind> forced, const Surroundings& surroundings) {
    if (forced) return *forced;
    if (surroundings.inputIsTerminal && surroundings.outputIsTerminal) return FrontEndKind::Terminal;
    if (surroundings.displayAvailable && surroundings.windowBuilt) return FrontEndKind::Window;
    return FrontEndKind::Terminal;
}

}  // namespace dravenix
