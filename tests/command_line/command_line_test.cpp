// The argument table and the choice of front end, without a terminal.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "program/command_line.h"

namespace dravenix {
namespace {

using Action = CommandLine::Action;

// One case of ArgumentTable. The forced and fontFile columns are compared when the action isn't
// UsageError, so in an error row their nullopt and "" are fillers and promise nothing about the
// parsed line.
struct ParseRow {
    std::vector<std::string> arguments;
    Action action;
    // Empty when the words name neither front end. That differs from a forced Terminal: an empty
    // value leaves the choice to chooseFrontEnd, which looks at the surroundings.
    std::optional<FrontEndKind> forced;
    std::string fontFile;
    // For a UsageError, the whole line it prints.
    std::string error;
};

// Puts brackets round each word so a failure shows where words begin and end, and shows empty
// ones: {"--font", ""} becomes "[--font][]", while no arguments at all give an empty text.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += "[" + word + "]";
    return text;
}

// Compares the action and the error line for every row, and the chosen front end and font file
// where the words are accepted.
TEST(CommandLine, ArgumentTable) {
    // A std::string, not a bare literal, so that the rows can append it with +; two string
    // literals can't be added.
    const std::string tryHelp = "; try 'dravenix --help'";
    // The arguments leave out the program's name, so the empty row is a plain start. Long options
    // may be shortened while one option fits: '--vers' is version, but '--ver' would fit --verify
    // too. A new option can therefore make a short form in these rows ambiguous and change the
    // list of names in a message. Help beats version in either order, as '-V --help' and '-Vh'
    // show. After '--' a word such as '-h' is a plain argument, and is refused as one.
    const std::vector<ParseRow> rows{
        {{}, Action::Play, std::nullopt, "", ""},
        {{"--help"}, Action::ShowHelp, std::nullopt, "", ""},
        {{"-h"}, Action::ShowHelp, std::nullopt, "", ""},
        {{"--version"}, Action::ShowVersion, std::nullopt, "", ""},
        {{"-V"}, Action::ShowVersion, std::nullopt, "", ""},
        {{"--vers"}, Action::ShowVersion, std::nullopt, "", ""},
        {{"-V", "--help"}, Action::ShowHelp, std::nullopt, "", ""},
        {{"-Vh"}, Action::ShowHelp, std::nullopt, "", ""},
        {{"--terminal"}, Action::Play, FrontEndKind::Terminal, "", ""},
        {{"--window"}, Action::Play, FrontEndKind::Window, "", ""},
        {{"--window", "--font", "cp437.psf"}, Action::Play, FrontEndKind::Window, "cp437.psf", ""},
        {{"--font=/usr/share/a b.psfu.gz"}, Action::Play, std::nullopt, "/usr/share/a b.psfu.gz", ""},
        {{"--font", "one.psf", "--font", "two.psf"}, Action::Play, std::nullopt, "two.psf", ""},
        // The font's file name may look like an option.
        {{"--font", "--help"}, Action::Play, std::nullopt, "--help", ""},
        {{"--terminal", "--window"}, Action::UsageError, std::nullopt, "",
         "dravenix: --terminal and --window cannot be used together" + tryHelp},
        {{"--bogus"}, Action::UsageError, std::nullopt, "", "dravenix: unknown option '--bogus'" + tryHelp},
        {{"--bogus=3"}, Action::UsageError, std::nullopt, "", "dravenix: unknown option '--bogus'" + tryHelp},
        {{"-x"}, Action::UsageError, std::nullopt, "", "dravenix: unknown option '-x'" + tryHelp},
        {{"-hx"}, Action::UsageError, std::nullopt, "", "dravenix: unknown option '-x'" + tryHelp},
        {{"-xh"}, Action::UsageError, std::nullopt, "", "dravenix: unknown option '-x'" + tryHelp},
        {{"--help=yes"}, Action::UsageError, std::nullopt, "", "dravenix: option '--help' takes no value" + tryHelp},
        {{"--window=big"}, Action::UsageError, std::nullopt, "", "dravenix: option '--window' takes no value" + tryHelp},
        {{"--font"}, Action::UsageError, std::nullopt, "", "dravenix: option '--font' needs a file name" + tryHelp},
        {{"--font", ""}, Action::UsageError, std::nullopt, "", "dravenix: option '--font' needs a file name" + tryHelp},
        {{"--fon="}, Action::UsageError, std::nullopt, "", "dravenix: option '--font' needs a file name" + tryHelp},
        // A shortening that fits several options names them all.
        {{"--re", "g.rec"}, Action::UsageError, std::nullopt, "",
         "dravenix: option '--re' is ambiguous: --record, --replay or --resume" + tryHelp},
        {{"--s=2"}, Action::UsageError, std::nullopt, "", "dravenix: option '--s' is ambiguous: --seed, --speed or --scores" + tryHelp},
        {{"--f"}, Action::UsageError, std::nullopt, "", "dravenix: option '--f' is ambiguous: --font, --force, --fill or --from-link" + tryHelp},
        {{"--"}, Action::Play, std::nullopt, "", ""},
        {{"--ter"}, Action::Play, FrontEndKind::Terminal, "", ""},
        {{"track3"}, Action::UsageError, std::nullopt, "", "dravenix: unexpected argument 'track3'" + tryHelp},
        {{"-"}, Action::UsageError, std::nullopt, "", "dravenix: unexpected argument '-'" + tryHelp},
        {{"--", "-h"}, Action::UsageError, std::nullopt, "", "dravenix: unexpected argument '-h'" + tryHelp},
        // A wrong argument wins over --help, wherever it stands.
        {{"--help", "--bogus"}, Action::UsageError, std::nullopt, "", "dravenix: unknown option '--bogus'" + tryHelp},
        {{"--help", "extra"}, Action::UsageError, std::nullopt, "", "dravenix: unexpected argument 'extra'" + tryHelp},
        // Read in order: the first wrong one is named.
        {{"first", "--bogus"}, Action::UsageError, std::nullopt, "", "dravenix: unexpected argument 'first'" + tryHelp},
        {{"-q", "--bogus"}, Action::UsageError, std::nullopt, "", "dravenix: unknown option '-q'" + tryHelp},
    };
    for (const ParseRow& row : rows) {
        // Adds the row's words to any failure reported before this pass of the loop ends.
        SCOPED_TRACE(joined(row.arguments));
        const CommandLine line = parseCommandLine(row.arguments);
        // The checks are EXPECT, not ASSERT, so a failing row doesn't hide the rows after it.
        EXPECT_EQ(line.action, row.action);
        // Compared for accepted rows as well, whose error column is empty: a successful parse must
        // leave no message behind.
        EXPECT_EQ(line.error, row.error);
        // After a usage error this table leaves open what the remaining fields hold, so they are
        // compared for accepted rows alone.
        if (row.action != Action::UsageError) {
            EXPECT_EQ(line.forcedFrontEnd, row.forced);
            EXPECT_EQ(line.fontFile, row.fontFile);
        }
    }
}

// Covers the options that carry a number or a recording's name, and which of them may stand
// together. There is no action column: an empty error means Play, any other means UsageError.
TEST(CommandLine, SeedAndReplayTable) {
    struct Row {
        std::vector<std::string> arguments;
        // Optional so that seed 0 stays apart from no seed: {"--seed", "0"} must give 0 and an
        // empty command line nullopt.
        std::optional<std::uint32_t> seed;
        std::string recordFile;
        bool force;
        std::string replayFile;
        // 1.0 is what a line without --speed must hold. An explicit 0 is a legal value of its own
        // and must not be taken for a missing one.
        double speed;
        // For a UsageError, the whole line it prints; empty for Play.
        std::string error;
    };
    const std::string tryHelp = "; try 'dravenix --help'";
    // The numbers sit on both sides of each limit. Seed 4294967295 is the largest 32-bit value and
    // passes; 4294967296 must be refused, not wrapped to 0. Speeds 0.1 and 1000 pass while 0.09
    // and 1001 fail, and 0 passes although it lies below 0.1. '1e3' is refused even though it
    // equals 1000, so the way a number is written counts too. When a seed is repeated the last one
    // holds: 17 then 3 gives 3. In error rows the columns between arguments and error are fillers.
    const std::vector<Row> rows{
        {{}, std::nullopt, "", false, "", 1.0, ""},
        {{"--seed", "0"}, 0u, "", false, "", 1.0, ""},
        {{"--seed=4294967295"}, 4294967295u, "", false, "", 1.0, ""},
        {{"--seed", "17", "--seed", "3"}, 3u, "", false, "", 1.0, ""},
        {{"--record", "game.rec"}, std::nullopt, "game.rec", false, "", 1.0, ""},
        {{"--seed", "12", "--record", "a b.rec", "--force"}, 12u, "a b.rec", true, "", 1.0, ""},
        // A file name may look like an option.
        {{"--record", "--force"}, std::nullopt, "--force", false, "", 1.0, ""},
        {{"--replay", "game.rec"}, std::nullopt, "", false, "game.rec", 1.0, ""},
        {{"--replay", "g.rec", "--speed", "2.5"}, std::nullopt, "", false, "g.rec", 2.5, ""},
        {{"--speed=0", "--replay=g.rec"}, std::nullopt, "", false, "g.rec", 0.0, ""},
        {{"--replay", "g.rec", "--speed", "1000"}, std::nullopt, "", false, "g.rec", 1000.0, ""},
        {{"--replay", "g.rec", "--speed", ".5"}, std::nullopt, "", false, "g.rec", 0.5, ""},
        {{"--replay", "g.rec", "--speed", "0.1"}, std::nullopt, "", false, "g.rec", 0.1, ""},
        {{"--seed", "4294967296"}, {}, "", false, "", 1.0,
         "dravenix: --seed needs a number from 0 to 4294967295, not '4294967296'" + tryHelp},
        {{"--seed", "-1"}, {}, "", false, "", 1.0, "dravenix: --seed needs a number from 0 to 4294967295, not '-1'" + tryHelp},
        {{"--seed", "0x10"}, {}, "", false, "", 1.0,
         "dravenix: --seed needs a number from 0 to 4294967295, not '0x10'" + tryHelp},
        {{"--seed="}, {}, "", false, "", 1.0, "dravenix: --seed needs a number from 0 to 4294967295, not ''" + tryHelp},
        {{"--seed"}, {}, "", false, "", 1.0, "dravenix: option '--seed' needs a number" + tryHelp},
        {{"--see"}, {}, "", false, "", 1.0, "dravenix: option '--see' needs a number" + tryHelp},
        {{"--record"}, {}, "", false, "", 1.0, "dravenix: option '--record' needs a file name" + tryHelp},
        {{"--record="}, {}, "", false, "", 1.0, "dravenix: option '--record' needs a file name" + tryHelp},
        // The empty value is its own word: the option is named, not it.
        {{"--record", ""}, {}, "", false, "", 1.0, "dravenix: option '--record' needs a file name" + tryHelp},
        {{"--rec", ""}, {}, "", false, "", 1.0, "dravenix: option '--record' needs a file name" + tryHelp},
        {{"--replay", ""}, {}, "", false, "", 1.0, "dravenix: option '--replay' needs a file name" + tryHelp},
        {{"--replay"}, {}, "", false, "", 1.0, "dravenix: option '--replay' needs a file name" + tryHelp},
        {{"--replay", "g.rec", "--speed"}, {}, "", false, "", 1.0, "dravenix: option '--speed' needs a number" + tryHelp},
        {{"--replay", "g.rec", "--speed", "-2"}, {}, "", false, "", 1.0,
         "dravenix: --speed needs 0 or a number from 0.1 to 1000, not '-2'" + tryHelp},
        {{"--replay", "g.rec", "--speed", "1001"}, {}, "", false, "", 1.0,
         "dravenix: --speed needs 0 or a number from 0.1 to 1000, not '1001'" + tryHelp},
        {{"--replay", "g.rec", "--speed", "1e3"}, {}, "", false, "", 1.0,
         "dravenix: --speed needs 0 or a number from 0.1 to 1000, not '1e3'" + tryHelp},
        {{"--replay", "g.rec", "--speed", "1.2.3"}, {}, "", false, "", 1.0,
         "dravenix: --speed needs 0 or a number from 0.1 to 1000, not '1.2.3'" + tryHelp},
        {{"--replay", "g.rec", "--speed", "0.09"}, {}, "", false, "", 1.0,
         "dravenix: --speed needs 0 or a number from 0.1 to 1000, not '0.09'" + tryHelp},
        {{"--replay", "g.rec", "--speed", "nan"}, {}, "", false, "", 1.0,
         "dravenix: --speed needs 0 or a number from 0.1 to 1000, not 'nan'" + tryHelp},
        {{"--force=yes", "--record", "g.rec"}, {}, "", false, "", 1.0, "dravenix: option '--force' takes no value" + tryHelp},
        {{"--replay", "g.rec", "--seed", "5"}, {}, "", false, "", 1.0,
         "dravenix: --replay and --seed cannot be used together" + tryHelp},
        {{"--replay", "g.rec", "--record", "h.rec"}, {}, "", false, "", 1.0,
         "dravenix: --replay and --record cannot be used together" + tryHelp},
        {{"--force"}, {}, "", false, "", 1.0, "dravenix: --force goes only with --record" + tryHelp},
        {{"--force", "--replay", "g.rec"}, {}, "", false, "", 1.0, "dravenix: --force goes only with --record" + tryHelp},
        {{"--speed", "2"}, {}, "", false, "", 1.0, "dravenix: --speed goes only with --replay or --watch" + tryHelp},
        // A wrong combination wins over --help, as any wrong argument does.
        {{"--help", "--speed", "2"}, {}, "", false, "", 1.0, "dravenix: --speed goes only with --replay or --watch" + tryHelp},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(joined(row.arguments));
        const CommandLine line = parseCommandLine(row.arguments);
        // Checked ahead of the branch, so a row that should parse but doesn't shows the message it
        // got.
        EXPECT_EQ(line.error, row.error);
        if (!row.error.empty()) {
            EXPECT_EQ(line.action, Action::UsageError);
            // The remaining columns of an error row are fillers, and comparing them would tie the
            // parser to values this table doesn't mean to fix.
            continue;
        }
        EXPECT_EQ(line.action, Action::Play);
        // Two optionals are equal when both are empty or both hold the same number, so this also
        // catches a seed that appears without being asked for.
        EXPECT_EQ(line.seed, row.seed);
        EXPECT_EQ(line.recordFile, row.recordFile);
        EXPECT_EQ(line.force, row.force);
        EXPECT_EQ(line.replayFile, row.replayFile);
        // Exact comparison on purpose: "0.1" must be read as the same double that the compiler
        // makes of the literal 0.1, with no tolerance.
        EXPECT_EQ(line.speed, row.speed);
    }
}

// The order of the three calls is the test: each follows one with a different outcome, so state
// kept from the earlier call would show in the later one.
TEST(CommandLine, EachCallStartsAfresh) {
    // getopt keeps its place between calls; a half-read group must not leak.
    EXPECT_EQ(parseCommandLine({"-xV"}).action, Action::UsageError);
    // The group before has an unknown x in front of its V. This call must read its own word from
    // the beginning and find version.
    EXPECT_EQ(parseCommandLine({"-V"}).action, Action::ShowVersion);
    // With no words to read, anything other than Play would have come from an earlier call.
    EXPECT_EQ(parseCommandLine({}).action, Action::Play);
}

// --continue takes a file and excludes --seed, --replay and --record, but a choice of front end
// such as --window may stand beside it.
TEST(CommandLine, ContinueGoesAloneWithItsFile) {
    struct Row {
        std::vector<std::string> arguments;
        // Compared in error rows too, unlike the file columns of the tables above. For '--continue
        // cut.rec --seed 5' it must be empty, so a refused line may not hand on the file name it
        // had read.
        std::string continueFile;
        std::string error;
    };
    const std::string tryHelp = "; try 'dravenix --help'";
    // A clash is worded with --continue first whatever the order typed: '--replay a.rec --continue
    // cut.rec' still says '--continue and --replay'. '--co' is long enough to fit --continue
    // alone.
    const std::vector<Row> rows{
        {{"--continue", "cut.rec"}, "cut.rec", ""},
        {{"--continue=cut.rec", "--window"}, "cut.rec", ""},
        {{"--continue", ""}, "", "dravenix: option '--continue' needs a file name" + tryHelp},
        {{"--continue"}, "", "dravenix: option '--continue' needs a file name" + tryHelp},
        {{"--continue", "cut.rec", "--seed", "5"}, "", "dravenix: --continue and --seed cannot be used together" + tryHelp},
        {{"--replay", "a.rec", "--continue", "cut.rec"}, "",
         "dravenix: --continue and --replay cannot be used together" + tryHelp},
        {{"--continue", "cut.rec", "--record", "b.rec"}, "",
         "dravenix: --continue and --record cannot be used together" + tryHelp},
        {{"--co", "cut.rec"}, "cut.rec", ""},
    };
    for (const Row& row : rows) {
        // Built in the same bracketed form as joined gives, so failures read alike across the
        // tables.
        std::string trace;
        for (const std::string& argument : row.arguments) trace += "[" + argument + "]";
        SCOPED_TRACE(trace);
        const CommandLine line = parseCommandLine(row.arguments);
        EXPECT_EQ(line.error, row.error);
        // The action follows from the error column: no message means Play, a message means
        // UsageError.
        EXPECT_EQ(line.action, row.error.empty() ? Action::Play : Action::UsageError);
        EXPECT_EQ(line.continueFile, row.continueFile);
    }
}

// Covers kept games, scores, checking and links. The table fixes the action and the message; the
// single calls after it look at the values that accepted lines store.
TEST(CommandLine, KeptGamesTable) {
    struct Row {
        std::vector<std::string> arguments;
        // Needed as a column because accepted rows here lead to different actions: Play,
        // ShowScores, Verify, ShowLink or FromLink.
        Action action;
        // For a UsageError, the problem (between "dravenix: " and "; try").
        std::string error;
    };
    // The pairs that clash are worded in a fixed order, so '--daily --seed 4' and '--seed 4
    // --daily' expect the same text. --scores goes with --daily but not with --seed. Loose words
    // are file names only under --verify: '--json a.rec' fails on the word 'a.rec', and that
    // message comes before the one about --json lacking --verify.
    const std::vector<Row> rows{
        {{"--no-keep"}, Action::Play, ""},
        {{"--no-keep", "--seed", "3", "--record", "a.rec"}, Action::Play, ""},
        {{"--resume"}, Action::Play, ""},
        {{"--resume", "--window"}, Action::Play, ""},
        {{"--daily"}, Action::Play, ""},
        {{"--daily", "--record", "d.rec"}, Action::Play, ""},
        {{"--watch", "1"}, Action::Play, ""},
        {{"--watch=last", "--speed", "4"}, Action::Play, ""},
        {{"--scores"}, Action::ShowScores, ""},
        {{"--scores", "--daily"}, Action::ShowScores, ""},
        {{"--verify", "a.rec", "b c.rec"}, Action::Verify, ""},
        {{"--verify", "--json", "a.rec"}, Action::Verify, ""},
        {{"--link", "a.rec"}, Action::ShowLink, ""},
        {{"--from-link", "https://x/#dvx1.AA"}, Action::FromLink, ""},
        {{"--daily", "--seed", "4"}, Action::UsageError, "--daily and --seed cannot be used together"},
        {{"--seed", "4", "--daily"}, Action::UsageError, "--daily and --seed cannot be used together"},
        {{"--daily", "--replay", "a.rec"}, Action::UsageError, "--daily and --replay cannot be used together"},
        {{"--daily", "--continue", "a.rec"}, Action::UsageError, "--daily and --continue cannot be used together"},
        {{"--daily", "--resume"}, Action::UsageError, "--daily and --resume cannot be used together"},
        {{"--daily", "--watch", "2"}, Action::UsageError, "--daily and --watch cannot be used together"},
        {{"--resume", "--seed", "4"}, Action::UsageError, "--resume and --seed cannot be used together"},
        {{"--resume", "--continue", "a.rec"}, Action::UsageError, "--resume and --continue cannot be used together"},
        {{"--resume", "--watch", "1"}, Action::UsageError, "--resume and --watch cannot be used together"},
        {{"--watch", "1", "--record", "a.rec"}, Action::UsageError, "--watch and --record cannot be used together"},
        {{"--watch", "1", "--replay", "a.rec"}, Action::UsageError, "--watch and --replay cannot be used together"},
        {{"--watch", "0"}, Action::UsageError,
         "--watch needs a place in the hall of fame (1, 2, ...) or 'last', not '0'"},
        {{"--watch", "best"}, Action::UsageError,
         "--watch needs a place in the hall of fame (1, 2, ...) or 'last', not 'best'"},
        {{"--watch"}, Action::UsageError, "option '--watch' needs a place in the hall of fame or 'last'"},
        {{"--scores", "--seed", "1"}, Action::UsageError, "--scores plays no game; it goes with no option of a game"},
        {{"--scores", "--verify", "a.rec"}, Action::UsageError, "--scores and --verify cannot be used together"},
        {{"--link", "a.rec", "--from-link", "#dvx1.A"}, Action::UsageError,
         "--link and --from-link cannot be used together"},
        {{"--verify"}, Action::UsageError, "--verify needs the recordings to check"},
        {{"--json", "a.rec"}, Action::UsageError, "unexpected argument 'a.rec'"},
        {{"--json", "--scores"}, Action::UsageError, "--json goes only with --verify"},
        {{"--from-link"}, Action::UsageError, "option '--from-link' needs a link"},
        {{"--from-link", ""}, Action::UsageError, "option '--from-link' needs a link"},
        {{"--link", ""}, Action::UsageError, "option '--link' needs a file name"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(joined(row.arguments));
        const CommandLine line = parseCommandLine(row.arguments);
        EXPECT_EQ(line.action, row.action);
        // The + binds tighter than ?:, so the beginning and the ending are added to error rows
        // alone. "--json goes only with --verify" becomes "dravenix: --json goes only with
        // --verify; try 'dravenix --help'".
        EXPECT_EQ(line.error, row.error.empty() ? "" : "dravenix: " + row.error + "; try 'dravenix --help'");
    }
    // A place in the hall of fame is a game played back, so --speed is allowed with it, as it is
    // with --replay.
    const CommandLine watch = parseCommandLine({"--watch", "3", "--speed", "0"});
    EXPECT_EQ(watch.watchPlace, 3);
    // Zero must arrive as given and not fall back to the 1.0 of a line without --speed.
    EXPECT_EQ(watch.speed, 0.0);
    // 'last' is stored as 0. No typed number can be mistaken for it, because the table above has
    // '--watch 0' refused.
    EXPECT_EQ(parseCommandLine({"--watch", "last"}).watchPlace, 0);
    // The same word stands on both sides of the first file: the first --json is the option, the
    // second has to be taken as a file name.
    const CommandLine verify = parseCommandLine({"--verify", "--json", "a.rec", "--json"});
    EXPECT_TRUE(verify.json);
    // The extra parentheses round the vector are needed: without them the preprocessor would split
    // the macro's arguments at the comma inside the braces.
    EXPECT_EQ(verify.verifyFiles, (std::vector<std::string>{"a.rec", "--json"})) << "files follow the options";
    EXPECT_TRUE(parseCommandLine({"--no-keep"}).noKeep);
    EXPECT_TRUE(parseCommandLine({"--resume"}).resume);
    EXPECT_TRUE(parseCommandLine({"--daily"}).daily);
    EXPECT_EQ(parseCommandLine({"--link", "a.rec"}).linkFile, "a.rec");
    // The link is kept as typed, with its leading '#'.
    EXPECT_EQ(parseCommandLine({"--from-link", "#dvx1.AA"}).link, "#dvx1.AA");
}

// Checks the help text by looking for pieces of it, so its wording and layout can change freely
// while these pieces stay. A new option needs its name added to one of the two lists to be
// covered.
TEST(CommandLine, HelpNamesEveryOptionTheBuildHas) {
    // Whether the window is built is an argument of usageText, so one test program checks both
    // texts.
    for (const bool windowBuilt : {true, false}) {
        SCOPED_TRACE(windowBuilt ? "with the window" : "without the window");
        const std::string help = usageText(windowBuilt);
        // Searching backwards from position 0 can match nowhere but at the start, so this asks
        // whether the text begins with the words.
        EXPECT_EQ(help.rfind("Usage: dravenix", 0), 0U);
        // The comma in "-h," matters: plain "-h" would also be found inside "--help" and prove
        // nothing about the short option.
        for (const char* option : {"-h,", "--help", "-V,", "--version", "--terminal", "dravenix(6)", "--seed N",
                                   "--record FILE", "--force", "--replay FILE", "--speed X", "--continue FILE",
                                   "--lines", "DRAVENIX_LINES=1", "screen readers and braille displays",
                                   "--no-keep", "DRAVENIX_KEEP=0", "--resume", "--scores", "--watch N", "--daily",
                                   "--verify FILE", "--json", "--link FILE", "--from-link LINK"}) {
            EXPECT_NE(help.find(option), std::string::npos) << option;
        }
        // Each piece must be present exactly when the window is built. The bare word "window"
        // makes this strict: without the window, no sentence of the help may mention one.
        for (const char* windowOnly : {"--window", "--font", "window", "a display"})
            EXPECT_EQ(help.find(windowOnly) != std::string::npos, windowBuilt) << windowOnly;
        EXPECT_EQ(help.back(), '\n');
    }
}

// parseCommandLine accepts --font without --window, since the front end may still be open then.
// The clash is found afterwards by frontEndMismatch, which takes the parsed line and the chosen
// front end and returns the message, or an empty text when they fit.
TEST(CommandLine, AFontGoesOnlyWithTheWindow) {
    const std::string error =
        "dravenix: --font is for the window, and the game would play in the terminal; try 'dravenix --help'";
    const CommandLine withFont = parseCommandLine({"--font", "cp437.psf"});
    // Carries an option that has nothing to do with the display, to show that such a line fits
    // both front ends.
    const CommandLine withoutFont = parseCommandLine({"--seed", "9"});
    EXPECT_EQ(frontEndMismatch(withFont, FrontEndKind::Terminal), error);
    EXPECT_EQ(frontEndMismatch(withFont, FrontEndKind::Window), "");
    EXPECT_EQ(frontEndMismatch(withoutFont, FrontEndKind::Terminal), "");
    // The picture's shapes are the window's too; calm prompts are both's.
    for (const char* option : {"--fill", "--vga-shape"}) {
        SCOPED_TRACE(option);
        const CommandLine line = parseCommandLine({option});
        // Starts from a std::string so that the + that follow join texts; the option's own name
        // has to appear in the message.
        EXPECT_EQ(frontEndMismatch(line, FrontEndKind::Terminal),
                  std::string("dravenix: ") + option + " is for the window, and the game would play in the terminal; "
                                                        "try 'dravenix --help'");
        EXPECT_EQ(frontEndMismatch(line, FrontEndKind::Window), "");
    }
    // --calm is accepted for the terminal, so the check must not refuse display options as a
    // group.
    EXPECT_EQ(frontEndMismatch(parseCommandLine({"--calm"}), FrontEndKind::Terminal), "");
    EXPECT_EQ(frontEndMismatch(withoutFont, FrontEndKind::Window), "");
}

TEST(CommandLine, VersionIsProgramNameAndThreeNumbers) {
    const std::string version = versionText();
    // ASSERT, because reading the numbers makes no sense once the name in front of them is wrong.
    ASSERT_EQ(version.rfind("dravenix ", 0), 0U) << version;
    int major = -1, minor = -1, patch = -1;
    char end = 0;
    // Counts four conversions: three numbers and the character right after them. %c skips no white
    // space, so "dravenix 1.2.3\n" puts the newline in end. "dravenix 1.2\n" stops after two
    // conversions, and "dravenix 1.2.3-x\n" gives four but leaves '-' in end, which the next check
    // refuses.
    EXPECT_EQ(std::sscanf(version.c_str(), "dravenix %d.%d.%d%c", &major, &minor, &patch, &end), 4) << version;
    EXPECT_EQ(end, '\n');
}

// chooseFrontEnd gets its surroundings as plain values, so every case can be tried without a real
// terminal or display.
TEST(FrontEndChoice, Table) {
    struct Row {
        const char* name;
        std::optional<FrontEndKind> forced;
        // Filled by position with four bools, so the order of the members in Surroundings matters:
        // swapping two would compile and quietly change what the rows mean.
        Surroundings surroundings;  // input, output terminal; display; window built
        FrontEndKind expected;
    };
    // A forced kind wins, even a window with nothing to open it on; there is no falling back.
    // Otherwise the terminal is taken when input and output are both terminals. Failing that, the
    // window needs a display and a build that has it, and without either the answer is the
    // terminal again. For example {true, false, true, true} has only input on a terminal, so it
    // gives Window.
    const std::vector<Row> rows{
        {"a terminal, a display, a window", std::nullopt, {true, true, true, true}, FrontEndKind::Terminal},
        {"a terminal, nothing else", std::nullopt, {true, true, false, false}, FrontEndKind::Terminal},
        {"started from a menu", std::nullopt, {false, false, true, true}, FrontEndKind::Window},
        {"only input a terminal", std::nullopt, {true, false, true, true}, FrontEndKind::Window},
        {"only output a terminal", std::nullopt, {false, true, true, true}, FrontEndKind::Window},
        {"no terminal, no display", std::nullopt, {false, false, false, true}, FrontEndKind::Terminal},
        {"no terminal, window not built", std::nullopt, {false, false, true, false}, FrontEndKind::Terminal},
        {"forced window in a terminal", FrontEndKind::Window, {true, true, true, true}, FrontEndKind::Window},
        {"forced window, nothing to open it on", FrontEndKind::Window, {false, false, false, false}, FrontEndKind::Window},
        {"forced terminal from a menu", FrontEndKind::Terminal, {false, false, true, true}, FrontEndKind::Terminal},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(chooseFrontEnd(row.forced, row.surroundings), row.expected);
    }
}

// printableMessage turns control bytes into visible text, so a message that quotes an argument
// can't steer the terminal it is printed on.
TEST(PrintableMessage, ControlBytesAreShownNotSent) {
    struct Row {
        std::string message;
        std::string shown;
    };
    // A control byte becomes four characters, a backslash, an x and two upper-case hex digits:
    // newline, byte 10, is shown as \x0A, and 0x7F counts as a control byte too. The zero byte is
    // added as a separate string because building one from a literal would stop at it. Bytes C3
    // and A9, the UTF-8 form of é, pass unchanged.
    const std::vector<Row> rows{
        {"dravenix: unknown option '--bogus'", "dravenix: unknown option '--bogus'"},
        {std::string("--\x1b]0;owned\x07"), "--\\x1B]0;owned\\x07"},
        {std::string("a\nb\rc\td\x7f") + std::string(1, '\0'), "a\\x0Ab\\x0Dc\\x09d\\x7F\\x00"},
        {"caf\xC3\xA9.rec", "caf\xC3\xA9.rec"},  // UTF-8 names stay readable
    };
    for (const Row& row : rows) {
        // Traces the expected text and not the message, whose raw control bytes would otherwise go
        // into the test's own output.
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(printableMessage(row.message), row.shown);
    }
}

}  // namespace
}  // namespace dravenix
