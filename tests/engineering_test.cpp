// Engineering notation inside vpr: the exponent a multiple of three, the
// mantissa with its fewest exact decimals, the trailing text kept.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "conio/conio.hpp"
#include "console_capture.hpp"

namespace {

std::string shown(const void* value, const char* spec) {
    console_capture console;
    conio::vpr("", value, spec);
    return console.take();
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
            EXPECT_EQ(shown(&value, row.spec), row.printed);
        } else {
            EXPECT_EQ(shown(&row.value, row.spec), row.printed);
        }
    }
}

}  // namespace
