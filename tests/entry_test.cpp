// vin: the question, the reply line and what lands in the variable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "conio/conio.hpp"
#include "console_capture.hpp"
#include "variable_size.hpp"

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

// The variable's value, read at its kind's width, as a double.
double stored_value(const unsigned char* variable, std::int8_t kind) {
    const auto read = [variable](auto value) {
        std::memcpy(&value, variable, sizeof value);
        return static_cast<double>(value);
    };
    switch (kind) {
        case conio::VK_CHAR: return read(char{});
        case conio::VK_BYTE: return read(std::int8_t{});
        case conio::VK_UBYTE: return read(std::uint8_t{});
        case conio::VK_INT: return read(std::int16_t{});
        case conio::VK_UINT: return read(std::uint16_t{});
        case conio::VK_LONG: return read(std::int32_t{});
        case conio::VK_ULONG: return read(std::uint32_t{});
        case conio::VK_FLOAT: return read(float{});
        default: return read(double{});
    }
}

// Asks "Value" under `spec` with the reply; gives what the variable holds,
// and checks that no byte beyond it changed.
double ask(const char* spec, double default_value, const std::string& reply,
           std::string* screen = nullptr) {
    console_capture console(reply);
    guarded memory;
    conio::vin("Value", memory.variable, spec, default_value, "u");
    const std::int8_t kind = conio::cf(spec);
    EXPECT_TRUE(memory.untouched_beyond(variable_size(kind)));
    if (screen != nullptr) *screen = console.take();
    return stored_value(memory.variable, kind);
}

TEST(Vin, QuestionShowsDefaultAndUnits) {
    std::string screen;
    EXPECT_EQ(ask("lf", 1.0, "\n", &screen), 1.0);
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

// A character default of code 0 shows as nothing between the brackets,
// as its text printed through "%s" would: no NUL byte reaches the screen.
TEST(Vin, CharacterDefaultOfCodeZeroShowsEmpty) {
    std::string screen;
    EXPECT_EQ(ask("c", 0, "\n", &screen), 0);
    EXPECT_EQ(screen, std::string("Value [ u] ? "));
    EXPECT_EQ(screen.find('\0'), std::string::npos);
}

TEST(Vin, RepliesPerKind) {
    const struct {
        const char* spec;
        double default_value;
        const char* reply;
        double stored;
    } rows[] = {
        {"lf", 1.0, "1.5\n", 1.5},
        {"lf", 1.0, "abc\n", 1.0},
        {"lf", 1.0, "  2.5 in\n", 2.5},
        {"lf", 9.0, "1,234.5\n", 1.0},
        {"lf", 3.0, "   \n", 3.0},
        {"le", 3.0, "1e-3\n", 1e-3},
        {"lf", 3.0, "1e999\n", INFINITY},
        {"f", 0.1, "\n", 0.1f},
        {"f", 0.1, "0.3\n", 0.3f},
        {"f", 0.1, "1e39\n", INFINITY},
        {"f", 1e300, "\n", INFINITY},
        {"c", 121.0, "\n", 'y'},
        {"c", 121.0, " x\n", ' '},
        {"c", 121.0, "yes\n", 'y'},
        {"hu", 1.0, "300\n", 44},
        {"hd", 1.0, "200\n", -56},
        {"hu", -1.0, "\n", 255},
        {"d", 2.9, "\n", 2},
        {"d", -2.9, "\n", -2},
        {"d", 0, "70000\n", 4464},
        {"u", -1.0, "\n", 65535},
        {"u", 0, "-5\n", 65531},
        {"ld", 0, "-2147483649\n", 2147483647},
        {"lu", 4294967295.0, "\n", 4294967295.0},
        // Beyond 64 bits: the exact number's low-order 32 bits.
        {"lu", 0, "99999999999999999999999\n", 4135583743.0},
        {"ld", NAN, "\n", 0},
        {"ld", 1e300, "x\n", -1},
        {"d", 5, "+12abc\n", 12},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.spec) + " reply " + row.reply);
        EXPECT_EQ(ask(row.spec, row.default_value, row.reply), row.stored);
    }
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
