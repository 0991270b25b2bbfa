#include <cstdio>

#include "conio/compiled_format.hpp"
#include "conio/conio.hpp"

int main() {
    char text[32];
    conio::format(text, sizeof text, "%.3lf", 0.0625);
    std::printf("%s\n", text);
    constexpr conio::compiled_format<"%6.3lf  %6.3lf\r\n"> row;
    row.format(text, sizeof text, 0.0625, 1.5);
    std::printf("[%s]\n", text);
    const double value = 1234.5;
    conio::vpr("Radius", &value, "lf in\n");
    return 0;
}
