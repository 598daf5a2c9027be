#include "terminal/key_decoder.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace dravenix {
namespace {

constexpr char kEscape = 27;
// Parameter bytes kept of one sequence; a longer run is still swallowed whole
// so that its digits never reach the game as keys.
constexpr std::size_t kLongestSequence = 16;

bool isParameterByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool isFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// The numeric keypad in application mode sends ESC O and a letter; its
// digits steer the car and its Enter is Enter. Its other keys (* + , - . / =)
// stay sequences the game ignores, as it ignores those characters.
constexpr std::array<std::pair<char, char>, 11> kKeypadKeys{{
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'M', '\r'},
}};

char keypadCharacter(unsigned char final) {
    for (const auto& [sent, character] : kKeypadKeys)
        if (static_cast<unsigned char>(sent) == final) return character;
    return '\0';
}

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
    // An ESC right before another key is Alt held with that key (several
    // terminals send Alt+Up as ESC ESC [ A): the sequence proper starts after it.
    const std::size_t start = pending_.size() >= 2 && pending_[1] == kEscape ? 1 : 0;
    const std::size_t length = pending_.size() - start;
    if (length == 1) {
        if (byte == '[' || byte == 'O') {
            pending_.push_back(static_cast<char>(byte));
            pendingSince_ = now;
        } else if (byte == kEscape && start == 0) {
            pending_.push_back(static_cast<char>(byte));
            pendingSince_ = now;
        } else if (byte == kEscape) {
            // Alt+Escape is complete; this third ESC begins afresh.
            ready_.push_back(std::move(pending_));
            pending_.assign(1, kEscape);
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
    const char introducer = pending_[start + 1];
    const bool linuxFunctionKey = length >= 3 && introducer == '[' && pending_[start + 2] == '[';
    if (length == 2 && introducer == '[' && byte == '[') {
        // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
        pending_.push_back(static_cast<char>(byte));
        pendingSince_ = now;
    } else if (isParameterByte(byte) && !linuxFunctionKey) {
        if (pending_.size() < kLongestSequence) pending_.push_back(static_cast<char>(byte));
        pendingSince_ = now;
    } else if (isFinalByte(byte)) {
        const char keypad = start == 0 && length == 2 && introducer == 'O' ? keypadCharacter(byte) : '\0';
        if (keypad != '\0') {
            ready_.emplace_back(1, keypad);
        } else {
            pending_.push_back(static_cast<char>(byte));
            ready_.push_back(std::move(pending_));
        }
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
