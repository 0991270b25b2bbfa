// Digit grouping on its own: commas into a finished value text.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "conio/detail/grouping.hpp"

namespace {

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
