#include <gtest/gtest.h>

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "program/parse_number.h"

namespace dravenix {
namespace {

constexpr double kUntouched = -7.25;

struct Reading {
    double value = kUntouched;
    long length = 0;
    std::errc error{};
};

Reading parsed(const std::string& text) {
    Reading reading;
    const auto [end, error] = parseNumber(text.data(), text.data() + text.size(), reading.value);
    reading.length = end - text.data();
    reading.error = error;
    return reading;
}

// What every build must read, whatever its standard library has: the value
// to the bit (kUntouched where it must stay as it was), the characters read
// and the error.
TEST(ParseNumber, ReadsAsCharconvDoes) {
    constexpr std::errc ok{};
    constexpr std::errc invalid = std::errc::invalid_argument;
    constexpr std::errc range = std::errc::result_out_of_range;
    struct Row {
        const char* text;
        double value;
        long length;
        std::errc error;
    };
    const std::vector<Row> rows{
        {"0", 0.0, 1, ok},
        {"-0", -0.0, 2, ok},
        {"0.1", 0.1, 3, ok},
        {"0.30000000000000004", 0.1 + 0.2, 19, ok},
        {"0.3333333333333333", 1.0 / 3.0, 18, ok},
        {"123456789.125", 123456789.125, 13, ok},
        {"1e+09", 1e9, 5, ok},
        {"1e-05", 0.00001, 5, ok},
        {"1.5e-07", 1.5e-7, 7, ok},
        {"9007199254740993", 9007199254740992.0, 16, ok},
        {"5e-324", 5e-324, 6, ok},
        {"1.7976931348623157e+308", 1.7976931348623157e308, 23, ok},
        {"-2.5", -2.5, 4, ok},
        {".5", 0.5, 2, ok},
        {"5.", 5.0, 2, ok},
        {"1e", 1.0, 1, ok},
        {"1e+", 1.0, 1, ok},
        {"2E-3x", 0.002, 4, ok},
        {"0x10", 0.0, 1, ok},
        {"1.2.3", 1.2, 3, ok},
        {"00012", 12.0, 5, ok},
        {"Infinity", HUGE_VAL, 8, ok},
        {"-inf", -HUGE_VAL, 4, ok},
        {"-", kUntouched, 0, invalid},
        {"+1", kUntouched, 0, invalid},
        {" 1", kUntouched, 0, invalid},
        {".", kUntouched, 0, invalid},
        {"", kUntouched, 0, invalid},
        {"1e400", kUntouched, 5, range},
        {"1e-400", kUntouched, 6, range},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const Reading reading = parsed(row.text);
        EXPECT_EQ(std::memcmp(&reading.value, &row.value, sizeof row.value), 0) << reading.value;
        EXPECT_EQ(reading.length, row.length);
        EXPECT_EQ(reading.error, row.error);
    }
}

// A locale that writes a decimal comma: the installed one, or one compiled
// into a scratch folder when localedef and its sources are there.
class CommaLocale {
public:
    CommaLocale() {
        locale_ = ::newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
        if (locale_ != static_cast<locale_t>(nullptr)) return;
        std::string pattern = testing::TempDir() + "dravenix-locale-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        const std::string command = "localedef -i de_DE -f UTF-8 '" + folder_ + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        ::setenv("LOCPATH", folder_.c_str(), 1);
        locale_ = ::newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
        ::unsetenv("LOCPATH");
    }
    ~CommaLocale() {
        if (locale_ != static_cast<locale_t>(nullptr)) ::freelocale(locale_);
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    locale_t get() const { return locale_; }

private:
    locale_t locale_ = static_cast<locale_t>(nullptr);
    std::string folder_;
};

TEST(ParseNumber, IgnoresTheProgramsLocale) {
    // The terminal sets the locale from the environment for curses; a locale
    // with a decimal comma must change nothing here.
    const CommaLocale comma;
    if (comma.get() == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "no de_DE.UTF-8 locale, and localedef could not make one";
    const locale_t previous = ::uselocale(comma.get());
    char printfText[32];
    std::snprintf(printfText, sizeof printfText, "%.1f", 2.5);
    const Reading reading = parsed("2.75");
    ::uselocale(previous);
#ifdef __EMSCRIPTEN__
    // Emscripten's C library (musl) takes any locale name and always writes '.'.
    if (std::string(printfText) == "2.5") GTEST_SKIP() << "this C library's locales have no decimal comma";
#endif
    // The locale does have the comma, or this proves nothing.
    ASSERT_STREQ(printfText, "2,5");
    EXPECT_EQ(reading.value, 2.75);
    EXPECT_EQ(reading.length, 4);
    EXPECT_EQ(reading.error, std::errc{});
}

#if defined(__GLIBCXX__)
// The native library's <charconv> is the reference: a large table of values
// of every size, and clock readings and steps as recordings hold them.
std::vector<double> tableOfValues(std::uint64_t seed) {
    std::vector<double> values;
    std::mt19937_64 random(seed);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
    }
    std::uniform_real_distribution<double> seconds(0.0, 1e6);
    for (int i = 0; i < 20000; ++i) values.push_back(seconds(random));
    std::uniform_int_distribution<int> exponent(-330, 310);
    for (int i = 0; i < 5000; ++i) values.push_back(std::pow(10.0, exponent(random)));
    // A clock that ticks in steps of a frame, a millisecond and a nanosecond.
    double clock = 0.0;
    for (int i = 0; i < 5000; ++i) values.push_back(clock += 1.0 / 60.0);
    for (int i = 0; i < 5000; ++i) values.push_back(clock += 0.001);
    for (int i = 0; i < 5000; ++i) values.push_back(clock += 1e-9);
    for (int i = 1; i < 3000; ++i) values.push_back(i * 0.1);
    for (int i = 0; i < 64; ++i) values.push_back(std::ldexp(1.0, i * 17 - 540));
    values.insert(values.end(), {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::max(), std::numeric_limits<double>::epsilon(), 1e21,
                                 1e23, 123456789012345680000.0, 0.5, 2.5, 1e16, 9.5e15});
    return values;
}

TEST(ParseNumber, MatchesCharconvOverALargeTable) {
    const std::uint64_t seed = testing::UnitTest::GetInstance()->random_seed() + 20261221u;
    SCOPED_TRACE("seed " + std::to_string(seed));
    int mismatches = 0;
    for (const double value : tableOfValues(seed)) {
        for (const double signedValue : {value, -value}) {
            // The texts <charconv> writes of it: the shortest, and rounded
            // to a range of significant digits.
            char buffer[400];
            const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, signedValue);
            std::vector<std::string> texts{std::string(buffer, shortest.ptr)};
            for (int digits = 1; digits <= 17; digits += (digits < 4 || digits > 14) ? 1 : 5) {
                const auto general =
                    std::to_chars(buffer, buffer + sizeof buffer, signedValue, std::chars_format::general, digits);
                texts.emplace_back(buffer, general.ptr);
            }
            // Read back whole, and cut short where a number may stop.
            for (const std::string& text : texts) {
                for (const std::size_t cut : {text.size(), text.size() - 1, text.find('e') + 2, text.find('.') + 1}) {
                    const std::string piece = text.substr(0, std::min(cut, text.size()));
                    double ours = 1.25;
                    double theirs = 1.25;
                    const auto a = parseNumber(piece.data(), piece.data() + piece.size(), ours);
                    const auto b = std::from_chars(piece.data(), piece.data() + piece.size(), theirs);
                    if ((a.ptr != b.ptr || a.ec != b.ec || std::memcmp(&ours, &theirs, sizeof ours) != 0) &&
                        ++mismatches < 10)
                        ADD_FAILURE() << "reading '" << piece << "'";
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}
#endif

}  // namespace
}  // namespace dravenix
