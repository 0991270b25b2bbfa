// vin: any spec, default and reply bytes. Only the variable's own bytes
// change, and exactly one line of input is consumed (none when the spec
// cannot be classified): a reply is never carried into the next read.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "conio/conio.hpp"
#include "console_capture.hpp"
#include "fuzz_input.hpp"
#include "variable_size.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_input input(data, size);
    const auto default_value = input.take<double>();
    const std::string spec = input.text(40);
    const std::string units = input.text(40);
    const std::string replies = input.rest();

    std::int8_t kind = 0;
    {
        console_capture quiet;
        kind = conio::cf(spec.c_str());
    }
    constexpr std::size_t GUARD = 16;
    unsigned char memory[GUARD + 40 + GUARD];
    std::memset(memory, 0xA5, sizeof memory);
    unsigned char* variable = memory + GUARD;
    std::memcpy(variable, "old text", 9);

    console_capture console(replies);
    conio::vin("Label", variable, spec.c_str(), default_value, units.c_str());

    const std::size_t own = kind >= 0 ? variable_size(kind) : 0;
    for (std::size_t i = 0; i < sizeof memory; ++i) {
        if (i < GUARD || i >= GUARD + 40) FUZZ_CHECK(memory[i] == 0xA5);
    }
    if (kind != conio::VK_STRING) {
        // "old text" past the variable's own bytes is untouched.
        const char* original = "old text";
        for (std::size_t i = own; i < 9; ++i)
            FUZZ_CHECK(variable[i] == static_cast<unsigned char>(original[i]));
    } else {
        FUZZ_CHECK(std::memchr(variable, 0, 40) != nullptr);
    }

    // vin refuses a spec it cannot classify or hold (with its "%", in 64 bytes).
    const bool refused = spec.size() + 2 > 64;
    if (kind < 0 || refused) {
        FUZZ_CHECK(console.consumed() == 0);
    } else {
        // A CR or an LF ends the line (the LF of a CR LF is dropped by the next read).
        const std::size_t line_end = replies.find_first_of("\r\n");
        FUZZ_CHECK(console.consumed() ==
                   (line_end == std::string::npos ? replies.size() : line_end + 1));
    }
    return 0;
}
