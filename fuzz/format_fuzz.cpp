// The formatter: any format text with arguments of every type. The length
// returned is the whole text's, nothing is written past `size`, the text
// is NUL-terminated and is the start of the whole text; formats compiled
// into the program give the bytes and length that the same format gives.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "conio/compiled_format.hpp"
#include "conio/conio.hpp"
#include "fuzz_input.hpp"

constexpr char TABLE_ROW[] = "%6.3lf  %6.3lf\r\n";
constexpr char FIXED_FIELDS[] = "%4.1f|%16.2lf|%.9f";

// A format compiled into the program gives the bytes and length that the
// same format gives, and writes nothing past `size`.
template <conio::format_string Text, typename... Args>
void check_compiled(std::size_t size, const Args&... args) {
    constexpr std::size_t GUARD = 16;
    std::vector<char> expected(size + GUARD, '\x5a');
    std::vector<char> actual(size + GUARD, '\x5a');
    constexpr conio::compiled_format<Text> compiled;
    FUZZ_CHECK(compiled.format(actual.data(), size, args...) ==
               conio::format(expected.data(), size, Text.text, args...));
    FUZZ_CHECK(actual == expected);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_input input(data, size);
    const auto size_choice = input.take<std::uint8_t>();
    const auto integer = input.take<std::int64_t>();
    const auto unsigned_value = input.take<std::uint32_t>();
    const auto floating = input.take<double>();
    const auto small = input.take<std::int16_t>();
    const std::string text = input.text(24);
    const std::string format_text = input.rest();
    if (format_text.size() > 512) return 0;

    constexpr std::size_t GUARD = 16;
    const std::size_t buffer_size = size_choice % 80;
    std::vector<char> buffer(buffer_size + GUARD, '\x5a');
    const std::size_t length =
        conio::format(buffer.data(), buffer_size, conio::runtime_format(format_text.c_str()),
                      integer, floating, text.c_str(), unsigned_value, small, 'c');
    for (std::size_t i = buffer_size; i < buffer.size(); ++i) FUZZ_CHECK(buffer[i] == '\x5a');
    if (buffer_size > 0) {
        const std::size_t shown = length < buffer_size - 1 ? length : buffer_size - 1;
        FUZZ_CHECK(buffer[shown] == '\0');
    }
    if (length < (1u << 20)) {
        std::vector<char> whole(length + 1, '\x5a');
        const std::size_t again =
            conio::format(whole.data(), whole.size(), conio::runtime_format(format_text.c_str()),
                          integer, floating, text.c_str(), unsigned_value, small, 'c');
        FUZZ_CHECK(again == length);
        FUZZ_CHECK(whole[length] == '\0');
        if (buffer_size > 0) {
            const std::size_t shown = length < buffer_size - 1 ? length : buffer_size - 1;
            FUZZ_CHECK(std::string(buffer.data(), shown) == std::string(whole.data(), shown));
        }
    }

    const double other = static_cast<double>(small) / 64;
    // Compiled: the same text as the format gives, in the same buffer.
    check_compiled<TABLE_ROW>(buffer_size, floating, other);
    check_compiled<TABLE_ROW>(buffer_size, -floating, floating * 1e-3);
    check_compiled<FIXED_FIELDS>(buffer_size, floating, other, floating / 7);
    // Pieces written one by one: '*'s from the input, integers, strings.
    const int star = small % 40;
    check_compiled<"%u,%.*f,%.*f,%*.*e,">(buffer_size, unsigned_value, star, floating, 4, other,
                                          star, star / 2, -floating);
    check_compiled<"%*d|%-*s|%#.*g|%c%%">(buffer_size, star, integer, star, text.c_str(), star,
                                          floating, 'c');
    return 0;
}
