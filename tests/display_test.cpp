// cf, ndec and vpr.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "conio/conio.hpp"
#include "console_capture.hpp"

namespace {

TEST(Cf, ClassifiesByTheLettersItHolds) {
    using namespace conio;
    const char* no_error = "";
    const char* error = "cf ERROR\n";
    const struct {
        const char* spec;
        int kind;
        const char* printed;
    } rows[] = {
        {"c", VK_CHAR, no_error},      {"s", VK_STRING, no_error},
        {"hd", VK_BYTE, no_error},     {"hi", VK_BYTE, no_error},
        {"hu", VK_UBYTE, no_error},    {"d", VK_INT, no_error},
        {"i", VK_INT, no_error},       {"u", VK_UINT, no_error},
        {"ld", VK_LONG, no_error},     {"lu", VK_ULONG, no_error},
        {"f", VK_FLOAT, no_error},     {"e", VK_FLOAT, no_error},
        {"g", VK_FLOAT, no_error},     {"E", VK_FLOAT, no_error},
        {"lf", VK_DOUBLE, no_error},   {"Lf", VK_DOUBLE, no_error},
        {"le", VK_DOUBLE, no_error},   {"lg", VK_DOUBLE, no_error},
        {"du", VK_UINT, no_error},     {"df", VK_FLOAT, no_error},
        {"uf", VK_FLOAT, no_error},    {"hf", VK_LONG, no_error},
        {"hlf", VK_FLOAT, no_error},   {"l", VK_STRING, no_error},
        {"lf sec", VK_CHAR, no_error}, {"%d items", VK_STRING, no_error},
        {"lx", VK_STRING, no_error},   {"h", -3, error},
        {"hl", VK_BAD, error},         {"x", VK_BAD, error},
        {"", VK_BAD, error},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spec);
        console_capture console;
        EXPECT_EQ(conio::cf(row.spec), row.kind);
        EXPECT_EQ(console.take(), row.printed);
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
        {1.0 / 3, "lf", 9},
        {1e-10, "lf", 0},
        {12345.678, "lg", 8},
        {12345.678, "le", 7},
        {16777217.5, "lf", 1},
        {12345678901234568.0, "lf", 10},  // a 17-digit double never reads back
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
    const char nul = '\0';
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
        // The value text is printed as a text: a character of code 0 ends it.
        {"", &nul, "c", ""},
        {"", &nul, "[%c]", "["},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spec);
        EXPECT_EQ(shown(row.label, row.value, row.spec), row.printed);
    }
}

TEST(Vpr, GroupsOnlyTheNumbersOwnIntegerDigits) {
    const double value = 1234567.5;
    const double whole = 12345.0;
    const std::int32_t count = 12345;
    const struct {
        const void* value;
        const char* spec;
        const char* printed;
    } rows[] = {
        {&value, "lf m2", "1,234,567.5 m2"},     {&value, "lf in.", "1,234,567.5 in."},
        {&value, "%.1lf", "1,234,567.5"},        {&value, "No. 3: %.1lf", "No. 3: 1,234,567.5"},
        {&value, "%012.1lf", "0,001,234,567.5"}, {&count, "%+ld No.", "+12,345 No."},
        {&count, "50%% %ld", "50% 12,345"},      {&whole, "lf66", "12,34566"},
        {&count, "ld2 m", "12,3452 m"},          {&count, "%ld%%10", "12,345%10"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spec);
        EXPECT_EQ(shown("", row.value, row.spec), row.printed);
    }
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

}  // namespace
