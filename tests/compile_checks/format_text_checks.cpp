// Calls of conio::format and conio::print, and of an output's print on top
// of them, whose format does not fit its arguments and must not compile,
// one per CHECK value (compile_checks.cmake compiles each and reads the
// message), and with CHECK 0 the well-formed calls beside them, which must.
#include "block_output/block_output.hpp"
#include "conio/conio.hpp"

#ifndef CHECK
#define CHECK 0
#endif

namespace {

constexpr char RADIUS[] = "Radius %.*f %s\n";

// A parameter that holds a format for later: its arguments' kinds alone.
std::size_t refusal(char* out, std::size_t size, conio::format_text<const char*, int> format) {
    return conio::format(out, size, format, "name", 3);
}

}  // namespace

int main() {
    char out[64];
    std::size_t length = 0;
    const bool first = out[0] == 'x';
#if CHECK == 0
    length += conio::format(out, sizeof out, "%d %u %c %s", 7, 3U, 'x', "text");
    length += conio::format(out, sizeof out, "[%*.*f] %%", 8, 2, 1.5F);
    length += conio::format(out, sizeof out, RADIUS, 3, 2.5, "mm");
    length += conio::format(out, sizeof out, "%ld %lld %hhd", 1L, 2LL, true);
    length += conio::format(out, sizeof out, "no conversion");
    length += conio::format(out, sizeof out, conio::either<"%d mm", "%d in">(first), 4);
    length += refusal(out, sizeof out, "%s: %d");
    conio::print("%s\n", out);
    // A format that is data is not checked; this one prints "%!d".
    const char* data = out;
    length += conio::format(out, sizeof out, conio::runtime_format(data), 1.5);
    block_output::file* file = nullptr;
    if (file != nullptr) block_output::print(*file, RADIUS, 3, 2.5, "mm");
#elif CHECK == 1   // an argument missing: "the_format_takes_more_arguments"
    length += conio::format(out, sizeof out, RADIUS, 3, 2.5);
#elif CHECK == 2   // an argument too many: "the_format_takes_fewer_arguments"
    length += conio::format(out, sizeof out, "%d", 1, 2);
#elif CHECK == 3   // a floating value for %d: "an_argument_is_not_of_the_kind"
    length += conio::format(out, sizeof out, "%d items", 1.5);
#elif CHECK == 4   // an integer for %f: "an_argument_is_not_of_the_kind"
    length += conio::format(out, sizeof out, "%6.3lf", 1);
#elif CHECK == 5   // a number for %s: "an_argument_is_not_of_the_kind"
    length += conio::format(out, sizeof out, "%s", 3);
#elif CHECK == 6   // a '*' takes an integer: "an_argument_is_not_of_the_kind"
    length += conio::format(out, sizeof out, RADIUS, 2.5, 2.5, "mm");
#elif CHECK == 7   // an unknown directive's '*': "the_format_takes_more_arguments"
    length += conio::format(out, sizeof out, "%*k");
#elif CHECK == 8   // print, an argument missing: "the_format_takes_more_arguments"
    conio::print("%s = %d\n", "count");
#elif CHECK == 9   // either format of a choice: "an_argument_is_not_of_the_kind"
    length += conio::format(out, sizeof out, conio::either<"%d mm", "%f in">(first), 4);
#elif CHECK == 10  // a parameter's format: "the_format_takes_fewer_arguments"
    length += refusal(out, sizeof out, "%s");
#elif CHECK == 11  // through an output's print: "the_format_takes_more_arguments"
    block_output::file* file = nullptr;
    if (file != nullptr) block_output::print(*file, RADIUS, 3, 2.5);
#elif CHECK == 12  // a format not known when compiled, unwrapped: "constant expression"
    const char* data = out;
    length += conio::format(out, sizeof out, data, 1.5);
#endif
    return length == 0 ? 1 : 0;
}
