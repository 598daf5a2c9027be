#include "console/console.h"

#include <string>

namespace dravenix {

void Console::printLine(std::string_view text) {
    screen_.write(text);
    screen_.lineBreak();
}

void Console::printNumber(int number) {
    // Through long long so that the most negative number keeps its digits.
    const long long value = number;
    std::string text = value < 0 ? "-" : " ";
    text += std::to_string(value < 0 ? -value : value);
    text += ' ';
    printText(text);
}

}  // namespace dravenix
