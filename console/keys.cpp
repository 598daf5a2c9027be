/*
 * Polls the console for a key, and reduces a key to one upper-case character.
 */
#include "console/keys.h"

#include <cctype>

namespace dravenix {

std::string waitForKey(Console& console) {
    for (;;) {
        std::string key = console.pollKey();
        if (!key.empty()) return key;
    }
}

char upperKey(std::string_view key) {
    if (key.size() != 1) return 0;
    // toupper is undefined for most negative values, hence the unsigned char.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
}

}  // namespace dravenix
