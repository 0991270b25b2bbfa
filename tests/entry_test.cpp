// vin: the question, the reply line and what lands in the variable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "conio/conio.hpp"
#include "console_capture.hpp"

namespace {

// The variable sits between guard bytes, so a write past it shows.
struct guarded {
    unsigned char before[8];
    unsigned char variable[40];
    unsigned char after[8];

    guarded() {
        std::memset(before, 0xA5, sizeof before);
        std::memset(variable, 0xA5, sizeof variable);
        std::memset(after, 0xA5, sizeof after);
    }
    // Bytes of the variable area beyond `size` that changed.
    bool untouched_beyond(std::size_t size) const {
        for (unsigned char b : before)
            if (b != 0xA5) return false;
        for (unsigned char b : after)
            if (b != 0xA5) return false;
        for (std::size_t i = size; i < sizeof variable; ++i)
            if (variable[i] != 0xA5) return false;
        return true;
    }
};

template <typename T>
T ask(const char* spec, double default_value, const std::string& reply,
      std::string* screen = nullptr) {
    console_capture console(reply);
    guarded memory;
    conio::vin("Value", memory.variable, spec, default_value, "u");
    EXPECT_TRUE(memory.untouched_beyond(sizeof(T))) << spec << " reply " << reply;
    if (screen != nullptr) *screen = console.take();
    T value;
    std::memcpy(&value, memory.variable, sizeof value);
    return value;
}

TEST(Vin, QuestionShowsDefaultAndUnits) {
    std::string screen;
    EXPECT_EQ(ask<double>("lf", 1.0, "\n", &screen), 1.0);
    EXPECT_EQ(screen, "Value [1 u] ? ");
    console_capture console("\n");
    double radius = 7;
    conio::vin("Groove radius", &radius, "lf", 1.0, "in");
    EXPECT_EQ(console.take(), "Groove radius [1 in] ? ");
    EXPECT_EQ(radius, 1.0);
    conio::vin("Count", &radius, "lf", 1234.5, "");
    EXPECT_EQ(console.take(), "Count [1,234.5] ? ");
    EXPECT_GE(console.flushes(), 2);
}

TEST(Vin, RepliesPerKind) {
    EXPECT_EQ(ask<double>("lf", 1.0, "1.5\n"), 1.5);
    EXPECT_EQ(ask<double>("lf", 1.0, "abc\n"), 1.0);
    EXPECT_EQ(ask<double>("lf", 1.0, "  2.5 in\n"), 2.5);
    EXPECT_EQ(ask<double>("lf", 9.0, "1,234.5\n"), 1.0);
    EXPECT_EQ(ask<double>("lf", 3.0, "   \n"), 3.0);
    EXPECT_EQ(ask<double>("le", 3.0, "1e-3\n"), 1e-3);
    EXPECT_TRUE(std::isinf(ask<double>("lf", 3.0, "1e999\n")));
    EXPECT_EQ(ask<float>("f", 0.1, "\n"), 0.1f);
    EXPECT_EQ(ask<float>("f", 0.1, "0.3\n"), 0.3f);
    EXPECT_TRUE(std::isinf(ask<float>("f", 0.1, "1e39\n")));
    EXPECT_TRUE(std::isinf(ask<float>("f", 1e300, "\n")));
    EXPECT_EQ(ask<char>("c", 121.0, "\n"), 'y');
    EXPECT_EQ(ask<char>("c", 121.0, " x\n"), ' ');
    EXPECT_EQ(ask<char>("c", 121.0, "yes\n"), 'y');
    EXPECT_EQ(ask<std::uint8_t>("hu", 1.0, "300\n"), 44);
    EXPECT_EQ(ask<std::int8_t>("hd", 1.0, "200\n"), -56);
    EXPECT_EQ(ask<std::uint8_t>("hu", -1.0, "\n"), 255);
    EXPECT_EQ(ask<std::int16_t>("d", 2.9, "\n"), 2);
    EXPECT_EQ(ask<std::int16_t>("d", -2.9, "\n"), -2);
    EXPECT_EQ(ask<std::int16_t>("d", 0, "70000\n"), 4464);
    EXPECT_EQ(ask<std::uint16_t>("u", -1.0, "\n"), 65535);
    EXPECT_EQ(ask<std::uint16_t>("u", 0, "-5\n"), 65531);
    EXPECT_EQ(ask<std::int32_t>("ld", 0, "-2147483649\n"), 2147483647);
    EXPECT_EQ(ask<std::uint32_t>("lu", 4294967295.0, "\n"), 4294967295U);
    // Beyond 64 bits: the exact number's low-order 32 bits.
    EXPECT_EQ(ask<std::uint32_t>("lu", 0, "99999999999999999999999\n"), 4135583743U);
    EXPECT_EQ(ask<std::int32_t>("ld", NAN, "\n"), 0);
    EXPECT_EQ(ask<std::int32_t>("ld", 1e300, "x\n"), -1);
    EXPECT_EQ(ask<std::int16_t>("d", 5, "+12abc\n"), 12);
}

TEST(Vin, EmptyReplyStoresDefaultOverOldValue) {
    console_capture console("\n");
    double value = 42;
    conio::vin("V", &value, "lf", 0.25, "in");
    EXPECT_EQ(value, 0.25);
}

TEST(Vin, StringKindKeepsOrReplacesText) {
    console_capture console("new text\n\n   \n");
    char text[40] = "old";
    conio::vin("Name", text, "s", 0, "units");
    EXPECT_EQ(console.take(), "Name [old] ? ");
    EXPECT_STREQ(text, "new text");
    conio::vin("Name", text, "s", 0, "");
    EXPECT_STREQ(text, "new text");
    conio::vin("Name", text, "s", 0, "");
    EXPECT_STREQ(text, "   ");
    char empty[40] = "";
    conio::vin("Name", empty, "s", 0, "");
    EXPECT_EQ(console.take(), "Name [new text] ? Name [new text] ? Name [] ? ");
}

TEST(Vin, UnclassifiedSpecReadsNothing) {
    console_capture console("5\n");
    double value = 9;
    conio::vin("Size", &value, "x", 1.0, "in");
    EXPECT_EQ(console.take(), "Size [cf ERROR\nVIN ERROR\n");
    EXPECT_EQ(value, 9);
    EXPECT_EQ(console.unread(), 2u);
}

TEST(Vin, SpecWithLineBreakRunsOverLines) {
    console_capture console("\n");
    double value = 0;
    conio::vin("V", &value, "lf\n", 2.0, "in");
    EXPECT_EQ(console.take(), "V [2\n in] ? ");
}

TEST(ReplyLine, WholeLineConsumedFirst39Kept) {
    const std::string long_line = std::string(10000, '7') + "\n";
    console_capture console(long_line + "8\r\n" +
                            std::string("4\0"
                                        "5\n",
                                        4) +
                            "\r\r\n" + "last");
    char reply[40];
    conio::read_reply(reply, sizeof reply);
    EXPECT_EQ(std::string(reply), std::string(39, '7'));
    conio::read_reply(reply, sizeof reply);
    EXPECT_STREQ(reply, "8");
    conio::read_reply(reply, sizeof reply);
    EXPECT_STREQ(reply, "4");  // a NUL ends the reply text; the line is still consumed
    conio::read_reply(reply, sizeof reply);
    EXPECT_STREQ(reply, "");  // a lone CR ends a line
    conio::read_reply(reply, sizeof reply);
    EXPECT_STREQ(reply, "");
    EXPECT_FALSE(conio::input_ended());
    conio::read_reply(reply, sizeof reply);
    EXPECT_STREQ(reply, "last");
    EXPECT_TRUE(conio::input_ended());
    conio::read_reply(reply, sizeof reply);
    EXPECT_STREQ(reply, "");
}

TEST(ReplyLine, ReadErrorIsEmptyReply) {
    console_capture console("12\n");
    console.fail_reads();
    double value = 0;
    conio::vin("V", &value, "lf", 3.0, "");
    EXPECT_EQ(value, 3.0);
    EXPECT_TRUE(conio::input_ended());
}

}  // namespace
