// Calls of compiled formats that must not compile, one per CHECK value
// (compile_checks.cmake compiles each and reads the message),
// and with CHECK 0 the well-formed calls beside them, which must.
#include "conio/compiled_format.hpp"

#ifndef CHECK
#define CHECK 0
#endif

int main() {
    char out[64];
    std::size_t length = 0;
#if CHECK == 0
    length += conio::compiled_format<"%d">{}.format(out, sizeof out, 7);
    length += conio::compiled_format<"%6.3lf  %6.3lf\r\n">{}.format(out, sizeof out, 0.5, 2.0f);
    length += conio::compiled_format<"[%*.3f]">{}.format(out, sizeof out, 8, 1.5);
    length += conio::compiled_format<"%s %c %u">{}.format(out, sizeof out, "text", 'x', 3u);
    length += conio::compiled_format<"%*k|%n">{}.format(out, sizeof out, 3);
    length += conio::compiled_format<"no conversion">{}.format(out, sizeof out);
#elif CHECK == 1  // a floating value for %d: "not of the kind its conversion"
    length += conio::compiled_format<"%d">{}.format(out, sizeof out, 1.5);
#elif CHECK == 2  // an integer for %f: "not of the kind its conversion"
    length += conio::compiled_format<"%6.3lf">{}.format(out, sizeof out, 1);
#elif CHECK == 3  // a value short: "not as many as the format's"
    length += conio::compiled_format<"%6.3lf  %6.3lf\r\n">{}.format(out, sizeof out, 0.5);
#elif CHECK == 4  // a value too many: "not as many as the format's"
    length += conio::compiled_format<"%d">{}.format(out, sizeof out, 1, 2);
#elif CHECK == 5  // a '*' takes an argument of its own: "not as many as the format's"
    length += conio::compiled_format<"[%*.3f]">{}.format(out, sizeof out, 1.5);
#elif CHECK == 6  // a '*' takes an integer: "not of the kind its conversion"
    length += conio::compiled_format<"[%.*f]">{}.format(out, sizeof out, 1.5, 1.5);
#elif CHECK == 7  // a number for %s: "not of the kind its conversion"
    length += conio::compiled_format<"%s">{}.format(out, sizeof out, 3);
#elif CHECK == 8  // a string for %d: "not of the kind its conversion"
    length += conio::compiled_format<"%d items">{}.format(out, sizeof out, "text");
#elif CHECK == 9  // an unknown directive's '*' takes its argument: "not as many as the format's"
    length += conio::compiled_format<"%*k">{}.format(out, sizeof out);
#endif
    return length == 0 ? 1 : 0;
}
