#include "terminal/key_decoder.h"

#include <cerrno>
#include <cstdlib>

namespace dravenix {
namespace {

constexpr char kEscape = 27;
// Parameter bytes kept of one sequence; a longer run is still swallowed whole
// so that its digits never reach the game as keys.
constexpr std::size_t kLongestSequence = 16;

bool isParameterByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool isFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

int utf8Continuations(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 0;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, double now) {
    for (const char byte : bytes) take(static_cast<unsigned char>(byte), now);
}

std::string KeyDecoder::next(double now) {
    if (ready_.empty() && !pending_.empty() && now >= pendingSince_ + escapeDelay_) giveUpPending();
    if (ready_.empty()) return {};
    std::string key = std::move(ready_.front());
    ready_.pop_front();
    return key;
}

std::optional<double> KeyDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return pendingSince_ + escapeDelay_;
}

void KeyDecoder::take(unsigned char byte, double now) {
    // A byte that comes after the delay has run out starts afresh: how the
    // bytes arrived decides, not how often the game happened to poll.
    if (!pending_.empty() && now > pendingSince_ + escapeDelay_) giveUpPending();

    if (pending_.empty()) {
        if (byte == kEscape || utf8Continuations(byte) > 0) {
            pending_.assign(1, static_cast<char>(byte));
            pendingSince_ = now;
            utf8Needed_ = utf8Continuations(byte);
        } else if (byte == 8 || byte == 127) {
            ready_.emplace_back(1, static_cast<char>(8));
        } else {
            ready_.emplace_back(1, static_cast<char>(byte));
        }
        return;
    }
    if (pending_[0] == kEscape) {
        takeInEscape(byte, now);
        return;
    }
    if ((byte & 0xC0) == 0x80) {
        pending_.push_back(static_cast<char>(byte));
        pendingSince_ = now;
        if (--utf8Needed_ == 0) {
            ready_.push_back(std::move(pending_));
            pending_.clear();
        }
        return;
    }
    giveUpPending();
    take(byte, now);
}

void KeyDecoder::takeInEscape(unsigned char byte, double now) {
    if (pending_.size() == 1) {
        if (byte == '[' || byte == 'O') {
            pending_.push_back(static_cast<char>(byte));
            pendingSince_ = now;
        } else if (byte == kEscape) {
            // Escape pressed twice: the first one is complete.
            ready_.emplace_back(1, kEscape);
            pendingSince_ = now;
        } else {
            // A key typed with Alt: one key the game ignores, so that Alt and
            // a letter never quit the game as Escape would.
            pending_.push_back(static_cast<char>(byte));
            ready_.push_back(std::move(pending_));
            pending_.clear();
        }
        return;
    }
    const bool linuxFunctionKey = pending_.size() >= 3 && pending_[1] == '[' && pending_[2] == '[';
    if (pending_.size() == 2 && pending_[1] == '[' && byte == '[') {
        // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
        pending_.push_back(static_cast<char>(byte));
        pendingSince_ = now;
    } else if (isParameterByte(byte) && !linuxFunctionKey) {
        if (pending_.size() < kLongestSequence) pending_.push_back(static_cast<char>(byte));
        pendingSince_ = now;
    } else if (isFinalByte(byte)) {
        pending_.push_back(static_cast<char>(byte));
        ready_.push_back(std::move(pending_));
        pending_.clear();
    } else {
        giveUpPending();
        take(byte, now);
    }
}

void KeyDecoder::giveUpPending() {
    // A lone 27 is the Escape key; any other fragment stays one key of two or
    // more bytes (or one byte above 127), which the game ignores.
    ready_.push_back(std::move(pending_));
    pending_.clear();
    utf8Needed_ = 0;
}

double escapeDelayFromSetting(const char* setting) {
    if (setting == nullptr || *setting == '\0') return kDefaultEscapeDelay;
    char* end = nullptr;
    errno = 0;
    const long milliseconds = std::strtol(setting, &end, 10);
    if (errno != 0 || *end != '\0' || milliseconds < 0 || milliseconds > 10000) return kDefaultEscapeDelay;
    return static_cast<double>(milliseconds) / 1000.0;
}

}  // namespace dravenix
