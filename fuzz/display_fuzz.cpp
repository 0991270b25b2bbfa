// cf, ndec and vpr: any spec text and any value bytes. ndec stays within
// 0 to 10; vpr prints its error lines or a text its rules allow.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "conio/conio.hpp"
#include "console_capture.hpp"
#include "fuzz_input.hpp"

namespace {

// The number at the start of a grouped value text, commas dropped.
double read_grouped(const std::string& text) {
    std::string plain;
    for (char c : text) {
        if (c == ',') continue;
        if (c == ' ') break;
        plain += c;
    }
    return std::strtod(plain.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_input input(data, size);
    unsigned char value[16] = {};
    for (unsigned char& byte : value) byte = input.take<unsigned char>();
    value[sizeof value - 1] = 0;  // a string value ends inside the buffer
    const std::string spec = input.rest();
    if (spec.find('\0') != std::string::npos) return 0;

    console_capture console;
    const std::int8_t kind = conio::cf(spec.c_str());
    const std::string classified = console.output;
    FUZZ_CHECK(kind >= -3 && kind <= 9);
    FUZZ_CHECK((kind < 0) == (classified == "cf ERROR\n"));
    console.output.clear();

    const bool floating = kind == conio::VK_FLOAT || kind == conio::VK_DOUBLE;
    const bool bare = spec.find('%') == std::string::npos;
    int decimals = -1;
    if (floating && bare) {
        decimals = conio::ndec(value, spec.c_str());
        FUZZ_CHECK(decimals >= 0 && decimals <= 10);
        FUZZ_CHECK(console.output.empty());
    }

    conio::vpr("", value, spec.c_str());
    const std::string& shown = console.output;
    if (kind < 0) {
        FUZZ_CHECK(shown == "cf ERROR\nvpr ERROR\n");
        return 0;
    }
    if (shown == "vpr ERROR\n") return 0;
    // A number's text cannot spell the error line: it is in the output only
    // when the spec holds it. A character or a string value can complete it.
    if (kind != conio::VK_STRING && kind != conio::VK_CHAR &&
        spec.find("vpr ERROR") == std::string::npos)
        FUZZ_CHECK(shown.find("vpr ERROR") == std::string::npos);
    if (spec.find('\n') != std::string::npos) FUZZ_CHECK(shown.find('\n') != std::string::npos);

    // A bare fixed-point spec with a plain trailing text shows the value
    // within 1e-9 whenever ndec found decimals for it, then that text.
    const char* letter = std::strpbrk(spec.c_str(), "eEfFgG");
    if (floating && bare && letter != nullptr && *letter == 'f' && decimals < 10 &&
        std::strpbrk(letter + 1, "eE") == nullptr && spec.find('\n') == std::string::npos) {
        double number = 0;
        if (kind == conio::VK_FLOAT) {
            float single;
            std::memcpy(&single, value, sizeof single);
            number = single;
        } else {
            std::memcpy(&number, value, sizeof number);
        }
        const std::size_t trailing = std::strlen(letter + 1);
        FUZZ_CHECK(shown.size() > trailing &&
                   shown.compare(shown.size() - trailing, trailing, letter + 1) == 0);
        if (kind == conio::VK_DOUBLE && std::isfinite(number)) {
            FUZZ_CHECK(std::fabs(read_grouped(shown.substr(0, shown.size() - trailing)) - number) <
                       1e-9);
        }
    }
    return 0;
}
