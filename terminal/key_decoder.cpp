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

// A control sequence is parameter bytes, then intermediate bytes, then one
// final byte.
bool isParameterByte(unsigned char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool isIntermediateByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x2F; }
bool isFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
// An X10 mouse report is ESC [ M and three raw bytes: button, column, row.
constexpr int kMouseReportBytes = 3;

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

// C0, C1 and F5..FF begin no character: only overlong forms or code points
// past U+10FFFF would start with them.
int utf8Continuations(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 0;
}

// Whether `byte` may come right after `previous` in a character. After some
// leads the first continuation is narrower, or the character would be an
// overlong form, a UTF-16 surrogate or past U+10FFFF.
bool continuesCharacter(unsigned char previous, unsigned char byte) {
    switch (previous) {
        case 0xE0: return byte >= 0xA0 && byte <= 0xBF;
        case 0xED: return byte >= 0x80 && byte <= 0x9F;
        case 0xF0: return byte >= 0x90 && byte <= 0xBF;
        case 0xF4: return byte >= 0x80 && byte <= 0x8F;
        default: return (byte & 0xC0) == 0x80;
    }
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, double now) {
    for (const char byte : bytes) take(static_cast<unsigned char>(byte), now);
}

std::string KeyDecoder::next(double now) {
    if (ready_.empty() && !pending_.empty() && now >= pendingSince_ + escapeDelay_) finishPending();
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
    if (!pending_.empty() && now > pendingSince_ + escapeDelay_) finishPending();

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
    if (mouseNeeded_ > 0) {
        // Raw bytes: a click in column 17 sends "1", which must not steer.
        pending_.push_back(static_cast<char>(byte));
        pendingSince_ = now;
        if (--mouseNeeded_ == 0) finishPending();
        return;
    }
    if (utf8Needed_ > 0) {
        if (continuesCharacter(static_cast<unsigned char>(pending_.back()), byte)) {
            pending_.push_back(static_cast<char>(byte));
            pendingSince_ = now;
            if (--utf8Needed_ == 0) finishPending();
        } else {
            // A broken character is a key of its own; the byte that broke it
            // may be a key the game wants.
            finishPending();
            take(byte, now);
        }
        return;
    }
    takeInEscape(byte, now);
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
            finishPending();
            pending_.assign(1, kEscape);
            pendingSince_ = now;
        } else if (utf8Continuations(byte) > 0) {
            // Alt with a character of several bytes: one key of them all.
            pending_.push_back(static_cast<char>(byte));
            pendingSince_ = now;
            utf8Needed_ = utf8Continuations(byte);
        } else {
            // A key typed with Alt: one key the game ignores, so that Alt and
            // a letter never quit the game as Escape would.
            pending_.push_back(static_cast<char>(byte));
            finishPending();
        }
        return;
    }
    const char introducer = pending_[start + 1];
    const bool linuxFunctionKey = length >= 3 && introducer == '[' && pending_[start + 2] == '[';
    if (length == 2 && introducer == '[' && byte == '[') {
        // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
        pending_.push_back(static_cast<char>(byte));
        pendingSince_ = now;
    } else if (start == 0 && length == 2 && introducer == '[' && byte == 'M') {
        pending_.push_back(static_cast<char>(byte));
        pendingSince_ = now;
        mouseNeeded_ = kMouseReportBytes;
    } else if (!linuxFunctionKey && (isIntermediateByte(byte) || (isParameterByte(byte) && !intermediateSeen_))) {
        if (pending_.size() < kLongestSequence) pending_.push_back(static_cast<char>(byte));
        pendingSince_ = now;
        intermediateSeen_ = intermediateSeen_ || isIntermediateByte(byte);
    } else if (isFinalByte(byte)) {
        const char keypad = start == 0 && length == 2 && introducer == 'O' ? keypadCharacter(byte) : '\0';
        if (keypad != '\0') {
            pending_.assign(1, keypad);
        } else {
            pending_.push_back(static_cast<char>(byte));
        }
        finishPending();
    } else {
        // A parameter after an intermediate, a control byte or one above 126
        // ends the sequence unfinished and is taken afresh.
        finishPending();
        take(byte, now);
    }
}

void KeyDecoder::finishPending() {
    // A lone 27 is the Escape key; any other fragment stays one key of two or
    // more bytes (or one byte above 127), which the game ignores.
    ready_.push_back(std::move(pending_));
    pending_.clear();
    utf8Needed_ = 0;
    mouseNeeded_ = 0;
    intermediateSeen_ = false;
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
