// Numbers as text for the writers: every one goes through conio::format,
// so every format rounds alike.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>

#include "conio/compiled_format.hpp"
#include "conio/conio.hpp"

namespace plan {

// The longest fixed text a length can need: sizes are below 1e154 (155
// integer digits), with a sign, a point and up to 9 decimals.
inline constexpr std::size_t NUMBER_SIZE = 192;

struct number_text {
    char text[NUMBER_SIZE];
};

// "%.Nf" for N decimals, 0 to 9: a format the compiled formats write with
// their quick writers, where "%.*f" takes the formatter's general path.
template <int Decimals>
struct fixed_format {
    static constexpr char TEXT[] = {'%', '.', static_cast<char>('0' + Decimals), 'f', '\0'};
};

// The most decimals fixed_text writes by a quick writer of their own.
inline constexpr int MOST_QUICK_DECIMALS = 9;

template <int Decimals = 0>
std::size_t fixed_by_decimals(char* out, std::size_t size, int decimals, double value) {
    if constexpr (Decimals > MOST_QUICK_DECIMALS) {
        constexpr conio::compiled_format<"%.*f"> any_decimals;
        return any_decimals.format(out, size, decimals, value);
    } else {
        if (decimals == Decimals) {
            constexpr conio::compiled_format<fixed_format<Decimals>::TEXT> quick;
            return quick.format(out, size, value);
        }
        return fixed_by_decimals<Decimals + 1>(out, size, decimals, value);
    }
}

// value with the given decimals, fixed-point, into out: the text and
// length conio::format(out, size, "%.*f", decimals, value) gives, through
// formats parsed when the program is compiled (the writers call it for
// nearly every number of a table or a drawing).
inline std::size_t fixed_text(char* out, std::size_t size, int decimals, double value) {
    return fixed_by_decimals(out, size, decimals, value);
}

// The same right-aligned in width ("%*.*f"), for a column: when it fits,
// the text is moved up and blanks put before it.
inline std::size_t fixed_column(char* out, std::size_t size, int width, int decimals,
                                double value) {
    if (width < 0 || static_cast<std::size_t>(width) >= size) {
        // Left-aligned, or too wide for the room: as the formatter pads.
        constexpr conio::compiled_format<"%*.*f"> column;
        return column.format(out, size, width, decimals, value);
    }
    const std::size_t length = fixed_text(out, size, decimals, value);
    const auto wanted = static_cast<std::size_t>(width);
    if (length >= wanted) return length;
    std::memmove(out + (wanted - length), out, length + 1);
    std::memset(out, ' ', wanted - length);
    return wanted;
}

// value with the given decimals, fixed-point.
inline number_text fixed(double value, int decimals) {
    number_text out{};
    fixed_text(out.text, sizeof out.text, decimals, value);
    return out;
}

// The decimals of a figure stated to a reader: four significant digits
// (three decimals for 0), at most 9, and never fewer than `least`.
inline int figure_decimals(double value, int least) {
    constexpr double TENTHS[] = {1.0, 0.1, 0.01, 1e-3, 1e-4, 1e-5};
    constexpr double TENS[] = {10.0, 100.0, 1000.0};
    const double size = value < 0 ? -value : value;
    int decimals = 3;  // 1.000 to 9.999
    if (size > 0) {
        for (const double below : TENTHS) decimals += size < below ? 1 : 0;
        for (const double from : TENS) decimals -= size >= from ? 1 : 0;
    }
    return decimals > least ? decimals : least;
}

// A figure as a reader is given it in a G-code comment: with
// figure_decimals, the point even with none, never a negative zero.
inline number_text figure(double value, int least) {
    number_text out{};
    // Below half the ninth decimal a value prints as 0, without a sign.
    constexpr double PRINTS_AS_ZERO = 0.5e-9;
    const double shown = value < PRINTS_AS_ZERO && value > -PRINTS_AS_ZERO ? 0.0 : value;
    conio::format(out.text, sizeof out.text, "%#.*f", figure_decimals(shown, least), shown);
    return out;
}

// The least figure, at figure_decimals, that is no smaller than value: a
// bound a reader is told to give at least, so that giving it is enough.
inline number_text figure_at_least(double value) {
    const int decimals = figure_decimals(value, 0);
    const double scale = std::pow(10.0, decimals);
    double units = std::ceil(value * scale);
    if (units / scale < value) units += 1;  // the product rounded down
    number_text out{};
    fixed_text(out.text, sizeof out.text, decimals, units / scale);
    return out;
}

// A noun after a count: the singular for one.
inline const char* counted(unsigned long long count, const char* one, const char* many) {
    return count == 1 ? one : many;
}

// The width of the widest text a column of values up to bound (either
// sign) takes, or of its heading.
inline int column_width(double bound, int decimals, const char* heading) {
    char text[NUMBER_SIZE];
    const std::size_t number = conio::format(text, sizeof text, "%.*f", decimals, -bound);
    const std::size_t head = conio::format(text, sizeof text, "%s", heading);
    return static_cast<int>(number > head ? number : head);
}

}  // namespace plan
