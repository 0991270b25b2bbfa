// Floating-point conversions: the 16-digit value from the rounding rule's
// first step, rounded a second time at the last shown place, written as
// fixed, exponent or general text.
#include "conio/detail/float_text.hpp"

#include <cmath>
#include <cstdint>

#include "conio/detail/format_sink.hpp"
#include "conio/detail/rounding.hpp"

namespace conio::detail {
namespace {

// The shown digits: the decimal digits of `value` followed by `zeros`
// zeros (the places past the 16th significant digit). A zero value has
// no digits at all.
struct digit_string {
    char digit[20];
    int count;
    std::int64_t zeros;

    digit_string(std::uint64_t value, std::int64_t trailing_zeros)
        : digit{}, count(0), zeros(trailing_zeros) {
        if (value == 0) return;
        char reversed[20];
        int n = 0;
        for (; value != 0; value /= 10) reversed[n++] = static_cast<char>('0' + value % 10);
        for (int i = 0; i < n; ++i) digit[i] = reversed[n - 1 - i];
        count = n;
    }

    std::int64_t length() const { return count + zeros; }

    // Writes the digits at positions [from, to).
    void put(format_sink& sink, std::int64_t from, std::int64_t to) const {
        if (from < count) {
            const std::int64_t end = to < count ? to : count;
            sink.write(digit + from, static_cast<std::size_t>(end - from));
            from = end;
        }
        if (to > from) sink.fill('0', static_cast<std::size_t>(to - from));
    }

    // Drops up to `limit` trailing zeros; gives how many went.
    std::int64_t strip_trailing_zeros(std::int64_t limit) {
        std::int64_t dropped = 0;
        const std::int64_t from_zeros = zeros < limit ? zeros : limit;
        zeros -= from_zeros;
        dropped += from_zeros;
        while (zeros == 0 && dropped < limit && count > 0 && digit[count - 1] == '0') {
            --count;
            ++dropped;
        }
        return dropped;
    }
};

// Fixed texts up to this precision are built in a small buffer.
constexpr std::int64_t SHORT_PRECISION = 40;

struct sign_prefix {
    char text[1];
    std::size_t length;
};

sign_prefix make_sign(bool negative, unsigned flags) {
    if (negative) return {{'-'}, 1};
    if ((flags & FLAG_PLUS) != 0) return {{'+'}, 1};
    if ((flags & FLAG_SPACE) != 0) return {{' '}, 1};
    return {{0}, 0};
}

// What every conversion of one value shares: its spec, its sign, its
// magnitude and the precision (6 when not given).
struct floating_field {
    const conversion_spec& spec;
    sign_prefix sign;
    double magnitude;
    std::int64_t precision;
    bool alternate;  // '#': the point always, trailing zeros kept
    bool upper;      // F E G: INF, NAN, E
};

void put_fixed_digits(format_sink& sink, const floating_field& field, const digit_string& digits,
                      std::int64_t precision, bool point) {
    const std::int64_t integer_length = digits.length() - precision;
    const std::int64_t shown_integer = integer_length > 0 ? integer_length : 1;
    const auto body = static_cast<std::size_t>(shown_integer + (point ? 1 : 0) + precision);
    put_padded(sink, field.spec, field.sign.text, field.sign.length, body, true, [&] {
        if (integer_length <= 0) {
            sink.put('0');
            if (point) sink.put('.');
            sink.fill('0', static_cast<std::size_t>(-integer_length));
            digits.put(sink, 0, digits.length());
            return;
        }
        digits.put(sink, 0, integer_length);
        if (point) sink.put('.');
        digits.put(sink, integer_length, digits.length());
    });
}

void put_exponent_digits(format_sink& sink, const floating_field& field, const digit_string& digits,
                         int exponent, bool point) {
    char tail[8];
    std::size_t tail_length = 0;
    tail[tail_length++] = field.upper ? 'E' : 'e';
    tail[tail_length++] = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) tail[tail_length++] = static_cast<char>('0' + magnitude / 100);
    tail[tail_length++] = static_cast<char>('0' + magnitude / 10 % 10);
    tail[tail_length++] = static_cast<char>('0' + magnitude % 10);
    const std::int64_t fraction = digits.length() - 1;
    const auto body = static_cast<std::size_t>(1 + (point ? 1 : 0) + fraction) + tail_length;
    put_padded(sink, field.spec, field.sign.text, field.sign.length, body, true, [&] {
        digits.put(sink, 0, 1);
        if (point) sink.put('.');
        digits.put(sink, 1, digits.length());
        sink.write(tail, tail_length);
    });
}

void put_special(format_sink& sink, const conversion_spec& spec, const sign_prefix& sign,
                 const char* text) {
    put_padded(sink, spec, sign.text, sign.length, 3, false, [&] { sink.write(text, 3); });
}

decimal16 rounded_to_16_digits(double magnitude) {
    return magnitude == 0 ? decimal16{0, 0} : round_to_16_digits(magnitude);
}

// f F: the quick product where it decides, else both steps of the rule.
void put_fixed_conversion(format_sink& sink, const floating_field& field) {
    const std::int64_t precision = field.precision;
    const bool point = precision > 0 || field.alternate;
    fixed_value fixed{0, 0};
    if (field.magnitude != 0 &&
        !fixed_units_quick(field.magnitude, static_cast<int>(precision), fixed.units)) {
        fixed = fixed_units(round_to_16_digits(field.magnitude), precision);
    }
    if (fixed.zeros == 0 && precision <= SHORT_PRECISION) {
        char body[fixed_text_size(SHORT_PRECISION)];
        char* end = body + sizeof body;
        const auto length =
            static_cast<std::size_t>(end - put_fixed_text(end, fixed.units, precision, point));
        put_padded(sink, field.spec, field.sign.text, field.sign.length, length, true,
                   [&] { sink.write(end - length, length); });
        return;
    }
    put_fixed_digits(sink, field, digit_string(fixed.units, fixed.zeros), precision, point);
}

// e E: precision + 1 significant digits.
void put_exponent_conversion(format_sink& sink, const floating_field& field) {
    const significant_value shown =
        significant_digits(rounded_to_16_digits(field.magnitude), field.precision + 1);
    put_exponent_digits(sink, field, digit_string(shown.digits, shown.zeros), shown.exponent,
                        field.precision > 0 || field.alternate);
}

// g G: the exponent that %e would show with P significant digits picks
// the style; trailing zeros go unless '#' is given.
void put_general_conversion(format_sink& sink, const floating_field& field) {
    const decimal16 decimal = rounded_to_16_digits(field.magnitude);
    const std::int64_t significant = field.precision == 0 ? 1 : field.precision;
    const int exponent =
        decimal.digits == 0
            ? 0
            : significant_digits(decimal, significant < 17 ? significant : 17).exponent;
    if (significant > exponent && exponent >= -4) {
        std::int64_t precision = significant - 1 - exponent;
        const fixed_value fixed = fixed_units(decimal, precision);
        digit_string digits(fixed.units, fixed.zeros);
        if (!field.alternate) {
            precision -= digits.count == 0 ? precision : digits.strip_trailing_zeros(precision);
        }
        put_fixed_digits(sink, field, digits, precision, precision > 0 || field.alternate);
        return;
    }
    std::int64_t precision = significant - 1;
    const significant_value shown = significant_digits(decimal, significant);
    digit_string digits(shown.digits, shown.zeros);
    if (!field.alternate) precision -= digits.strip_trailing_zeros(precision);
    put_exponent_digits(sink, field, digits, shown.exponent, precision > 0 || field.alternate);
}

}  // namespace

void put_floating(format_sink& sink, const conversion_spec& spec, double value) {
    const bool upper = spec.letter == 'F' || spec.letter == 'E' || spec.letter == 'G';
    if (std::isnan(value)) {
        put_special(sink, spec, make_sign(false, spec.flags), upper ? "NAN" : "nan");
        return;
    }
    // A zero of either sign shows no minus; any other negative value does,
    // even when it rounds to zero.
    const sign_prefix sign = make_sign(value < 0, spec.flags);
    if (std::isinf(value)) {
        put_special(sink, spec, sign, upper ? "INF" : "inf");
        return;
    }
    const floating_field field{spec,
                               sign,
                               std::fabs(value),
                               spec.precision < 0 ? 6 : spec.precision,
                               (spec.flags & FLAG_ALT) != 0,
                               upper};
    switch (upper ? spec.letter + ('a' - 'A') : spec.letter) {
        case 'f': return put_fixed_conversion(sink, field);
        case 'e': return put_exponent_conversion(sink, field);
        default: return put_general_conversion(sink, field);
    }
}

}  // namespace conio::detail
