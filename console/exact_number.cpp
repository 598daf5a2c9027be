#include "console/exact_number.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace dravenix {

namespace {

// Makes the C locale this thread's for as long as it lives, so that printf
// and strtod see '.' as the decimal point whatever setlocale chose.
class CLocale {
public:
    CLocale() : previous_(::uselocale(locale())) {}
    ~CLocale() { ::uselocale(previous_); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    static locale_t locale() {
        static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
    locale_t previous_;
};

// The words for the values that have no digits, as <charconv> writes them.
bool wordFor(double value, std::string& text) {
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
        return true;
    }
    if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
        return true;
    }
    return false;
}

std::string printed(const char* format, int precision, double value) {
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof buffer, format, precision, value);
    return std::string(buffer, static_cast<std::size_t>(length));
}

bool readsBack(const std::string& text, double value) { return std::strtod(text.c_str(), nullptr) == value; }

// Significant digits and the decimal exponent of the first: the number
// 0.DIGITS times ten to the power exponent + 1. The value's sign is left out.
struct Decimal {
    std::string digits;
    int exponent = 0;

    std::string scientific(bool negative) const {
        std::string text = negative ? "-" : "";
        text += digits[0];
        if (digits.size() > 1) text += '.' + digits.substr(1);
        const int magnitude = exponent < 0 ? -exponent : exponent;
        text += exponent < 0 ? "e-" : "e+";
        if (magnitude < 10) text += '0';
        return text + std::to_string(magnitude);
    }
};

Decimal decimalOf(const std::string& scientific) {
    Decimal decimal;
    const std::size_t e = scientific.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (scientific[i] >= '0' && scientific[i] <= '9') decimal.digits += scientific[i];
    decimal.exponent = std::atoi(scientific.c_str() + e + 1);
    return decimal;
}

// The decimal of as many digits one unit in the last place up or down.
Decimal neighbour(Decimal decimal, bool up) {
    std::string& digits = decimal.digits;
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++decimal.exponent;
        } else {
            ++digits[i - 1];
        }
    } else {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '0') digits[--i] = '9';
        if (i > 0) --digits[i - 1];
        if (digits[0] == '0') {
            // 1000 less one unit is 999 and then one more 9 below it.
            digits.erase(digits.begin());
            digits += '9';
            --decimal.exponent;
        }
    }
    return decimal;
}

// A decimal of `count` significant digits that reads back as the magnitude,
// the nearest such one: the correctly rounded digits, or where those miss
// (just above a power of two the doubles below lie closer together than
// those above) the neighbour on the other side.
std::optional<Decimal> readingBack(double magnitude, int count) {
    const Decimal nearest = decimalOf(printed("%.*e", count - 1, magnitude));
    if (readsBack(nearest.scientific(false), magnitude)) return nearest;
    for (const bool up : {true, false}) {
        const Decimal other = neighbour(nearest, up);
        if (readsBack(other.scientific(false), magnitude)) return other;
    }
    return std::nullopt;
}

}  // namespace

std::string formatShortest(double value) {
    std::string text;
    if (wordFor(value, text)) return text;
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const CLocale c;
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    // The fewest significant digits that read back: once some count does,
    // every larger one does too, so a binary search finds it.
    int lo = 1;
    int hi = 17;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (readingBack(magnitude, mid)) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    Decimal decimal = *readingBack(magnitude, lo);
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
    const std::string scientific = decimal.scientific(negative);
    const std::string& digits = decimal.digits;
    const int exponent = decimal.exponent;
    const int count = static_cast<int>(digits.size());

    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number: its exact digits, which are as many as the
        // shortest ones padded with zeros and nearer (no difference at all).
        fixed = printed("%.*f", 0, value);
    } else {
        fixed = negative ? "-" : "";
        if (exponent >= 0) {
            fixed += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + '.' +
                     digits.substr(static_cast<std::size_t>(exponent) + 1);
        } else {
            fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
    }
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

std::string formatSignificant(double value, int digits) {
    std::string text;
    if (wordFor(value, text)) return text;
    const CLocale c;
    return printed("%.*g", digits, value);
}

std::from_chars_result parseNumber(const char* first, const char* last, double& value) {
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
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
            if (close != last && *close == ')') at = close + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {at, std::errc{}};
    }

    const char* start = at;
    bool anyDigit = false;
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
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (at != last && lower(*at) == 'e') {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        if (exponent != last && isDigit(*exponent)) {
            at = exponent;
            while (at != last && isDigit(*at)) ++at;
        }
    }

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
