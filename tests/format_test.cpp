// The formatter: the rounding rule, C's conversions, and agreement with the
// C library wherever the rule's two roundings cannot differ from its own.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "conio/compiled_format.hpp"
#include "conio/conio.hpp"
#include "conio/detail/digits.hpp"

namespace {

std::string formatted(const char* format_text, double value) {
    char out[4096];
    const std::size_t length =
        conio::format(out, sizeof out, conio::runtime_format(format_text), value);
    EXPECT_LT(length, sizeof out);
    return out;
}

struct float_case {
    const char* format;
    double value;
    const char* expected;
};

void check_rows(const float_case* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(std::string(rows[i].format) + " of " + std::to_string(rows[i].value));
        EXPECT_EQ(formatted(rows[i].format, rows[i].value), rows[i].expected);
    }
}

TEST(FormatRule, HalvesRoundUpAfterSixteenDigits) {
    const float_case rows[] = {
        {"%.3lf", 0.0625, "0.063"},
        {"%.3lf", 0.8125, "0.813"},
        {"%.4lf", std::strtod("0.00015", nullptr), "0.0002"},
        {"%.4lf", 0.03125, "0.0313"},
        {"%.0f", 4503599627370494.5, "4503599627370495"},
        {"%.0f", 0.5, "1"},
        {"%.0f", 2.5, "3"},
        {"%.1f", 0.25, "0.3"},
        {"%.2f", 1.005, "1.01"},  // the double lies below 1.005, its 16 digits do not
        {"%.3lf", 0.4375, "0.438"},
        {"%.20f", 0.1, "0.10000000000000000000"},
        {"%.17g", 0.1, "0.1"},
        {"%.17e", 0.1, "1.00000000000000000e-01"},
        {"%.0f", 1e23, "99999999999999990000000"},  // 9.9999999999999991611392e22
    };
    check_rows(rows, std::size(rows));
}

TEST(FormatRule, ZeroAndRoundingToZero) {
    const float_case rows[] = {
        {"%6.3lf", -3.5e-15, "-0.000"}, {"%6.3lf", -0.0, " 0.000"},   {"%6.3lf", 0.0, " 0.000"},
        {"%.0f", -0.4, "-0"},           {"%e", -0.0, "0.000000e+00"}, {"%g", -0.0, "0"},
        {"%+.1f", -0.0, "+0.0"},        {"%.3f", 0.0004, "0.000"},    {"%.3f", 0.0005, "0.001"},
        {"%.2f", -0.004, "-0.00"},
    };
    check_rows(rows, std::size(rows));
}

TEST(FormatRule, CarriesThroughExponentAndStyle) {
    const float_case rows[] = {
        {"%.3e", 9.9996, "1.000e+01"},   {"%.0e", 9.5, "1e+01"},       {"%.2f", 9.999, "10.00"},
        {"%.3g", 999.7, "1e+03"},        {"%#.3g", 999.7, "1.00e+03"}, {"%g", 999999.5, "1e+06"},
        {"%g", 0.00009999995, "0.0001"}, {"%.1e", -9.96, "-1.0e+01"},  {"%.0f", 99.5, "100"},
    };
    check_rows(rows, std::size(rows));
}

TEST(FormatRule, GeneralStyleChoiceAndTrailingZeros) {
    const float_case rows[] = {
        {"%g", 0.0001, "0.0001"},
        {"%g", 0.00001, "1e-05"},
        {"%g", 100000, "100000"},
        {"%g", 1e6, "1e+06"},
        {"%g", 123456789.0, "1.23457e+08"},
        {"%g", 1.5, "1.5"},
        {"%.0g", 25, "3e+01"},
        {"%#g", 1.0, "1.00000"},
        {"%#.0f", 2.0, "2."},
        {"%#.0e", 2.0, "2.e+00"},
        {"%G", 1e-10, "1E-10"},
        {"%g", 0.0, "0"},
        {"%#.20g", 1.0 / 3, "0.33333333333333330000"},
        {"%.20g", 1.0 / 3, "0.3333333333333333"},
        // The double is 1.00000000000000005250476...e+300; past 16 digits only zeros show.
        {"%.20e", 1e300, "1.00000000000000000000e+300"},
    };
    check_rows(rows, std::size(rows));
}

TEST(FormatRule, WholeDoubleRange) {
    std::string largest = "1797693134862316" + std::string(293, '0') + ".000000";
    EXPECT_EQ(formatted("%f", DBL_MAX), largest);
    EXPECT_EQ(formatted("%f", -DBL_MAX), "-" + largest);
    EXPECT_EQ(formatted("%.3e", 4.9406564584124654e-324), "4.941e-324");
    EXPECT_EQ(formatted("%.15e", 2.2250738585072009e-308), "2.225073858507201e-308");
    EXPECT_EQ(formatted("%.0f", 1e-320), "0");
    EXPECT_EQ(formatted("%.325f", 4.9406564584124654e-324), "0." + std::string(323, '0') + "49");
    EXPECT_EQ(formatted("%.3e", 1e308), "1.000e+308");
}

// The quick fixed path's tie left to the full path still rounds up.
TEST(FormatRule, TieReachedByTheFirstRoundingRoundsUp) {
    EXPECT_EQ(formatted("%.4f", 0.12344999999999999), "0.1235");
}

TEST(FormatDigits, DivisionByPowersOfTenAndDigitCounts) {
    using conio::detail::POWER_OF_TEN;
    std::mt19937_64 random(7);
    for (int j = 1; j < 20; ++j) {
        std::vector<std::uint64_t> values = {0, 1, (std::uint64_t{1} << 63) - 1};
        for (std::uint64_t m : {std::uint64_t{1}, std::uint64_t{7}, std::uint64_t{99999}}) {
            if (m > ((std::uint64_t{1} << 63) - 1) / POWER_OF_TEN[j]) continue;
            values.push_back(m * POWER_OF_TEN[j] - 1);
            values.push_back(m * POWER_OF_TEN[j]);
        }
        for (int i = 0; i < 20000; ++i) values.push_back(random() >> (1 + random() % 63));
        for (std::uint64_t n : values) {
            ASSERT_EQ(conio::detail::divide_by_power_of_ten(n, j), n / POWER_OF_TEN[j])
                << n << " / 10^" << j;
        }
    }
    EXPECT_EQ(conio::detail::digit_count(0), 1);
    for (int digits = 1; digits < 20; ++digits) {
        const std::uint64_t low = POWER_OF_TEN[digits - 1];
        for (std::uint64_t n : {low, low + 1, low * 2 - 1, low * 10 - 1}) {
            EXPECT_EQ(conio::detail::digit_count(n), digits) << n;
        }
    }
}

TEST(FormatSpecials, InfinityAndNan) {
    const double inf = INFINITY;
    const float_case rows[] = {
        {"%f", inf, "inf"},     {"%F", inf, "INF"},      {"%e", -inf, "-inf"},
        {"%G", -inf, "-INF"},   {"%f", NAN, "nan"},      {"%E", -NAN, "NAN"},
        {"%6f", inf, "   inf"}, {"%06f", inf, "   inf"}, {"%-6fX", NAN, "nan   X"},
        {"%+f", inf, "+inf"},
    };
    check_rows(rows, std::size(rows));
}

TEST(FormatConversions, IntegersCharactersStrings) {
    char out[256];
    struct {
        std::string actual;
        const char* expected;
    } rows[] = {
        {(conio::format(out, sizeof out, "%d|%i|%u", -42, 7, 42u), out), "-42|7|42"},
        {(conio::format(out, sizeof out, "%5d|%-5d|%05d|%+d|% d", 42, 42, -42, 42, 42), out),
         "   42|42   |-0042|+42| 42"},
        {(conio::format(out, sizeof out, "%.3d|%.0d|%8.3d|%08.3d", 7, 0, -7, 7), out),
         "007||    -007|     007"},
        {(conio::format(out, sizeof out, "%x|%#X|%o|%#o", 255u, 255u, 8u, 8u), out),
         "ff|0XFF|10|010"},
        {(conio::format(out, sizeof out, "%u|%hd|%hu|%hhd", -1, 70000, -1, 300), out),
         "4294967295|4464|65535|44"},
        {(conio::format(out, sizeof out, "%ld|%lu|%lld", INT64_MIN, UINT64_MAX, 1LL), out),
         "-9223372036854775808|18446744073709551615|1"},
        {(conio::format(out, sizeof out, "%c%c|%3c|%-3c|", 'o', 107, 'x', 'y'), out),
         "ok|  x|y  |"},
        {(conio::format(out, sizeof out, "%s|%8s|%-8s|%.3s|%s", "ab", "ab", "ab", "abcdef",
                        static_cast<const char*>(nullptr)),
          out),
         "ab|      ab|ab      |abc|(null)"},
        {(conio::format(out, sizeof out, "%*d|%-*d|%.*f", 4, 1, 3, 2, 2, 0.125), out),
         "   1|2  |0.13"},
        {(conio::format(out, sizeof out, "100%% of %s%%", "it"), out), "100% of it%"},
        {(conio::format(out, sizeof out, "%Lf|%lf|%hf", 1.5L, 2.5, 3.5), out),
         "1.500000|2.500000|3.500000"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected);
}

// A format given at run time is not checked: what it prints where its
// arguments do not fit (a checked format with these would not compile).
TEST(FormatConversions, MismatchedMissingAndUnknown) {
    char out[256];
    conio::format(out, sizeof out, conio::runtime_format("%d items"), "text");
    EXPECT_STREQ(out, "%!d items");
    conio::format(out, sizeof out, conio::runtime_format("%s|%f|%c|%d"), 1, 2, 2.5, 1.5);
    EXPECT_STREQ(out, "%!s|%!f|%!c|%!d");
    conio::format(out, sizeof out, conio::runtime_format("%d and %d"), 1);
    EXPECT_STREQ(out, "1 and %!d");
    conio::format(out, sizeof out, conio::runtime_format("%n|%a|%5k|end%"), 1, 2, 3);
    EXPECT_STREQ(out, "%n|%a|%5k|end%");
    conio::format(out, sizeof out, conio::runtime_format("plain"), 1, 2);
    EXPECT_STREQ(out, "plain");
}

// A choice of two checked formats takes the one its condition names when
// the program runs, as its own call would.
TEST(FormatConversions, EitherOfTwoFormats) {
    char out[64];
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        conio::format(out, sizeof out, conio::either<"[%*d]", "(%-*d)">(first), 5, 42);
        EXPECT_STREQ(out, first ? "[   42]" : "(42   )");
        conio::format(out, sizeof out, conio::either<"%.*f mm", "%%%.*f">(first), 2, 1.5);
        EXPECT_STREQ(out, first ? "1.50 mm" : "%1.50");
    }
}

// Formats compiled into the program: the table's row, the other short
// and quick fixed widths, literal text alone, and formats the compiled
// code writes piece by piece: '*' widths and precisions (negative ones
// too), unknown and cut-short directives (a '*' in one still takes its
// argument), integers, characters and strings.
constexpr char ROW[] = "%6.3lf  %6.3lf\r\n";
constexpr char SHORT_AND_QUICK[] = "[%4.1f|%16.1lf|%10.2F|%.3f|%#5.0f|%24.19f]";
constexpr char MIXED[] = "%6.3lf %d";
constexpr char LITERAL[] = "no 100%% conversion";

template <conio::format_string Text, typename... Args>
void expect_compiled_like_format(const Args&... args) {
    constexpr conio::compiled_format<Text> compiled;
    // Every buffer size, from none to more than the text needs: the cut
    // text, its NUL and the length match format() and nothing is written
    // past the size.
    for (std::size_t size = 0; size <= 160; ++size) {
        char expected[168];
        char actual[168];
        std::memset(expected, '#', sizeof expected);
        std::memset(actual, '#', sizeof actual);
        const std::size_t expected_length = conio::format(expected, size, Text.text, args...);
        const std::size_t actual_length = compiled.format(actual, size, args...);
        ASSERT_EQ(actual_length, expected_length) << Text.text << " size " << size;
        ASSERT_EQ(std::memcmp(actual, expected, sizeof actual), 0) << Text.text << " size " << size;
    }
}

TEST(FormatCompiled, SameTextAsFormat) {
    // Inside and outside the short field's bound, negative values that
    // round to zero, zeros of both signs, subnormals, half-way values,
    // the largest doubles, infinities and NaN.
    const double values[] = {0.875,   0.125,    8.9994,   8.9995,    -8.9995,  9.0,
                             99.95,   -0.0004,  -0.0,     0.0,       4.9e-324, 0.0005,
                             0.00049, 1.0005,   2.675,    1e13,      8.99e12,  -123456.5,
                             1e300,   -DBL_MAX, INFINITY, -INFINITY, NAN,      0.1 + 0.2};
    for (const double a : values) {
        for (const double b : {0.5, -2.0, 1e15}) {
            expect_compiled_like_format<ROW>(a, b);
            expect_compiled_like_format<SHORT_AND_QUICK>(a, b, -a, a * 1e-3, b, a);
            expect_compiled_like_format<MIXED>(a, 7);
        }
        expect_compiled_like_format<ROW>(static_cast<float>(a), a);
        for (const int star : {-9, -1, 0, 3, 12, 30}) {
            expect_compiled_like_format<"[%*.3f|%.*f|%-*.*e|%0*.*g]">(star, a, star, a, star, star,
                                                                      a, 12, star, a);
            expect_compiled_like_format<"%u,%.*f,%.*f,%.*f,">(7u, 4, a, star, a, 3, -a);
        }
    }
    expect_compiled_like_format<LITERAL>();
    expect_compiled_like_format<"%n|%a|%5k|%*k|end%">(4);
    expect_compiled_like_format<"[%y%*">(2);
    expect_compiled_like_format<"%d|%-5s|%+.2e|%%|%c|%#x|%.3s">(-42, "ab", 0.0625, 'c', 255u,
                                                                "abcdef");
    expect_compiled_like_format<"%hhd|%hu|%lld|%5c|%s">(300, -1, INT64_MIN, 'x',
                                                        static_cast<const char*>(nullptr));
}

TEST(FormatBuffer, CutsLikeSnprintfAndCountsTheWhole) {
    char out[8];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(conio::format(out, 5, "%s", "hello world"), 11u);
    EXPECT_STREQ(out, "hell");
    EXPECT_EQ(out[5], '#');
    EXPECT_EQ(conio::format(out, 0, "%d", 12345), 5u);
    EXPECT_EQ(out[0], 'h');
    EXPECT_EQ(conio::format(out, 1, "%f", 1.0), 8u);
    EXPECT_STREQ(out, "");
    char large[16];
    EXPECT_EQ(conio::format(large, sizeof large, "%1000000000d", 1), 1000000000u);
    EXPECT_EQ(std::string(large), std::string(15, ' '));
    EXPECT_EQ(conio::format(large, sizeof large, "%.400f", 1.0), 402u);
}

// True when the first `kept` significant digits of `value` might be rounded
// differently by the rule than by exact rounding, judged from the exact
// digits the C library prints: a tail of 4999... or 5000... up to the 16th
// digit, or 16 shown digits or more.
bool rule_may_matter(double value, long kept) {
    if (kept >= 16) return true;
    if (kept < 0) return false;
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.40e", std::fabs(value));
    std::string digits;
    for (const char* c = exact; *c != 'e'; ++c) {
        if (*c != '.') digits += *c;
    }
    const std::string tail = digits.substr(static_cast<std::size_t>(kept), 16 - kept);
    if (tail.empty()) return false;
    const bool nines = tail[0] == '4' && tail.find_first_not_of('9', 1) == std::string::npos;
    const bool zeros = tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos;
    return nines || zeros;
}

TEST(FormatOracle, AgreesWithCLibraryWhereTheRuleCannotMatter) {
    std::mt19937_64 random(4242);
    const char letters[] = "fFeEgG";
    const char* flag_sets[] = {"", "-", "+", " ", "0", "#", "-+", "0+", "#0", " -"};
    int compared = 0;
    for (int i = 0; i < 300000; ++i) {
        double value = std::bit_cast<double>(random());
        if (std::isnan(value)) continue;
        if (i % 3 == 0)
            value = std::ldexp(static_cast<double>(random() >> 11),
                               static_cast<int>(random() % 120) - 90);
        if (value == 0) continue;
        const char letter = letters[random() % 6];
        const char* flags = flag_sets[random() % std::size(flag_sets)];
        const bool general = letter == 'g' || letter == 'G';
        if (general && std::strchr(flags, '#') != nullptr) continue;  // glibc's carry bug
        const int precision = static_cast<int>(random() % 21);
        const int width = static_cast<int>(random() % 30);
        char format_text[32];
        std::snprintf(format_text, sizeof format_text, "%%%s%d.%d%c", flags, width, precision,
                      letter);

        long kept = 0;
        if (std::isfinite(value)) {
            const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
            if (letter == 'f' || letter == 'F')
                kept = exponent + precision + 1;
            else if (general)
                kept = precision == 0 ? 1 : precision;
            else
                kept = precision + 1;
            // log10 may be off by one near powers of ten: judge both.
            if (rule_may_matter(value, kept) || rule_may_matter(value, kept + 1) ||
                rule_may_matter(value, kept - 1)) {
                continue;
            }
        }
        char expected[1024];
        char actual[1024];
        std::snprintf(expected, sizeof expected, format_text, value);
        conio::format(actual, sizeof actual, conio::runtime_format(format_text), value);
        ASSERT_STREQ(actual, expected) << format_text << " of " << std::hexfloat << value;
        ++compared;
    }
    EXPECT_GT(compared, 100000);
}

TEST(FormatOracle, IntegersAgreeWithCLibrary) {
    std::mt19937_64 random(99);
    const char letters[] = "diuxXo";
    const char* flag_sets[] = {"", "-", "+", " ", "0", "#", "-+", "0 ", "#0"};
    for (int i = 0; i < 100000; ++i) {
        const auto value = static_cast<long long>(random() >> (random() % 64));
        const long long signed_value = (random() & 1) != 0 ? -value : value;
        const char letter = letters[random() % 6];
        char format_text[32];
        const int precision = static_cast<int>(random() % 25) - 1;
        if (precision < 0) {
            std::snprintf(format_text, sizeof format_text, "%%%s%dll%c",
                          flag_sets[random() % std::size(flag_sets)],
                          static_cast<int>(random() % 25), letter);
        } else {
            std::snprintf(format_text, sizeof format_text, "%%%s%d.%dll%c",
                          flag_sets[random() % std::size(flag_sets)],
                          static_cast<int>(random() % 25), precision, letter);
        }
        char expected[128];
        char actual[128];
        std::snprintf(expected, sizeof expected, format_text, signed_value);
        conio::format(actual, sizeof actual, conio::runtime_format(format_text), signed_value);
        ASSERT_STREQ(actual, expected) << format_text << " of " << signed_value;
    }
}

}  // namespace
