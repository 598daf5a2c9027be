#pragma once
// Turns the bytes a terminal sends into the game's keys. Fed bytes with the
// time they arrived and asked with an explicit time, so it needs no terminal.
//
// - A typing key is its one character; Backspace arrives as 8 or 127 and is
//   always 8.
// - Escape is 27 alone. Because cursor and function keys also begin with 27,
//   a 27 is Escape only when nothing follows it within the escape delay.
// - ESC [ ... final and ESC O ... final (cursor, function and keypad keys in
//   all their usual forms: ESC [ A, ESC O A, ESC [ 1 1 ~, ESC O P,
//   ESC [ 1 ; 5 A, ESC [ [ A) are one key each: the whole sequence as text.
//   A byte that cannot continue the sequence ends it unfinished (one key)
//   and is read afresh.
// - A mouse report, which a terminal may send when another program left
//   mouse reporting on, is one key: ESC [ M and three raw bytes (X10), or
//   ESC [ < b ; x ; y and M or m (SGR). A click never steers.
// - The numeric keypad in application mode (ESC O p .. ESC O y, ESC O M) is
//   the digits 0..9 and Enter (13), as typed on the main keyboard.
// - ESC and another key at once (a key typed with Alt) is one key of all
//   their bytes: ESC a, ESC ESC [ A (Alt+Up), ESC ESC (Alt+Escape). So is a
//   UTF-8 character; a byte that begins or continues none (an overlong form,
//   a surrogate, a stray continuation) is a key of its own.
// Every text that is not one of the game's characters has two or more bytes
// or a byte above 127, so the game ignores it.

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace dravenix {

// How long a lone Escape waits for the rest of a sequence.
inline constexpr double kDefaultEscapeDelay = 0.025;

class KeyDecoder {
public:
    explicit KeyDecoder(double escapeDelay = kDefaultEscapeDelay) : escapeDelay_(escapeDelay) {}

    // Bytes read from the terminal at time `now` (seconds, never decreasing).
    void feed(std::string_view bytes, double now);
    // The next whole key, or "" when none is ready at time `now`. A sequence
    // still unfinished one escape delay after its last byte is given up: a
    // lone 27 becomes Escape, any other fragment one key the game ignores.
    std::string next(double now);
    // When the unfinished sequence will be given up, if there is one.
    std::optional<double> deadline() const;
    // Keys decoded and not yet taken (the unfinished sequence not counted).
    bool hasKey() const { return !ready_.empty(); }

private:
    void take(unsigned char byte, double now);
    void takeInEscape(unsigned char byte, double now);
    // Hands the sequence read so far on as one key, whole or not.
    void finishPending();

    double escapeDelay_;
    std::deque<std::string> ready_;
    std::string pending_;
    double pendingSince_ = 0.0;
    int utf8Needed_ = 0;
    int mouseNeeded_ = 0;
    bool intermediateSeen_ = false;
};

// The escape delay in seconds from the player's ESCDELAY setting (whole
// milliseconds, as curses reads it); the default when unset or not a number.
double escapeDelayFromSetting(const char* setting);

}  // namespace dravenix
