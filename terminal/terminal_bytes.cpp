/*
 * Writes bytes straight to a descriptor and matches text against a list of prefixes.
 */
#include "terminal/terminal_bytes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace dravenix {

void writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        // After a short write the loop resumes where it stopped: 4 of 10 bytes taken leaves 6 to
        // send from offset 4.
        done += static_cast<std::size_t>(written);
    }
}

bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view prefix) { return text.starts_with(prefix); });
}

}  // namespace dravenix
