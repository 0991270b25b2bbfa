// cf, ndec, vpr and the engineering notation inside vpr.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "conio/conio.hpp"
#include "conio/grouping.hpp"
#include "console_capture.hpp"

namespace {

TEST(Cf, ClassifiesByTheLettersItHolds) {
    const struct {
        const char* spec;
        int kind;
    } rows[] = {
        {"c", 0},  {"s", 1},   {"hd", 2}, {"hi", 2},     {"hu", 3},       {"d", 4},  {"i", 4},
        {"u", 5},  {"ld", 6},  {"lu", 7}, {"f", 8},      {"e", 8},        {"g", 8},  {"E", 8},
        {"lf", 9}, {"Lf", 9},  {"le", 9}, {"lg", 9},     {"du", 5},       {"df", 8}, {"uf", 8},
        {"hf", 6}, {"hlf", 8}, {"l", 1},  {"lf sec", 0}, {"%d items", 1}, {"lx", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spec);
        console_capture console;
        EXPECT_EQ(conio::cf(row.spec), row.kind);
        EXPECT_EQ(console.take(), "");
    }
}

TEST(Cf, UnclassifiedSpecsPrintTheErrorLine) {
    const struct {
        const char* spec;
        int kind;
    } rows[] = {{"h", -3}, {"hl", -1}, {"x", -1}, {"", -1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spec);
        console_capture console;
        EXPECT_EQ(conio::cf(row.spec), row.kind);
        EXPECT_EQ(console.take(), "cf ERROR\n");
    }
}

TEST(Ndec, FewestExactDecimals) {
    const struct {
        double value;
        const char* spec;
        int decimals;
    } rows[] = {
        {1.0, "lf", 0},
        {0.25, "lf", 2},
        {0.0625, "lf", 4},
        {5.0, "lf", 0},
        {0.1, "lf", 1},
        {1.0 / 3, "lf", 9},  // a 17-digit double never reads back:     {1e-10, "lf", 0},
                             // {12345.678, "lg", 8},
        {12345.678, "le", 7},
        {16777217.5, "lf", 1},
        {12345678901234568.0, "lf", 10},
        {INFINITY, "lf", 0},
        {NAN, "lf", 0},
        {-0.0625, "lf", 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.spec) + " " + std::to_string(row.value));
        EXPECT_EQ(conio::ndec(&row.value, row.spec), row.decimals);
    }
    const float third = 1.0f / 3;
    EXPECT_EQ(conio::ndec(&third, "f"), 8);
}

std::string shown(const char* label, const void* value, const char* spec) {
    console_capture console;
    conio::vpr(label, value, spec);
    return console.take();
}

TEST(Vpr, ShowsEachKind) {
    const double one = 1.0, sixteenth = 0.0625, grouped = 1234.5, negative = -1234.5,
                 small = -123.5, lg = 12345.678;
    const std::int32_t million = 1234567;
    const std::int16_t lowest = -32768;
    const std::uint16_t highest = 65535;
    const float third = 1.0f / 3;
    const char letter = 'q';
    const std::int8_t byte = -5;
    const std::uint8_t ubyte = 200;
    const std::uint32_t ulong = 4000000000U;
    const struct {
        const char* label;
        const void* value;
        const char* spec;
        const char* printed;
    } rows[] = {
        {"", &one, "lf", "1"},
        {"", &sixteenth, "lf", "0.0625"},
        {"Radius", &grouped, "lf", "Radius = 1,234.5"},
        {"", &negative, "lf", "-1,234.5"},
        {"", &small, "lf", "-123.5"},
        {"", &million, "ld", "1,234,567"},
        {"", &lowest, "d", "-32,768"},
        {"", &highest, "u", "65,535"},
        {"", &lg, "lg", "12,345.678"},
        {"", &grouped, "10.2lf", "1,234.5"},
        {"", &grouped, "%10.2lf", "   1,234.50"},
        {"", &grouped, "lf in\n", "1,234.5 in\n"},
        {"", &one, "\nlf", "1\n"},
        {"", &lg, "le", "12.345678 E3"},
        {"", &third, "f", "0.33333334"},
        {"", &letter, "c", "q"},
        {"", "text", "s", "text"},
        {"Name", "text", "%8s", "Name =     text"},
        {"", &byte, "hd", "-5"},
        {"", &ubyte, "hu", "200"},
        {"", &ulong, "lu", "4,000,000,000"},
        {"", &grouped, "Lf", "1,234.5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spec);
        EXPECT_EQ(shown(row.label, row.value, row.spec), row.printed);
    }
}

TEST(Vpr, GroupsOnlyTheNumbersOwnIntegerDigits) {
    const double value = 1234567.5;
    const std::int32_t count = 12345;
    EXPECT_EQ(shown("", &value, "lf m2"), "1,234,567.5 m2");
    EXPECT_EQ(shown("", &value, "lf in."), "1,234,567.5 in.");
    EXPECT_EQ(shown("", &value, "%.1lf"), "1,234,567.5");
    EXPECT_EQ(shown("", &value, "No. 3: %.1lf"), "No. 3: 1,234,567.5");
    EXPECT_EQ(shown("", &value, "%012.1lf"), "0,001,234,567.5");
    EXPECT_EQ(shown("", &count, "%+ld No."), "+12,345 No.");
    EXPECT_EQ(shown("", &count, "50%% %ld"), "50% 12,345");
    const double whole = 12345.0;
    EXPECT_EQ(shown("", &whole, "lf66"), "12,34566");
    EXPECT_EQ(shown("", &count, "ld2 m"), "12,3452 m");
    EXPECT_EQ(shown("", &count, "%ld%%10"), "12,345%10");
}

TEST(Vpr, RefusesUnclassifiedAndOversizedSpecs) {
    const double value = 1.0;
    EXPECT_EQ(shown("Label", &value, "x"), "cf ERROR\nvpr ERROR\n");
    EXPECT_EQ(
        shown("", &value, "%lf and a long long format text that will not fit into the buffer"),
        "vpr ERROR\n");
    EXPECT_EQ(shown("", &value, "%900000lf"), "vpr ERROR\n");
    // A bare spec is rebuilt as "%.<decimals>l<letter><text>": its text may
    // have 58 characters, not 59.
    const std::string text58(58, 'm');
    EXPECT_EQ(shown("", &value, ("lf" + text58).c_str()), "1" + text58);
    EXPECT_EQ(shown("", &value, ("lf" + text58 + "m").c_str()), "vpr ERROR\n");
    // A mismatched format spec prints the formatter's defined text.
    EXPECT_EQ(shown("", "abc", "%d items"), "%!d items");
}

TEST(Vpr, LongestNumbersAreNeverCut) {
    const double largest = -DBL_MAX;
    const std::string text = shown("", &largest, "lf");
    // The sign, 309 digits with 102 commas, and ten decimals: no trial of
    // ndec reads back a 16-digit text of it.
    EXPECT_EQ(text.size(), 1u + 309 + 102 + 11);
    EXPECT_EQ(text.substr(0, 24), "-179,769,313,486,231,600");
    const double tiny = 1.5e-9;
    EXPECT_EQ(shown("", &tiny, "lf"), "0.000000002");
}

TEST(Engineering, ExponentMultipleOfThree) {
    const struct {
        double value;
        bool single;
        const char* spec;
        const char* printed;
    } rows[] = {
        {12345.678, false, "le", "12.345678 E3"},
        {0.00025, false, "le", "250 E-6"},
        {-1.5, false, "le", "-1.5 E0"},
        {123000, false, "le", "123 E3"},
        {5000000, false, "lg", "5 E6"},
        {1500, true, "E", "1.5 E3"},
        {0.5, true, "e", "500 E-3"},
        {12345.678, false, "le V", "12.345678 E3 V"},
        {1234.5, false, "lf deg", "1.2345 E3 deg"},
        {12345.678, false, "%le V", "12.345678 E3 V"},
        {0.0, false, "le", "0 E0"},
        {-0.0, false, "lf deg", "0 E0 deg"},
        {0.0, false, "lf deg", "0 E0 deg"},
        {INFINITY, false, "lf deg", "inf deg"},
        {-INFINITY, false, "lE", "-INF"},
        {NAN, false, "lf deg", "nan deg"},
        {999.9999999996, false, "le", "1 E3"},
        {-999999.9999999999, false, "le", "-1 E6"},
        {4.9406564584124654e-324, false, "le", "4.940656458 E-324"},
        {1e-310, false, "le", "100 E-312"},
        {1.7976931348623157e308, false, "le", "179.769313486 E306"},
        {1234567.0, false, "%12.3le", "1.234567 E6"},
        {1e-5, false, "le\n", "10 E-6\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.spec) + " " + std::to_string(row.value));
        if (row.single) {
            const float value = static_cast<float>(row.value);
            EXPECT_EQ(shown("", &value, row.spec), row.printed);
        } else {
            EXPECT_EQ(shown("", &row.value, row.spec), row.printed);
        }
    }
}

TEST(Grouping, PostPassOnFinishedText) {
    const struct {
        const char* text;
        std::size_t start;
        const char* grouped;
    } rows[] = {
        {"1234", 0, "1,234"},
        {"123", 0, "123"},
        {"-1234567.25", 0, "-1,234,567.25"},
        {"   1234.50", 0, "   1,234.50"},
        {"inf", 0, "inf"},
        {"", 0, ""},
        {"No. 12345 m2", 4, "No. 12,345 m2"},
        {"+1000 E3", 0, "+1,000 E3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        char text[64];
        std::snprintf(text, sizeof text, "%s", row.text);
        std::size_t length = std::strlen(text);
        ASSERT_TRUE(conio::detail::group_digits(text, length, sizeof text, row.start, length));
        EXPECT_STREQ(text, row.grouped);
        EXPECT_EQ(length, std::strlen(row.grouped));
    }
    char tight[6] = "12345";
    std::size_t length = 5;
    EXPECT_FALSE(conio::detail::group_digits(tight, length, sizeof tight, 0, length));
    // The number ends where its own text ends, even when digits follow.
    char joined[16] = "1234566";
    length = 7;
    ASSERT_TRUE(conio::detail::group_digits(joined, length, sizeof joined, 0, 5));
    EXPECT_STREQ(joined, "12,34566");
    EXPECT_STREQ(tight, "12345");
}

}  // namespace
