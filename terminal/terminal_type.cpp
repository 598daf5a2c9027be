/*
 * Asks terminfo, through curses, whether output can be placed freely on a terminal of the given
 * type. The entry is loaded, queried and released within one call.
 */
#include "terminal/terminal_type.h"

#include <unistd.h>

// Kept apart: term.h defines every capability name (lines, columns, ...) as
// a macro.
#include <curses.h>
#include <term.h>

namespace dravenix {

bool terminalTypeIsUsable(const char* type, std::string& problem) {
    if (type == nullptr || *type == '\0') {
        problem = "TERM is not set, so the type of terminal is unknown";
        return false;
    }
    const std::string name(type);
    int status = 0;
    // With a status pointer, setupterm reports failure here instead of printing a message and
    // ending the program.
    if (setupterm(type, STDOUT_FILENO, &status) != OK) {
        problem = status == 0 ? "unknown terminal type \"" + name + "\" (TERM)"
                              : "no terminal database (terminfo) to look up TERM=\"" + name + "\"";
        return false;
    }
    // tigetstr gives null for an absent capability and -1 for a name that is no string capability.
    const char* move = tigetstr("cup");
    const bool movesCursor = move != nullptr && move != reinterpret_cast<const char*>(-1) && tigetflag("hc") <= 0;
    del_curterm(cur_term);
    if (!movesCursor) {
        problem = "the terminal type \"" + name + "\" (TERM) cannot move the cursor";
        return false;
    }
    return true;
}

}  // namespace dravenix
