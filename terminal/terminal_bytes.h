#pragma once
// Small pieces the terminal front end's files share.

#include <initializer_list>
#include <string_view>

namespace dravenix {

// Writes all of `bytes` to `fd`, going on after an interrupted write; stops
// at the first that fails (nobody is left to read them).
void writeAll(int fd, std::string_view bytes);

// True when `text` starts with one of the prefixes (TERM's families).
bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes);

}  // namespace dravenix
