/*
 * Tests the program's own number writer and reader, which must give the same text and the same
 * bits on every build. Hand-written rows fix the format, a locale with a decimal comma shows that
 * the locale does not matter, and with libstdc++ a large generated table is compared with
 * std::to_chars and std::from_chars. parsed() turns one read into a line of text for the first two
 * tests, and CommaLocale holds the locale and any scratch folder for the second. Doubles that were
 * read back are compared bit for bit, since == cannot tell 0 from -0.
 */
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

#include "console/exact_number.h"

namespace dravenix {
namespace {

// Reads text and gives the value, the number of characters used and the outcome as one line. The
// odd start value shows whether a failed read left its target alone: 1e400 gives '-7.25 5 range',
// with all five characters used but nothing stored.
std::string parsed(const std::string& text, double start = -7.25) {
    double value = start;
    const auto [end, error] = parseNumber(text.data(), text.data() + text.size(), value);
    const char* why = error == std::errc{}                            ? "ok"
                      : error == std::errc::invalid_argument          ? "invalid"
                      : error == std::errc::result_out_of_range       ? "range"
                                                                      : "other";
    return formatShortest(value) + " " + std::to_string(end - text.data()) + " " + why;
}

// What every build must write and read, whatever its standard library has.
TEST(ExactNumber, WritesAndReadsAsCharconvDoes) {
    struct Row {
        double value;
        const char* shortest;
        int digits;
        const char* significant;
    };
    // The shortest text has just enough digits to read back to the same double, in plain or
    // exponent form, whichever is shorter, and plain on a tie: 10000 and 1e+04 are both five
    // characters, so 10000 stays, while 0.0001 loses to 1e-04. The significant column rounds to
    // the given digits, an exact half to the even one, so -2.5 to one digit is -2.
    // 9007199254740993 is 2^53 + 1, which no double holds, so the literal itself already ends in
    // 992.
    const std::vector<Row> rows{
        {0.0, "0", 3, "0"},
        {-0.0, "-0", 3, "-0"},
        {0.1, "0.1", 17, "0.10000000000000001"},
        {0.1 + 0.2, "0.30000000000000004", 2, "0.3"},
        {1.0 / 3.0, "0.3333333333333333", 5, "0.33333"},
        {12.5, "12.5", 1, "1e+01"},
        {10000.0, "10000", 5, "10000"},
        {123456789.125, "123456789.125", 4, "1.235e+08"},
        {1e9, "1e+09", 10, "1000000000"},
        {0.001, "0.001", 3, "0.001"},
        {0.0001, "1e-04", 1, "0.0001"},
        {0.00001, "1e-05", 2, "1e-05"},
        {1.5e-7, "1.5e-07", 3, "1.5e-07"},
        {1e22, "1e+22", 3, "1e+22"},
        {9007199254740993.0, "9007199254740992", 17, "9007199254740992"},
        {5e-324, "5e-324", 3, "4.94e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308", 2, "1.8e+308"},
        {-2.5, "-2.5", 1, "-2"},
        {HUGE_VAL, "inf", 4, "inf"},
        {-HUGE_VAL, "-inf", 4, "-inf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shortest);
        EXPECT_EQ(formatShortest(row.value), row.shortest);
        EXPECT_EQ(formatSignificant(row.value, row.digits), row.significant);
        double back = 0.0;
        const std::string text = row.shortest;
        const auto [end, error] = parseNumber(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(error, std::errc{});
        EXPECT_EQ(end, text.data() + text.size());
        EXPECT_EQ(std::memcmp(&back, &row.value, sizeof back), 0);
    }

    // Value, characters read, error.
    struct Read {
        const char* text;
        const char* expected;
    };
    // Reading stops at the first character that cannot continue the number. An exponent without
    // digits is handed back, so 1e+ is 1 with one character used, and 0x10 is just 0. A leading
    // plus or space is refused outright.
    const std::vector<Read> reads{
        {"1.5", "1.5 3 ok"}, {".5", "0.5 2 ok"}, {"5.", "5 2 ok"},
        {"1e", "1 1 ok"}, {"1e+", "1 1 ok"}, {"2E-3x", "0.002 4 ok"},
        {"-", "-7.25 0 invalid"}, {"+1", "-7.25 0 invalid"}, {" 1", "-7.25 0 invalid"},
        {".", "-7.25 0 invalid"}, {"0x10", "0 1 ok"}, {"1.2.3", "1.2 3 ok"},
        {"1e400", "-7.25 5 range"}, {"1e-400", "-7.25 6 range"}, {"Infinity", "inf 8 ok"},
        {"-inf", "-inf 4 ok"}, {"00012", "12 5 ok"}, {"", "-7.25 0 invalid"},
    };
    for (const Read& read : reads) {
        SCOPED_TRACE(read.text);
        EXPECT_EQ(parsed(read.text), read.expected);
    }
}

// A locale that writes a decimal comma: the installed one, or one compiled
// into a scratch folder when localedef and its sources are there.
class CommaLocale {
public:
    // Leaves locale_ null if no step yields a locale, and the test then skips instead of failing.
    CommaLocale() {
        locale_ = ::newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
        if (locale_ != static_cast<locale_t>(nullptr)) return;
        std::string pattern = testing::TempDir() + "dravenix-locale-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        // mkdtemp replaces the X's inside the string itself, so folder_ is set only after it
        // succeeds and names the folder that was really made.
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
    // A copy would free the same locale twice.
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    locale_t get() const { return locale_; }

private:
    locale_t locale_ = static_cast<locale_t>(nullptr);
    std::string folder_;
};

TEST(ExactNumber, IgnoresTheProgramsLocale) {
    // The terminal sets the locale from the environment for curses; a locale
    // with a decimal comma must change nothing here.
    const CommaLocale comma;
    if (comma.get() == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "no de_DE.UTF-8 locale, and localedef could not make one";
    // uselocale switches only the calling thread. The results are kept in strings and the old
    // locale is put back before any check, because a failed ASSERT or a skip leaves the test at
    // once and comma's destructor then frees the locale.
    const locale_t previous = ::uselocale(comma.get());
    char printfText[32];
    std::snprintf(printfText, sizeof printfText, "%.1f", 2.5);
    const std::string shortest = formatShortest(1234.5678);
    const std::string significant = formatSignificant(0.015625, 3);
    const std::string read = parsed("2.75");
    ::uselocale(previous);
#ifdef __EMSCRIPTEN__
    // Emscripten's C library (musl) takes any locale name and always writes '.'.
    if (std::string(printfText) == "2.5") GTEST_SKIP() << "this C library's locales have no decimal comma";
#endif
    // The locale does have the comma, or this proves nothing.
    ASSERT_STREQ(printfText, "2,5");
    EXPECT_EQ(shortest, "1234.5678");
    EXPECT_EQ(significant, "0.0156");
    EXPECT_EQ(read, "2.75 4 ok");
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
        // Random bits taken as a double spread over the whole range of exponents and both signs;
        // NaN and infinity are left out.
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
    }
    std::uniform_real_distribution<double> seconds(0.0, 1e6);
    for (int i = 0; i < 20000; ++i) values.push_back(seconds(random));
    // The range runs past both ends of double: 10^-330 becomes 0 and 10^310 infinity.
    std::uniform_int_distribution<int> exponent(-330, 310);
    for (int i = 0; i < 5000; ++i) values.push_back(std::pow(10.0, exponent(random)));
    // A clock that ticks in steps of a frame, a millisecond and a nanosecond.
    double clock = 0.0;
    // Repeated adding lets rounding errors build up, which yields values whose shortest text is
    // long.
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

TEST(ExactNumber, MatchesCharconvOverALargeTable) {
    const std::uint64_t seed = testing::UnitTest::GetInstance()->random_seed() + 20261221u;
    SCOPED_TRACE("seed " + std::to_string(seed));
    int mismatches = 0;
    for (const double value : tableOfValues(seed)) {
        for (const double signedValue : {value, -value}) {
            char buffer[400];
            const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, signedValue);
            const std::string expected(buffer, shortest.ptr);
            // Every mismatch is counted but only the first nine are printed, across all three
            // kinds of check.
            if (formatShortest(signedValue) != expected && ++mismatches < 10)
                ADD_FAILURE() << "shortest of " << expected << ": " << formatShortest(signedValue);
            std::vector<std::string> texts{expected};
            for (int digits = 1; digits <= 17; digits += (digits < 4 || digits > 14) ? 1 : 5) {
                const auto general =
                    std::to_chars(buffer, buffer + sizeof buffer, signedValue, std::chars_format::general, digits);
                texts.emplace_back(buffer, general.ptr);
                if (formatSignificant(signedValue, digits) != texts.back() && ++mismatches < 10)
                    ADD_FAILURE() << digits << " digits of " << expected << ": " << formatSignificant(signedValue, digits);
            }
            // Read back whole, and cut short where a number may stop.
            for (const std::string& text : texts) {
                // Cuts for '1.5e-07' leave the whole text, '1.5e-0', '1.5e-' and '1.' in turn.
                // Where there is no e or dot, npos wraps round on adding, giving lengths 1 and 0,
                // so a single character and the empty text are tried too.
                for (const std::size_t cut : {text.size(), text.size() - 1, text.find('e') + 2, text.find('.') + 1}) {
                    const std::string piece = text.substr(0, std::min(cut, text.size()));
                    // Both start from the same value, so a failed read that stores something shows
                    // up as a difference.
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
