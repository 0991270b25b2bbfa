// Floating-point conversions under the rounding rule: the 16-digit value
// from round_to_16_digits, rounded a second time at the last shown place.
#include <cmath>
#include <cstdint>

#include "conio/conversion.hpp"
#include "conio/decimal.hpp"
#include "conio/digits.hpp"
#include "conio/format_sink.hpp"
#include "conio/padding.hpp"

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

// `digits` rounded to `keep` (1 to 16) significant digits, half up. The
// result may be 10^keep when the rounding carries.
std::uint64_t round_to_places(std::uint64_t digits, int keep) {
    if (keep >= SIGNIFICANT_DIGITS) return digits;
    const int dropped = SIGNIFICANT_DIGITS - keep;
    const std::uint64_t kept = divide_by_power_of_ten(digits, dropped);
    const std::uint64_t rest = digits - kept * POWER_OF_TEN[dropped];
    return rest >= POWER_OF_TEN[dropped] / 2 ? kept + 1 : kept;
}

digit_string fixed_digits(const decimal16& value, std::int64_t precision) {
    const fixed_value fixed = fixed_units(value, precision);
    return {fixed.units, fixed.zeros};
}

// Fixed texts up to this precision are built in a small buffer.
constexpr std::int64_t SHORT_PRECISION = 40;

// precision + 1 significant digits and the exponent of the first one.
digit_string exponent_digits(const decimal16& value, std::int64_t precision, int& exponent) {
    exponent = value.exponent;
    if (value.digits == 0) return {0, precision + 1};
    const std::int64_t kept = precision + 1;
    if (kept > SIGNIFICANT_DIGITS) return {value.digits, kept - SIGNIFICANT_DIGITS};
    std::uint64_t rounded = round_to_places(value.digits, static_cast<int>(kept));
    if (rounded == POWER_OF_TEN[kept]) {
        rounded = POWER_OF_TEN[kept - 1];
        ++exponent;
    }
    return {rounded, 0};
}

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

void put_fixed(format_sink& sink, const conversion_spec& spec, const sign_prefix& sign,
               const digit_string& digits, std::int64_t precision, bool point) {
    const std::int64_t integer_length = digits.length() - precision;
    const std::int64_t shown_integer = integer_length > 0 ? integer_length : 1;
    const auto body = static_cast<std::size_t>(shown_integer + (point ? 1 : 0) + precision);
    put_padded(sink, spec, sign.text, sign.length, body, true, [&] {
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

void put_exponent(format_sink& sink, const conversion_spec& spec, const sign_prefix& sign,
                  const digit_string& digits, int exponent, bool point, bool upper) {
    char tail[8];
    std::size_t tail_length = 0;
    tail[tail_length++] = upper ? 'E' : 'e';
    tail[tail_length++] = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) tail[tail_length++] = static_cast<char>('0' + magnitude / 100);
    tail[tail_length++] = static_cast<char>('0' + magnitude / 10 % 10);
    tail[tail_length++] = static_cast<char>('0' + magnitude % 10);
    const std::int64_t fraction = digits.length() - 1;
    const auto body = static_cast<std::size_t>(1 + (point ? 1 : 0) + fraction) + tail_length;
    put_padded(sink, spec, sign.text, sign.length, body, true, [&] {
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

}  // namespace

fixed_value fixed_units(const decimal16& value, std::int64_t precision) {
    if (value.digits == 0) return {0, 0};
    const std::int64_t kept = value.exponent + precision + 1;
    if (kept >= SIGNIFICANT_DIGITS) return {value.digits, kept - SIGNIFICANT_DIGITS};
    if (kept >= 1) return {round_to_places(value.digits, static_cast<int>(kept)), 0};
    if (kept == 0) return {value.digits >= 5 * TEN_TO_15 ? 1U : 0U, 0};
    return {0, 0};
}

void put_floating(format_sink& sink, const conversion_spec& spec, double value) {
    const bool upper = spec.letter == 'F' || spec.letter == 'E' || spec.letter == 'G';
    const bool alternate = (spec.flags & FLAG_ALT) != 0;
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
    const double magnitude = std::fabs(value);
    std::int64_t precision = spec.precision < 0 ? 6 : spec.precision;
    const char letter = static_cast<char>(upper ? spec.letter + ('a' - 'A') : spec.letter);

    if (letter == 'f') {
        const bool point = precision > 0 || alternate;
        fixed_value fixed{0, 0};
        if (magnitude != 0 &&
            !fixed_units_quick(magnitude, static_cast<int>(precision), fixed.units)) {
            fixed = fixed_units(round_to_16_digits(magnitude), precision);
        }
        if (fixed.zeros == 0 && precision <= SHORT_PRECISION) {
            char body[fixed_text_size(SHORT_PRECISION)];
            char* end = body + sizeof body;
            const auto length =
                static_cast<std::size_t>(end - put_fixed_text(end, fixed.units, precision, point));
            put_padded(sink, spec, sign.text, sign.length, length, true,
                       [&] { sink.write(end - length, length); });
            return;
        }
        put_fixed(sink, spec, sign, digit_string(fixed.units, fixed.zeros), precision, point);
        return;
    }
    const decimal16 decimal = magnitude == 0 ? decimal16{0, 0} : round_to_16_digits(magnitude);
    if (letter == 'e') {
        int exponent = 0;
        const digit_string digits = exponent_digits(decimal, precision, exponent);
        put_exponent(sink, spec, sign, digits, exponent, precision > 0 || alternate, upper);
        return;
    }

    // %g: the exponent that %e would show with P significant digits picks
    // the style; trailing zeros go unless '#' is given.
    const std::int64_t significant = precision == 0 ? 1 : precision;
    int exponent = 0;
    if (decimal.digits != 0) {
        exponent_digits(decimal, significant < 17 ? significant - 1 : 16, exponent);
    }
    if (significant > exponent && exponent >= -4) {
        precision = significant - 1 - exponent;
        digit_string digits = fixed_digits(decimal, precision);
        if (!alternate) {
            precision -= digits.count == 0 ? precision : digits.strip_trailing_zeros(precision);
        }
        put_fixed(sink, spec, sign, digits, precision, precision > 0 || alternate);
        return;
    }
    precision = significant - 1;
    digit_string digits = exponent_digits(decimal, precision, exponent);
    if (!alternate) precision -= digits.strip_trailing_zeros(precision);
    put_exponent(sink, spec, sign, digits, exponent, precision > 0 || alternate, upper);
}

}  // namespace conio::detail
