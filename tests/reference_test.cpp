// The real formatter against the simple reference of the rounding rule,
// over random doubles of the whole range and every precision from 0 to 20.
// GROOVE_REFERENCE_COUNT sets how many values (CI runs a smaller count).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "conio/compiled_format.hpp"
#include "conio/conio.hpp"
#include "reference_rule.hpp"

namespace {

long value_count() {
    const char* setting = std::getenv("GROOVE_REFERENCE_COUNT");
    return setting != nullptr ? std::atol(setting) : 40000;
}

// Random finite doubles: raw bit patterns over the whole range, values
// near the table's magnitudes, and decimal texts with a 5 where a rounding
// falls.
double pick(std::mt19937_64& random) {
    switch (random() % 3) {
        case 0: {
            double value = 0;
            do {
                value = std::bit_cast<double>(random());
            } while (!std::isfinite(value));
            return value;
        }
        case 1:
            return std::ldexp(static_cast<double>(random() >> 11),
                              static_cast<int>(random() % 80) - 70);
        default: {
            char text[64];
            std::snprintf(text, sizeof text, "%s%llu.%0*llu5e%d", random() % 2 ? "-" : "",
                          static_cast<unsigned long long>(random() % 1000),
                          static_cast<int>(random() % 12 + 1),
                          static_cast<unsigned long long>(random() % 1000000000000ULL),
                          static_cast<int>(random() % 40) - 20);
            return std::strtod(text, nullptr);
        }
    }
}

TEST(ReferenceRule, KnownAnswers) {
    EXPECT_EQ(reference::fixed(0.0625, 3), "0.063");
    EXPECT_EQ(reference::fixed(-3.5e-15, 3), "-0.000");
    EXPECT_EQ(reference::fixed(4503599627370494.5, 0), "4503599627370495");
    EXPECT_EQ(reference::scientific(9.9996, 3), "1.000e+01");
    EXPECT_EQ(reference::fixed(0.5, 0), "1");
    EXPECT_EQ(reference::scientific(4.9406564584124654e-324, 2), "4.94e-324");
}

// `text` right-aligned in at least `width` characters.
std::string padded(std::string text, int width) {
    if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// The text of `value` with `precision` decimals, right-aligned in `width`.
std::string expected_field(double value, int width, int precision) {
    return padded(reference::fixed(value, precision), width);
}

// Runs `check` on `count` random values spread over several threads and
// fails on the first text of a mismatch it gives ("" when the value
// agrees). Gives how many values were checked.
template <typename Check>
long check_random_values(long count, const Check& check) {
    const unsigned workers = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::atomic<long> mismatches{0};
    std::atomic<long> checked{0};
    std::vector<std::string> first_mismatch(workers);
    std::vector<std::thread> threads;
    for (unsigned worker = 0; worker < workers; ++worker) {
        threads.emplace_back([&, worker] {
            std::mt19937_64 random(1000 + worker);
            for (long i = worker; i < count; i += workers) {
                const std::string mismatch = check(random);
                if (!mismatch.empty() && mismatches++ == 0) first_mismatch[worker] = mismatch;
                ++checked;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::string& text : first_mismatch) {
        if (!text.empty()) ADD_FAILURE() << text;
    }
    EXPECT_EQ(mismatches.load(), 0);
    return checked.load();
}

TEST(ReferenceRule, FormatterAgreesOnRandomDoubles) {
    const long checked = check_random_values(value_count(), [](std::mt19937_64& random) {
        const double value = pick(random);
        char format_text[16];
        char actual[1024];
        for (int precision = 0; precision <= 20; ++precision) {
            for (char letter : {'f', 'e'}) {
                std::snprintf(format_text, sizeof format_text, "%%.%d%c", precision, letter);
                conio::format(actual, sizeof actual, conio::runtime_format(format_text), value);
                const std::string expected = letter == 'f'
                                                 ? reference::fixed(value, precision)
                                                 : reference::scientific(value, precision);
                if (expected != actual) {
                    return std::string(format_text) + " of " + std::to_string(value) + ": " +
                           actual + " != " + expected;
                }
            }
        }
        return std::string();
    });
    std::printf("reference check: %ld values, precisions 0 to 20, %%f and %%e\n", checked);
}

constexpr char TABLE_ROW[] = "%6.3lf  %6.3lf\r\n";

// Columns of a table: every width from 1 to 17 at 1 to 3 decimals, which
// the short fixed writer takes below each width's bound, and the table's
// compiled row. Half of the values are random doubles, half lie within a
// column's reach.
TEST(ReferenceRule, ColumnsAgreeOnRandomDoubles) {
    const long checked = check_random_values(value_count(), [](std::mt19937_64& random) {
        const double value =
            random() % 2 == 0
                ? pick(random)
                : std::ldexp(static_cast<double>(static_cast<std::int64_t>(random()) >> 11),
                             -static_cast<int>(random() % 60) - 10);
        char format_text[16];
        char actual[1024];
        for (int precision = 1; precision <= 3; ++precision) {
            const std::string text = reference::fixed(value, precision);
            for (int width = 1; width <= 17; ++width) {
                std::snprintf(format_text, sizeof format_text, "%%%d.%dlf", width, precision);
                conio::format(actual, sizeof actual, conio::runtime_format(format_text), value);
                if (padded(text, width) != actual) {
                    return std::string(format_text) + " of " + std::to_string(value) + ": " +
                           actual + " != " + padded(text, width);
                }
            }
        }
        constexpr conio::compiled_format<TABLE_ROW> row;
        row.format(actual, sizeof actual, value, -value);
        const std::string expected_row =
            expected_field(value, 6, 3) + "  " + expected_field(-value, 6, 3) + "\r\n";
        if (expected_row != actual) {
            return "row of " + std::to_string(value) + ": " + actual + " != " + expected_row;
        }
        return std::string();
    });
    std::printf("column check: %ld values, widths 1 to 17, 1 to 3 decimals\n", checked);
}

// Right-aligned fields whose value lies at the magnitude where the text
// just fills the width, or just passes it: below 0.9 x 10^d, with d the
// places left for integer digits, the field is the width alone; at and
// above, the text decides. Near zero: zeros of both signs, subnormals and
// negative values that round to zero.
std::vector<double> boundary_values(int width, int precision) {
    const int digits = std::max(1, width - 2 - precision);
    const double bound = 0.9 * std::pow(10.0, digits);
    const double unit = std::pow(10.0, -precision);
    std::vector<double> values;
    for (double value : {bound, std::nextafter(bound, 0.0), std::nextafter(bound, 1e300),
                         10 * bound / 9 - unit / 2, 10 * bound / 9 - unit, bound / 10, unit / 2,
                         std::nextafter(unit / 2, 0.0), 0.0, 4.9e-324, 0x1p-11}) {
        values.push_back(value);
        values.push_back(-value);
    }
    return values;
}

TEST(ReferenceRule, FieldsAtTheWidthBoundary) {
    char format_text[16];
    char actual[128];
    for (int width = 1; width <= 26; ++width) {
        for (int precision = 0; precision <= 19; ++precision) {
            std::snprintf(format_text, sizeof format_text, "%%%d.%dlf", width, precision);
            for (const double value : boundary_values(width, precision)) {
                conio::format(actual, sizeof actual, conio::runtime_format(format_text), value);
                EXPECT_EQ(actual, expected_field(value, width, precision))
                    << format_text << " of " << value;
            }
        }
    }
}

// The same for formats compiled into the program, whose widths are
// constants of the code that writes them: each short width of the
// table's writer at each of its precisions, and quick ones beside them.
template <conio::format_string Text, int Width, int Precision>
void expect_compiled_fields() {
    constexpr conio::compiled_format<Text> compiled;
    char actual[128];
    for (const double value : boundary_values(Width, Precision)) {
        compiled.format(actual, sizeof actual, value);
        EXPECT_EQ(actual, expected_field(value, Width, Precision)) << Text.text << " of " << value;
    }
}

constexpr char F4_1[] = "%4.1lf";
constexpr char F16_1[] = "%16.1lf";
constexpr char F5_2[] = "%5.2lf";
constexpr char F10_2[] = "%10.2lf";
constexpr char F6_3[] = "%6.3lf";
constexpr char F15_3[] = "%15.3lf";
constexpr char F16_3[] = "%16.3lf";
constexpr char F17_3[] = "%17.3lf";
constexpr char F6_0[] = "%6.0lf";
constexpr char F12_9[] = "%12.9lf";

TEST(ReferenceRule, CompiledFieldsAtTheWidthBoundary) {
    expect_compiled_fields<F4_1, 4, 1>();
    expect_compiled_fields<F16_1, 16, 1>();
    expect_compiled_fields<F5_2, 5, 2>();
    expect_compiled_fields<F10_2, 10, 2>();
    expect_compiled_fields<F6_3, 6, 3>();
    expect_compiled_fields<F15_3, 15, 3>();
    expect_compiled_fields<F16_3, 16, 3>();
    expect_compiled_fields<F17_3, 17, 3>();
    expect_compiled_fields<F6_0, 6, 0>();
    expect_compiled_fields<F12_9, 12, 9>();
}

// A column with room for one integer digit writes its digits from the left
// without a division: every count of units it holds, of either sign, at
// each of its precisions, through a compiled format and through the
// formatter.
template <conio::format_string Text, int Width, int Precision>
void expect_every_one_digit_field() {
    constexpr conio::compiled_format<Text> compiled;
    char actual[32];
    const double scale = std::pow(10.0, Precision);
    for (int units = 0; units < 9 * scale; ++units) {
        for (const double value : {units / scale, -units / scale}) {
            const std::string expected = expected_field(value, Width, Precision);
            compiled.format(actual, sizeof actual, value);
            ASSERT_EQ(actual, expected) << Text.text << " of " << value;
            conio::format(actual, sizeof actual, Text.text, value);
            ASSERT_EQ(actual, expected) << Text.text << " of " << value;
        }
    }
}

TEST(ReferenceRule, OneDigitColumnsAtEveryCount) {
    expect_every_one_digit_field<F4_1, 4, 1>();
    expect_every_one_digit_field<F5_2, 5, 2>();
    expect_every_one_digit_field<F6_3, 6, 3>();
}

}  // namespace
