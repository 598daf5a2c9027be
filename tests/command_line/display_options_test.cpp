// The options that change how the game looks: each sets its own flag only,
// they go together, take no value, and --help names them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/command_line.h"

namespace dravenix {
namespace {

TEST(DisplayOptions, EachSetsItsOwnFlag) {
    struct Row {
        std::vector<std::string> arguments;
        bool calm, fill, vgaShape;
    };
    const std::vector<Row> rows{
        {{}, false, false, false},
        {{"--calm"}, true, false, false},
        {{"--fill"}, false, true, false},
        {{"--vga-shape"}, false, false, true},
        {{"--window", "--vga-shape", "--fill", "--calm"}, true, true, true},
        {{"--terminal", "--calm"}, true, false, false},
    };
    for (const Row& row : rows) {
        const CommandLine line = parseCommandLine(row.arguments);
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        EXPECT_EQ(line.action, CommandLine::Action::Play) << line.error;
        EXPECT_EQ(line.calm, row.calm);
        EXPECT_EQ(line.fill, row.fill);
        EXPECT_EQ(line.vgaShape, row.vgaShape);
    }
}

TEST(DisplayOptions, TakeNoValueAndAreInTheHelp) {
    EXPECT_EQ(parseCommandLine({"--calm=yes"}).error, "dravenix: option '--calm' takes no value; try 'dravenix --help'");
    EXPECT_EQ(parseCommandLine({"--fill=2"}).action, CommandLine::Action::UsageError);
    const std::string help = usageText(true);
    for (const char* option : {"--calm", "DRAVENIX_CALM=1", "--fill", "--vga-shape"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // Calm prompts are the terminal's too; the picture's shape is the window's.
    const std::string terminalOnly = usageText(false);
    EXPECT_NE(terminalOnly.find("--calm"), std::string::npos);
    for (const char* option : {"--fill", "--vga-shape"}) EXPECT_EQ(terminalOnly.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace dravenix
