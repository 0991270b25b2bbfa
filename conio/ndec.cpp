// ndec: the fewest decimals that print a float or double exactly enough.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "conio/conio.hpp"
#include "conio/float_kind.hpp"
#include "conio/limits.hpp"

namespace conio {

int ndec(const void* value, const char* spec) {
    const std::int8_t kind = cf(spec);
    const double number = read_floating(value, kind);
    if (!std::isfinite(number)) return 0;
    const char letter = conversion_letter(spec);

    char trial_format[8] = {'%', '.', '0', 0, 0, 0, 0, 0};
    std::size_t letter_at = 3;
    if (kind == VK_DOUBLE) trial_format[letter_at++] = 'l';
    trial_format[letter_at] = letter;

    char trial[detail::TRIAL_TEXT_SIZE];
    for (int decimals = 0; decimals <= 9; ++decimals) {
        trial_format[2] = static_cast<char>('0' + decimals);
        format(trial, sizeof trial, trial_format, number);
        double read_back = std::strtod(trial, nullptr);
        if (kind == VK_FLOAT) read_back = detail::nearest_float(read_back);
        if (std::fabs(number - read_back) < 1e-9) return decimals;
    }
    return 10;
}

}  // namespace conio
