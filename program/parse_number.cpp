/*
 * Finds the extent of the number by hand, then lets strtod convert just that stretch. The scan
 * settles syntax and the returned pointer, so strtod's wider grammar (leading spaces, '+',
 * hexadecimal) never comes into play. The sign is kept apart and applied last, and `value` is
 * written only on success.
 */
#include "program/parse_number.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace dravenix {

namespace {

// Makes the C locale this thread's for as long as it lives, so that strtod
// sees '.' as the decimal point whatever setlocale chose.
class CLocale {
public:
    CLocale() : previous_(::uselocale(locale())) {}
    ~CLocale() { ::uselocale(previous_); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    static locale_t locale() {
        // Created once, on first use, and shared by later calls; it is not freed.
        static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
    locale_t previous_;
};

}  // namespace

std::from_chars_result parseNumber(const char* first, const char* last, double& value) {
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
    // Stops at `last`, so a word cut short by the end of the range does not match. `word` must be
    // lower case.
    const auto startsWith = [&](const char* at, const char* word) {
        for (; *word != '\0'; ++word, ++at)
            if (at == last || lower(*at) != *word) return false;
        return true;
    };
    const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };

    const char* at = first;
    const bool negative = at != last && *at == '-';
    if (negative) ++at;
    if (startsWith(at, "inf")) {
        at += startsWith(at, "infinity") ? 8 : 3;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {at, std::errc{}};
    }
    if (startsWith(at, "nan")) {
        at += 3;
        // "nan(chars)": letters, digits and '_' between the brackets.
        if (at != last && *at == '(') {
            const char* close = at + 1;
            while (close != last && (isDigit(*close) || (lower(*close) >= 'a' && lower(*close) <= 'z') || *close == '_'))
                ++close;
            // Without a closing bracket only "nan" is consumed: "nan(x" leaves the pointer at '('.
            if (close != last && *close == ')') at = close + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {at, std::errc{}};
    }

    const char* start = at;
    bool anyDigit = false;
    // Tells a true zero from an underflow later: "0e5" is zero, "1e-400" is out of range.
    bool nonZero = false;
    for (; at != last && isDigit(*at); ++at) {
        anyDigit = true;
        nonZero = nonZero || *at != '0';
    }
    if (at != last && *at == '.') {
        ++at;
        for (; at != last && isDigit(*at); ++at) {
            anyDigit = true;
            nonZero = nonZero || *at != '0';
        }
    }
    // Returns `first`, not `at`, so a lone "-" or "." consumes nothing.
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (at != last && lower(*at) == 'e') {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        // The exponent counts only with a digit in it: "2e+" reads as 2 and stops at the 'e'.
        if (exponent != last && isDigit(*exponent)) {
            at = exponent;
            while (at != last && isDigit(*at)) ++at;
        }
    }

    // strtod needs a terminating zero, which the caller's range need not have.
    const std::string text(start, at);
    const CLocale c;
    errno = 0;
    const double magnitude = std::strtod(text.c_str(), nullptr);
    const bool overflow = std::isinf(magnitude);
    const bool underflow = magnitude == 0 && nonZero;
    if (overflow || underflow) return {at, std::errc::result_out_of_range};
    value = negative ? -magnitude : magnitude;
    return {at, std::errc{}};
}

}  // namespace dravenix
