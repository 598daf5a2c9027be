#pragma once
// Floating-point numbers as text, written and read exactly as the standard
// library's <charconv> does (which not every standard library has for
// doubles), in the C locale whatever locale the program has set, so that a
// recording holds the same bytes on every build.

#include <charconv>
#include <string>

namespace dravenix {

// The shortest text that reads back as `value`, as std::to_chars(value)
// writes it: fixed or scientific notation, whichever is shorter (fixed on a
// tie); "inf", "-inf" and "nan" for the values without digits.
std::string formatShortest(double value);

// `value` rounded to `digits` significant digits (1 to 17), as
// std::to_chars(value, std::chars_format::general, digits) writes it: fixed
// for decimal exponents from -4 to digits - 1, scientific otherwise,
// trailing zeros dropped.
std::string formatSignificant(double value, int digits);

// Reads the longest number at the start of [first, last) as
// std::from_chars(first, last, value) does: an optional '-', digits with
// at most one '.', an optional exponent, or inf/infinity/nan; no leading
// spaces or '+', no hexadecimal. The nearest double, ties to even. On no
// number: errc::invalid_argument, `value` untouched, ptr == first. On a
// number too large or too small for a double: errc::result_out_of_range,
// `value` untouched, ptr past the number.
std::from_chars_result parseNumber(const char* first, const char* last, double& value);

}  // namespace dravenix
