// A deliberately simple implementation of the rounding rule, to check the
// real formatter against: the exact decimal expansion of the double by
// schoolbook arithmetic on decimal digits, then both roundings done on the
// digit string. Slow and obvious on purpose.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace reference {

// value = digits[0].digits[1]digits[2]... x 10^exponent, no leading zero.
struct decimal {
    std::string digits;
    int exponent;
};

// Multiplies a little-endian decimal digit vector by a small factor.
inline void multiply(std::vector<std::uint8_t>& number, std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint8_t& digit : number) {
        const std::uint64_t product = digit * factor + carry;
        digit = static_cast<std::uint8_t>(product % 10);
        carry = product / 10;
    }
    for (; carry != 0; carry /= 10) number.push_back(static_cast<std::uint8_t>(carry % 10));
}

// The exact value of a finite, nonzero |value|.
inline decimal expand(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int power_of_two = -1074;
    if (biased != 0) {
        significand |= std::uint64_t{1} << 52;
        power_of_two = biased - 1075;
    }
    std::vector<std::uint8_t> number;
    for (; significand != 0; significand /= 10)
        number.push_back(static_cast<std::uint8_t>(significand % 10));
    int decimal_shift = 0;
    // m x 2^q: for q < 0 it is m x 5^-q / 10^-q.
    for (int left = power_of_two; left > 0; left -= 30)
        multiply(number, std::uint64_t{1} << (left < 30 ? left : 30));
    for (int left = -power_of_two; left > 0; left -= 13) {
        std::uint64_t factor = 1;
        for (int i = 0; i < (left < 13 ? left : 13); ++i) factor *= 5;
        multiply(number, factor);
    }
    if (power_of_two < 0) decimal_shift = -power_of_two;
    decimal result;
    for (auto digit = number.rbegin(); digit != number.rend(); ++digit)
        result.digits += static_cast<char>('0' + *digit);
    result.exponent = static_cast<int>(number.size()) - 1 - decimal_shift;
    return result;
}

// Adds one at the last digit; true when the string carried out of its
// first digit (it then reads 1 followed by zeros, one digit longer).
inline bool increment(std::string& digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return false;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// First rounding: 16 significant digits, half up.
inline decimal round_sixteen(decimal exact) {
    if (exact.digits.size() <= 16) return exact;
    const bool up = exact.digits[16] >= '5';
    exact.digits.resize(16);
    if (up && increment(exact.digits)) {
        exact.digits.resize(16);
        ++exact.exponent;
    }
    return exact;
}

// The digit at significant position `index`: past the 16th, a zero.
inline char digit_at(const decimal& value, long index) {
    return index >= 0 && index < static_cast<long>(value.digits.size()) ? value.digits[index] : '0';
}

// "%.{precision}f" under the rule.
inline std::string fixed(double value, int precision) {
    if (value == 0)
        return precision == 0 ? std::string("0") : std::string("0.").append(precision, '0');
    const decimal rounded = round_sixteen(expand(value < 0 ? -value : value));
    const long shown = rounded.exponent + precision + 1;  // significant digits shown
    std::string kept;
    for (long i = 0; i < shown; ++i) kept += digit_at(rounded, i);
    if (digit_at(rounded, shown < 0 ? -1 : shown) >= '5' && shown >= 0) increment(kept);
    if (kept.empty()) kept.push_back('0');
    // kept counts units of 10^-precision.
    if (static_cast<long>(kept.size()) <= precision)
        kept.insert(0, precision + 1 - kept.size(), '0');
    std::string text = value < 0 ? "-" : "";
    text.append(kept, 0, kept.size() - precision);
    if (precision > 0) text.append(".").append(kept, kept.size() - precision);
    return text;
}

// "%.{precision}e" under the rule.
inline std::string scientific(double value, int precision) {
    std::string kept;
    int exponent = 0;
    if (value == 0) {
        kept = std::string(precision + 1, '0');
    } else {
        const decimal rounded = round_sixteen(expand(value < 0 ? -value : value));
        exponent = rounded.exponent;
        for (int i = 0; i <= precision; ++i) kept += digit_at(rounded, i);
        if (digit_at(rounded, precision + 1) >= '5' && increment(kept)) {
            kept.pop_back();
            ++exponent;
        }
    }
    std::string text = value < 0 ? "-" : "";
    text.append(kept, 0, 1);
    if (precision > 0) text.append(".").append(kept, 1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    text.append(exponent < 0 ? "e-" : "e+");
    if (magnitude < 10) text += '0';
    return text.append(std::to_string(magnitude));
}

}  // namespace reference
