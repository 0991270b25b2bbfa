// One key from the bytes of a terminal or of a script.
#include <gtest/gtest.h>

#include <string>

#include "platform/key_decoder.hpp"

namespace {

// Bytes to decode; a timed read past the end is "nothing arrived".
struct scripted_bytes {
    std::string bytes;
    std::size_t position = 0;

    static int next(void* context, int) {
        auto* self = static_cast<scripted_bytes*>(context);
        if (self->position == self->bytes.size()) return -1;
        return static_cast<unsigned char>(self->bytes[self->position++]);
    }
    static void unread(void* context, int) { --static_cast<scripted_bytes*>(context)->position; }
    std::string rest() const { return bytes.substr(position); }
};

TEST(TerminalKey, SequencesCountByTheirFirstCode) {
    const struct {
        std::string bytes;
        int key;
        std::string rest;
    } rows[] = {
        {"l", 'l', ""},
        {"Lx", 'L', "x"},
        {"\r", 13, ""},
        {"\n", 13, ""},
        {"", 13, ""},
        {"\x1b", 27, ""},
        {"\x1b[A", 0, ""},             // cursor up
        {"\x1b[15~x", 0, "x"},         // F5
        {"\x1bOP", 0, ""},             // F1
        {"\x1b[1;5C", 0, ""},          // Ctrl+Right
        {"\xc3\xa9", 0xC3, ""},        // é
        {"\xe2\x82\xac!", 0xE2, "!"},  // €
        {"\xf0\x9f\x94\xa7", 0xF0, ""},
        {"\xc3"
         "a",
         0xC3, "a"},  // a broken sequence keeps the next key
        {"\x80", 0x80, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes);
        scripted_bytes source{row.bytes};
        EXPECT_EQ(
            platform::decode_terminal_key({scripted_bytes::next, scripted_bytes::unread, &source}),
            row.key);
        EXPECT_EQ(source.rest(), row.rest);
    }
}

TEST(StreamKey, TakesTheLineEndThatFollows) {
    const struct {
        std::string bytes;
        int key;
        std::string rest;
    } rows[] = {
        {"l\n0.1\n", 'l', "0.1\n"},
        {"l0.1\n", 'l', "0.1\n"},
        {"l\r\n0.1\n", 'l', "0.1\n"},
        {"l\r0.1\n", 'l', "0.1\n"},
        {"\n0.1\n", 13, "0.1\n"},
        {"\r\n0.1\n", 13, "0.1\n"},
        {"", 13, ""},
        {"a", 'a', ""},
        {"\xc3\xa9\n5\n", 0xC3, "5\n"},
        {"\x1b[A\n", 27, "[A\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes);
        scripted_bytes source{row.bytes};
        EXPECT_EQ(
            platform::decode_stream_key({scripted_bytes::next, scripted_bytes::unread, &source}),
            row.key);
        EXPECT_EQ(source.rest(), row.rest);
    }
}

}  // namespace
