// --lines on the command line: it goes with every way of playing but the
// window's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/command_line.h"

namespace dravenix {
namespace {

TEST(LineOption, GoesWithEveryWayOfPlayingButTheWindow) {
    struct Row {
        std::vector<std::string> arguments;
        bool lines;
        std::string error;
    };
    // A shortened option is taken when it fits just one name: --line fits --lines but not --link,
    // while --lin fits both and is refused. The order of the options does not matter.
    const Row rows[] = {
        {{}, false, ""},
        {{"--lines"}, true, ""},
        {{"--line"}, true, ""},
        {{"--lin"}, false, "dravenix: option '--lin' is ambiguous: --lines or --link; try 'dravenix --help'"},
        {{"--lines", "--terminal", "--seed", "4", "--record", "a.rec"}, true, ""},
        {{"--replay", "a.rec", "--lines", "--speed", "0"}, true, ""},
        {{"--lines", "--window"}, false, "dravenix: --lines and --window cannot be used together; try 'dravenix --help'"},
        {{"--lines=yes"}, false, "dravenix: option '--lines' takes no value; try 'dravenix --help'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments));
        const CommandLine line = parseCommandLine(row.arguments);
        EXPECT_EQ(line.error, row.error);
        // The action follows from the error column, so a row needs no column of its own for it.
        EXPECT_EQ(line.action, row.error.empty() ? CommandLine::Action::Play : CommandLine::Action::UsageError);
        // For refused rows the lines flag is not compared, so their false is only a filler.
        if (row.error.empty()) {
            EXPECT_EQ(line.lines, row.lines);
        }
    }
}

}  // namespace
}  // namespace dravenix
