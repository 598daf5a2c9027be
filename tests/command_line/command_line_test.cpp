// The argument table and the choice of front end, without a terminal.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"

namespace dravenix {
namespace {

using Action = CommandLine::Action;

struct ParseRow {
    std::vector<std::string> arguments;
    Action action;
    std::optional<FrontEnd> forced;
    std::string fontFile;
    // For a UsageError, the whole line it prints.
    std::string error;
};

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += "[" + word + "]";
    return text;
}

TEST(CommandLine, ArgumentTable) {
    const std::string tryHelp = "; try 'dravenix --help'";
    const std::vector<ParseRow> rows{
        {{}, Action::Play, std::nullopt, "", ""},
        {{"--help"}, Action::ShowHelp, std::nullopt, "", ""},
        {{"-h"}, Action::ShowHelp, std::nullopt, "", ""},
        {{"--version"}, Action::ShowVersion, std::nullopt, "", ""},
        {{"-V"}, Action::ShowVersion, std::nullopt, "", ""},
        {{"--vers"}, Action::ShowVersion, std::nullopt, "", ""},
        {{"-V", "--help"}, Action::ShowHelp, std::nullopt, "", ""},
        {{"-Vh"}, Action::ShowHelp, std::nullopt, "", ""},
        {{"--terminal"}, Action::Play, FrontEnd::Terminal, "", ""},
        {{"--window"}, Action::Play, FrontEnd::Window, "", ""},
        {{"--window", "--font", "cp437.psf"}, Action::Play, FrontEnd::Window, "cp437.psf", ""},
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
        SCOPED_TRACE(joined(row.arguments));
        const CommandLine line = parseCommandLine(row.arguments);
        EXPECT_EQ(line.action, row.action);
        EXPECT_EQ(line.error, row.error);
        if (row.action != Action::UsageError) {
            EXPECT_EQ(line.forcedFrontEnd, row.forced);
            EXPECT_EQ(line.fontFile, row.fontFile);
        }
    }
}

TEST(CommandLine, EachCallStartsAfresh) {
    // getopt keeps its place between calls; a half-read group must not leak.
    EXPECT_EQ(parseCommandLine({"-xV"}).action, Action::UsageError);
    EXPECT_EQ(parseCommandLine({"-V"}).action, Action::ShowVersion);
    EXPECT_EQ(parseCommandLine({}).action, Action::Play);
}

TEST(CommandLine, HelpNamesEveryOption) {
    const std::string help = usageText();
    EXPECT_EQ(help.rfind("Usage: dravenix", 0), 0U);
    for (const char* option : {"-h,", "--help", "-V,", "--version", "--terminal", "--window", "--font FILE", "dravenix(6)"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(help.back(), '\n');
}

TEST(CommandLine, VersionIsProgramNameAndThreeNumbers) {
    const std::string version = versionText();
    ASSERT_EQ(version.rfind("dravenix ", 0), 0U) << version;
    int major = -1, minor = -1, patch = -1;
    char end = 0;
    EXPECT_EQ(std::sscanf(version.c_str(), "dravenix %d.%d.%d%c", &major, &minor, &patch, &end), 4) << version;
    EXPECT_EQ(end, '\n');
}

TEST(FrontEndChoice, Table) {
    struct Row {
        const char* name;
        std::optional<FrontEnd> forced;
        Surroundings surroundings;  // input, output terminal; display; window built
        FrontEnd expected;
    };
    const std::vector<Row> rows{
        {"a terminal, a display, a window", std::nullopt, {true, true, true, true}, FrontEnd::Terminal},
        {"a terminal, nothing else", std::nullopt, {true, true, false, false}, FrontEnd::Terminal},
        {"started from a menu", std::nullopt, {false, false, true, true}, FrontEnd::Window},
        {"only input a terminal", std::nullopt, {true, false, true, true}, FrontEnd::Window},
        {"only output a terminal", std::nullopt, {false, true, true, true}, FrontEnd::Window},
        {"no terminal, no display", std::nullopt, {false, false, false, true}, FrontEnd::Terminal},
        {"no terminal, window not built", std::nullopt, {false, false, true, false}, FrontEnd::Terminal},
        {"forced window in a terminal", FrontEnd::Window, {true, true, true, true}, FrontEnd::Window},
        {"forced window, nothing to open it on", FrontEnd::Window, {false, false, false, false}, FrontEnd::Window},
        {"forced terminal from a menu", FrontEnd::Terminal, {false, false, true, true}, FrontEnd::Terminal},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(chooseFrontEnd(row.forced, row.surroundings), row.expected);
    }
}

}  // namespace
}  // namespace dravenix
