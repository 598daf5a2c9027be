#pragma once
// Building expected screen rows the way a player reads them: texts placed at
// their columns on an otherwise blank 80-column row.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace dravenix::testing {

inline std::string rowOf(std::initializer_list<std::pair<int, std::string_view>> texts) {
    std::string row(80, ' ');
    for (const auto& [column, text] : texts) row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row.substr(0, 80);
}

inline std::string rowOf(int column, std::string_view text) { return rowOf({{column, text}}); }

inline const std::string kBlankRow(80, ' ');

}  // namespace dravenix::testing
