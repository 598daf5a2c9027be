/*
 * Turns the program's arguments into one CommandLine, or into a usage error that carries its own
 * text. parseCommandLine lets getopt_long read the options one by one; takeOption stores each in
 * the CommandLine or, where it can only be judged beside others, in Asked. After the last option
 * combinationProblem checks what was given together, and only then is an action picked. The rest
 * serves the caller: the help and version texts, the choice between terminal and window with the
 * check that follows it, and output that reports its failures. The parser goes through getopt's
 * global variables, so two calls must not overlap.
 */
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
    // Starting at 256 keeps these apart from the letters 'h' and 'V', and lets unreadOption take
    // an optopt below 256 for a short option.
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
    kNoKeepOption,
    kResumeOption,
    kScoresOption,
    kWatchOption,
    kVerifyOption,
    kJsonOption,
    kDailyOption,
    kLinkOption,
    kFromLinkOption,
};

// The fastest replay asked for by number; 0 asks for no waiting at all.
constexpr double kFastestSpeed = 1000.0;
// The slowest: below it a replay would seem to stand still.
constexpr double kSlowestSpeed = 0.1;

// A leading "+" reads the arguments in order and stops at the first one that
// is not an option; a leading ":" reports a missing value apart from an
// unknown option. getopt prints nothing itself (opterr is 0).
constexpr const char* kShortOptions = "+:hV";

// With a null flag pointer getopt_long returns the fourth field, which takeOption switches on. A
// new option needs a constant, a row here and a case there. The row of zeros ends the table for
// getopt_long and must stay last.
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
    {"no-keep", no_argument, nullptr, kNoKeepOption},
    {"resume", no_argument, nullptr, kResumeOption},
    {"scores", no_argument, nullptr, kScoresOption},
    {"watch", required_argument, nullptr, kWatchOption},
    {"verify", no_argument, nullptr, kVerifyOption},
    {"json", no_argument, nullptr, kJsonOption},
    {"daily", no_argument, nullptr, kDailyOption},
    {"link", required_argument, nullptr, kLinkOption},
    {"from-link", required_argument, nullptr, kFromLinkOption},
    {nullptr, 0, nullptr, 0},
};

// Starts from a fresh CommandLine, so nothing read from the options before the error reaches the
// caller.
CommandLine usageError(const std::string& problem) {
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    line.error = "dravenix: " + problem + "; try 'dravenix --help'";
    return line;
}

// A long option as typed, without any "=value".
std::string longOptionName(const char* argument) {
    // "--seed=5" gives "--seed". Without an equals sign find returns npos and the whole word is
    // kept.
    const std::string_view text(argument);
    return std::string(text.substr(0, text.find('=')));
}

// The long options that `name` (perhaps shortened, with its "--") could be.
std::vector<std::string> longOptionsStartingWith(const std::string& name) {
    // An empty result means that no long option fits. The test for "--" also makes sure that
    // substr(2) below starts inside the name.
    std::vector<std::string> found;
    if (!name.starts_with("--")) return found;
    // The closing row of the table has a null name and must be passed over, as a string_view
    // cannot be made from it.
    for (const option& known : kLongOptions)
        if (known.name != nullptr && std::string_view(known.name).starts_with(std::string_view(name).substr(2)))
            found.push_back(std::string("--") + known.name);
    return found;
}

// "--a, --b or --c".
std::string alternatives(const std::vector<std::string>& names) {
    // The last name is joined by " or " and the ones between by a comma: three names give
    // "--record, --replay or --resume", two give "--lines or --link".
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

// What a long option typed as `name` (perhaps shortened) needs as its value.
std::string neededValue(const std::string& name) {
    // The test runs from the full name to the typed one, so "--se" counts as --seed. A prefix is
    // enough here: getopt reports an ambiguous one as such and not as a missing value.
    const bool number = std::string_view("--seed").starts_with(name) || std::string_view("--speed").starts_with(name);
    if (number) return "a number";
    if (std::string_view("--watch").starts_with(name)) return "a place in the hall of fame or 'last'";
    if (std::string_view("--from-link").starts_with(name)) return "a link";
    return "a file name";
}

std::optional<std::uint32_t> seedValue(std::string_view text) {
    std::uint32_t value = 0;
    // Digits alone are let through, so a sign, a blank or a hexadecimal prefix is refused. Leading
    // zeros are fine: "007" is 7.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too big for 32 bits shows up here as an error: 4294967295 passes and 4294967296
    // does not.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> speedValue(std::string_view text) {
    double value = 0.0;
    // Digits with at most one point are allowed, which shuts out signs, exponents, "inf" and
    // "nan". find and rfind agree when there is one point, and also when there is none, as both
    // are then npos.
    const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos &&
                       text.find('.') == text.rfind('.') && text != ".";
    if (!plain) return std::nullopt;
    const auto [end, error] = parseNumber(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value > kFastestSpeed) return std::nullopt;
    // Zero is let past the lower limit because it has a meaning of its own: "0" passes while
    // "0.05" is refused.
    if (value != 0.0 && value < kSlowestSpeed) return std::nullopt;
    return value;
}

}  // namespace

namespace {

// What the options say besides the CommandLine's own fields: the actions
// and front ends asked for, sorted out once every option is read.
struct Asked {
    bool help = false;
    bool version = false;
    // Both front ends are noted apart, so that giving both can be seen; forcedFrontEnd could hold
    // only the later one.
    bool terminal = false;
    bool window = false;
    // Notes that --speed was given at all, whatever its value, for the check that it comes with
    // --replay or --watch.
    bool speed = false;
    bool scores = false;
    bool verify = false;
};

std::optional<int> watchValue(std::string_view text) {
    // 0 stands for the last game played. It cannot clash with a typed place, because a number that
    // begins with 0 is refused below.
    if (text == "last") return 0;
    int value = 0;
    if (text.empty() || text[0] == '0' || text.find_first_not_of("0123456789") != std::string_view::npos) return {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Takes one option getopt read (with its value, if it has one); the usage
// error's problem, or empty.
std::string takeOption(int option, const char* value, const std::string& fullName, CommandLine& line, Asked& asked) {
    // value is getopt's optarg: it points to text for the options the table marks
    // required_argument, and those are the cases that read it. An option given twice keeps its
    // later value.
    switch (option) {
        case 'h': asked.help = true; return {};
        case 'V': asked.version = true; return {};
        case kTerminalOption: asked.terminal = true; return {};
        case kWindowOption: asked.window = true; return {};
        case kFontOption:
            // "--font=" reaches this point with an empty value. It has to be refused, because an
            // empty fontFile is how the rest of the code sees that no font was asked for.
            if (*value == '\0') return "option '--font' needs a file name";
            line.fontFile = value;
            return {};
        case kSeedOption:
            line.seed = seedValue(value);
            if (!line.seed) return "--seed needs a number from 0 to 4294967295, not '" + std::string(value) + "'";
            return {};
        case kRecordOption:
        case kReplayOption:
        case kContinueOption:
        case kLinkOption:
        case kFromLinkOption:
            // The file and link fields use the empty string for "not given", so an empty value
            // would make the option vanish without a word.
            if (*value == '\0')
                return "option '" + fullName + "' needs " + (option == kFromLinkOption ? "a link" : "a file name");
            (option == kRecordOption     ? line.recordFile
             : option == kReplayOption   ? line.replayFile
             : option == kContinueOption ? line.continueFile
             : option == kLinkOption     ? line.linkFile
                                         : line.link) = value;
            return {};
        case kForceOption: line.force = true; return {};
        case kCalmOption: line.calm = true; return {};
        case kFillOption: line.fill = true; return {};
        case kVgaShapeOption: line.vgaShape = true; return {};
        case kLinesOption: line.lines = true; return {};
        case kNoKeepOption: line.noKeep = true; return {};
        case kResumeOption: line.resume = true; return {};
        case kDailyOption: line.daily = true; return {};
        case kScoresOption: asked.scores = true; return {};
        case kVerifyOption: asked.verify = true; return {};
        case kJsonOption: line.json = true; return {};
        case kWatchOption:
            // watchValue's 0 for "last" is still a value in the optional, so only a refused text
            // leaves it empty and leads to the error.
            line.watchPlace = watchValue(value);
            if (!line.watchPlace) return "--watch needs a place in the hall of fame (1, 2, ...) or 'last', not '" +
                                         std::string(value) + "'";
            return {};
        case kSpeedOption: {
            const auto speed = speedValue(value);
            if (!speed) return "--speed needs 0 or a number from 0.1 to 1000, not '" + std::string(value) + "'";
            line.speed = *speed;
            asked.speed = true;
            return {};
        }
        // An option that has a row in the table but no case above ends here as a usage error.
        default: return "unknown option";
    }
}

// The usage error for what getopt could not read: a missing value, an
// unknown or ambiguous option, or a value given to an option without one.
std::string unreadOption(int option, const std::string& word) {
    if (option == ':') {
        // The word is the option itself, since its value is what is missing. The name is given as
        // typed, perhaps shortened, and neededValue copes with that.
        const std::string name = longOptionName(word.c_str());
        return "option '" + name + "' needs " + neededValue(name);
    }
    // An unknown short option leaves its letter in optopt; for a long option
    // optopt is 0 (unknown) or the option's own value (given a value it
    // takes none), and the word is the last one read.
    const bool shortOption = optopt > 0 && optopt < 256 && optopt != 'h' && optopt != 'V';
    if (shortOption) return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
    const std::string name = longOptionName(word.c_str());
    if (optopt == 0) {
        // getopt leaves optopt at 0 for an ambiguous name as well as an unknown one, so the table
        // is searched again to tell them apart. "--li" finds --lines and --link and is called
        // ambiguous; "--xyz" finds nothing and is unknown.
        const std::vector<std::string> candidates = longOptionsStartingWith(name);
        if (candidates.size() > 1) return "option '" + name + "' is ambiguous: " + alternatives(candidates);
        return "unknown option '" + name + "'";
    }
    // What is left is a known option with a value it does not take: "--calm=1" leaves kCalmOption
    // in optopt, and the name is cut at the equals sign.
    return "option '" + name + "' takes no value";
}

// "--a and --b cannot be used together" for the first option of `first`
// and of `others` that are both given.
std::string together(std::initializer_list<std::pair<const char*, bool>> first,
                     std::initializer_list<std::pair<const char*, bool>> others) {
    // The order of the lists decides which pair is named when several clash; one pair is reported
    // at a time. An empty result means no clash.
    for (const auto& [name, given] : first) {
        if (!given) continue;
        for (const auto& [other, otherGiven] : others)
            if (otherGiven) return std::string(name) + " and " + other + " cannot be used together";
    }
    return {};
}

// The options that do not go together, once all are read.
std::string combinationProblem(const CommandLine& line, const Asked& asked) {
    // A seed counts as given by having a value, not by being nonzero, so "--seed 0" takes part in
    // the checks below.
    const bool seed = line.seed.has_value();
    const bool record = !line.recordFile.empty();
    const bool replay = !line.replayFile.empty();
    const bool continued = !line.continueFile.empty();
    const bool watch = line.watchPlace.has_value();
    if (asked.terminal && asked.window) return "--terminal and --window cannot be used together";
    if (line.lines && asked.window) return "--lines and --window cannot be used together";
    // A replay takes its seed from the recording, and records nothing.
    if (replay && seed) return "--replay and --seed cannot be used together";
    if (replay && record) return "--replay and --record cannot be used together";
    // A continued game goes on with the recording's own seed, into that file.
    if (continued) {
        if (seed) return "--continue and --seed cannot be used together";
        if (replay) return "--continue and --replay cannot be used together";
        if (record) return "--continue and --record cannot be used together";
    }
    // The day's seed is the seed; a game kept goes on with its own.
    if (std::string problem = together({{"--daily", line.daily}},
                                       {{"--seed", seed}, {"--replay", replay}, {"--continue", continued},
                                        {"--resume", line.resume}, {"--watch", watch}, {"--verify", asked.verify}});
        !problem.empty())
        return problem;
    // --resume against --daily has been checked above, so it is not listed again here. Each pair
    // needs to stand in one list only.
    if (std::string problem = together({{"--resume", line.resume}},
                                       {{"--seed", seed}, {"--record", record}, {"--replay", replay},
                                        {"--continue", continued}, {"--watch", watch}});
        !problem.empty())
        return problem;
    if (std::string problem = together({{"--watch", watch}}, {{"--seed", seed}, {"--record", record},
                                                              {"--replay", replay}, {"--continue", continued}});
        !problem.empty())
        return problem;
    // The actions that print and play nothing go alone.
    const bool plays = seed || record || replay || continued || line.resume || watch || line.noKeep;
    // --daily is not among the options counted as playing above, since --scores may be combined
    // with it to show the day's best.
    const std::pair<const char*, bool> actions[] = {{"--scores", asked.scores},
                                                    {"--verify", asked.verify},
                                                    {"--link", !line.linkFile.empty()},
                                                    {"--from-link", !line.link.empty()}};
    for (std::size_t i = 0; i < std::size(actions); ++i) {
        if (!actions[i].second) continue;
        // Starting at i + 1 looks at each pair once and names it in the order of the table:
        // "--scores and --verify cannot be used together".
        for (std::size_t j = i + 1; j < std::size(actions); ++j)
            if (actions[j].second) return std::string(actions[i].first) + " and " + actions[j].first + " cannot be used together";
        if (plays) return std::string(actions[i].first) + " plays no game; it goes with no option of a game";
    }
    // The last checks are for options that mean nothing without another one. They come after the
    // clashes, so a clash is what gets reported when both kinds are present.
    if (line.force && !record) return "--force goes only with --record";
    if (asked.speed && !replay && !watch) return "--speed goes only with --replay or --watch";
    if (line.json && !asked.verify) return "--json goes only with --verify";
    if (asked.verify && line.verifyFiles.empty()) return "--verify needs the recordings to check";
    return {};
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    // getopt_long wants writable C strings and keeps its place in globals;
    // both are set up afresh for every call.
    std::vector<std::string> words{"dravenix"};
    // words[0] is the program name, which getopt skips as it would in main's argv. From here on an
    // index into words is also an index into argv.
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so words must not grow, shrink or move while
    // argv is in use.
    for (std::string& word : words) argv.push_back(word.data());
    // Ends the array as main's argv ends; argc below does not count it.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    optind = 0;  // 0, not 1: glibc then also forgets a half-read "-hV" group
    opterr = 0;

    Asked asked;
    CommandLine line;
    for (;;) {
        // Cleared before each call, because unreadOption reads 0 as an unknown or ambiguous long
        // option and a value left from an earlier round would mislead it.
        optopt = 0;
        // getopt_long sets the index for a long option only, so -1 still standing afterwards means
        // a short one.
        int longIndex = -1;
        const int option = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, &longIndex);
        if (option == -1) break;
        // argv[optind - 1] is the word read last. In the middle of a group of short letters optind
        // may not have moved on yet, but unreadOption then goes by optopt and not by the word.
        if (option == ':' || option == '?') return usageError(unreadOption(option, argv[optind - 1]));
        // The option by its full name, however it was typed: its value may
        // be the word read last, which must not stand in for it.
        const std::string fullName = longIndex >= 0 ? std::string("--") + kLongOptions[longIndex].name : "";
        if (std::string problem = takeOption(option, optarg, fullName, line, asked); !problem.empty())
            return usageError(problem);
    }
    // The words after the options are the files --verify checks.
    for (int i = optind; i < argc; ++i) {
        // Reading stops at the first word that is no option, so whatever follows it lands here,
        // dashes or not: in "--verify a --json" the last word is taken as a file name, and --json
        // has to come before the files.
        if (!asked.verify) return usageError("unexpected argument '" + words[static_cast<std::size_t>(i)] + "'");
        line.verifyFiles.push_back(words[static_cast<std::size_t>(i)]);
    }
    // The check comes before any action is picked, so a clash is reported even when --help is
    // given too.
    if (std::string problem = combinationProblem(line, asked); !problem.empty()) return usageError(problem);

    // At most one of these two is set, as combinationProblem has refused both together; with
    // neither, chooseFrontEnd decides.
    if (asked.terminal) line.forcedFrontEnd = FrontEndKind::Terminal;
    if (asked.window) line.forcedFrontEnd = FrontEndKind::Window;
    // --help wins over --version, and both win over the other actions. Those exclude one another
    // already, so their order does not matter. If none is asked for, the action keeps the value
    // CommandLine starts with.
    if (asked.help) {
        line.action = CommandLine::Action::ShowHelp;
    } else if (asked.version) {
        line.action = CommandLine::Action::ShowVersion;
    } else if (asked.scores) {
        line.action = CommandLine::Action::ShowScores;
    } else if (asked.verify) {
        line.action = CommandLine::Action::Verify;
    } else if (!line.linkFile.empty()) {
        line.action = CommandLine::Action::ShowLink;
    } else if (!line.link.empty()) {
        line.action = CommandLine::Action::FromLink;
    }
    return line;
}

std::string usageText(bool windowBuilt) {
    // The window's options are shown only when windowBuilt is true, but the parser reads them in
    // either case.
    const std::string frontEnds = windowBuilt ? "      --terminal   play in this terminal\n"
                                                "      --window     play in a window of the game's own\n"
                                                "      --font FILE  draw the window with this PSF (PC screen font) file\n"
                                                "      --fill       fill the window with the picture, not only by whole scales\n"
                                                "      --vga-shape  show the picture in the VGA monitor's 4:3 shape\n"
                                              : "      --terminal   play in this terminal (the only way this build plays)\n";
    // Without a window there is nothing to choose between, so this paragraph is left empty and
    // drops out of the text.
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
           "\n"
           "Every game kept (in $XDG_DATA_HOME/dravenix, else ~/.local/share/dravenix):\n"
           "      --no-keep        keep nothing of this game (also DRAVENIX_KEEP=0)\n"
           "      --resume         go on with the latest unfinished game kept\n"
           "      --scores         show the hall of fame: the ten best games, the last one\n"
           "      --watch N        replay the game at place N of the hall of fame ('last':\n"
           "                       the last game played); --speed as for --replay\n"
           "      --daily          play the day's seed, the same for every player (and\n"
           "                       show the ten best of today's seed with --scores)\n"
           "      --verify FILE    check that each FILE given (one or more) is a genuine\n"
           "                       recording, and say what it proves\n"
           "      --json           with --verify: one JSON object a line\n"
           "      --link FILE      print the part of a link after the page's address that\n"
           "                       holds the recorded game in FILE\n"
           "      --from-link LINK\n"
           "                       write the recording a link holds to standard output\n"
           "\n" +
           choice +
           "Exit status: 0 when the game ends, 1 when it cannot start (or a file checked\n"
           "is no genuine recording), 2 for a wrong argument. The keys, the track symbols\n"
           "and the terminal it needs are in dravenix(6).\n";
}

std::string versionText() { return std::string("dravenix ") + DRAVENIX_VERSION + "\n"; }

std::string printableMessage(std::string_view message) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes and 127 are written as \x and two hex digits: 27 gives "\x1B", since 27 >>
        // 4 is 1 and 27 & 15 is 11. A line break becomes "\x0A", so the message stays on one line.
        // Bytes from 128 up pass as they are, which keeps UTF-8 letters whole.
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
    // This cannot be part of the parsing, because the front end may depend on the surroundings; it
    // needs the result of chooseFrontEnd.
    if (chosen != FrontEndKind::Terminal) return {};
    // Only the text of the usage error is taken, so the caller gets the usual prefix and the hint
    // at --help. With several window options given, the first in this order is named.
    if (!line.fontFile.empty()) return usageError("--font is for the window, and the game would play in the terminal").error;
    if (line.fill) return usageError("--fill is for the window, and the game would play in the terminal").error;
    if (line.vgaShape) return usageError("--vga-shape is for the window, and the game would play in the terminal").error;
    return {};
}

bool writeStandardOutput(const std::string& text, std::string& problem) {
    // A reader that has gone away must not end the process by SIGPIPE: the
    // text is all there is left to do, and its failure is reported instead.
    std::signal(SIGPIPE, SIG_IGN);
    // write may take less than it is offered, so done counts what has gone out. If 4096 of 10000
    // bytes are taken, the next call offers the 5904 that follow. An empty text succeeds without a
    // call.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        // A signal that interrupts the call before anything is written is no failure; the same
        // piece is offered again.
        if (written < 0 && errno == EINTR) continue;
        // Zero counts as a failure too: done would not move and the loop could run forever. errno
        // says something only after a negative result, hence the fixed words for zero.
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
    // A front end asked for by name is returned unchecked, even a window where none is built, so
    // the caller has to deal with that case.
    if (forced) return *forced;
    // Both ends must be terminals: with the output sent to a file, a session with a display gets
    // the window, if one is built.
    if (surroundings.inputIsTerminal && surroundings.outputIsTerminal) return FrontEndKind::Terminal;
    if (surroundings.displayAvailable && surroundings.windowBuilt) return FrontEndKind::Window;
    // With no window to open either, the terminal is the answer even though input or output is not
    // one.
    return FrontEndKind::Terminal;
}

}  // namespace dravenix
