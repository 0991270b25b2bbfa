// ndec: the fewest decimals that print a float or double exactly enough.
#include <charconv>
#include <cmath>
#include <cstring>

#include "conio/conio.hpp"
#include "conio/detail/float_kind.hpp"
#include "conio/detail/limits.hpp"
#include "conio/detail/powers_of_ten.hpp"
#include "conio/detail/rounding.hpp"

namespace conio {
namespace {

constexpr double TOLERANCE = 1e-9;
constexpr std::uint64_t EXACT_INTEGER_LIMIT = std::uint64_t{1} << 53;

// The trial text read back with a correctly rounded parser.
double read_back_text(const char* trial_format, double number) {
    char trial[detail::TRIAL_TEXT_SIZE];
    const std::size_t length = format(trial, sizeof trial, runtime_format(trial_format), number);
    double read_back = 0;
    std::from_chars(trial, trial + length, read_back);
    return read_back;
}

// The fixed-point trial with `decimals` decimals read back, without the
// text: the printed number is units / 10^decimals, with units from the
// rounding rule's own steps, and when both are exact doubles one division
// rounds it correctly, as reading the text would. Other numbers go
// through the text.
double read_back_fixed(const detail::decimal16& decimal, bool negative, int decimals,
                       const char* trial_format, double number) {
    const detail::fixed_value fixed = detail::fixed_units(decimal, decimals);
    if (fixed.zeros != 0 || fixed.units >= EXACT_INTEGER_LIMIT)
        return read_back_text(trial_format, number);
    const double magnitude =
        static_cast<double>(fixed.units) / detail::double_power_of_ten(decimals);
    return negative ? -magnitude : magnitude;
}

}  // namespace

int ndec(const void* value, const char* spec) {
    const std::int8_t kind = cf(spec);
    const double number = detail::read_floating(value, kind);
    if (!std::isfinite(number)) return 0;
    const char letter = detail::conversion_letter(spec);
    const bool fixed = letter == 'f' || letter == 'F';
    const double magnitude = std::fabs(number);
    const detail::decimal16 decimal =
        magnitude == 0 ? detail::decimal16{0, 0} : detail::round_to_16_digits(magnitude);

    char trial_format[detail::longest_decimals_format(true) + 1] = {};
    detail::put_decimals_format(trial_format, 0, kind == VK_DOUBLE, letter);

    for (int decimals = 0; decimals <= 9; ++decimals) {
        trial_format[detail::DECIMALS_DIGIT_AT] = static_cast<char>('0' + decimals);
        double read_back =
            fixed ? read_back_fixed(decimal, number < 0, decimals, trial_format, number)
                  : read_back_text(trial_format, number);
        if (kind == VK_FLOAT) read_back = detail::nearest_float(read_back);
        if (std::fabs(number - read_back) < TOLERANCE) return decimals;
    }
    return 10;
}

}  // namespace conio
