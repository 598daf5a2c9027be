#pragma once
// A number read exactly as the standard library's <charconv> reads it (which
// not every standard library has for doubles), in the C locale whatever
// locale the program has set, so that `--speed 2.5` means the same on every
// build and in every locale.

#include <charconv>

namespace dravenix {

// Reads the longest number at the start of [first, last) as
// std::from_chars(first, last, value) does: an optional '-', digits with
// at most one '.', an optional exponent, or inf/infinity/nan; no leading
// spaces or '+', no hexadecimal. The nearest double, ties to even. On no
// number: errc::invalid_argument, `value` untouched, ptr == first. On a
// number too large or too small for a double: errc::result_out_of_range,
// `value` untouched, ptr past the number.
std::from_chars_result parseNumber(const char* first, const char* last, double& value);

}  // namespace dravenix
