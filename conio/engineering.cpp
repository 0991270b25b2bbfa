// Engineering notation: the mantissa and exponent of a value, and its
// text through the format built around them.
#include "conio/detail/engineering.hpp"

#include <cmath>
#include <cstring>

#include "conio/conio.hpp"
#include "conio/detail/float_kind.hpp"
#include "conio/detail/limits.hpp"

namespace conio::detail {
namespace {

struct mantissa_exponent {
    double mantissa;  // a float value for VK_FLOAT
    int exponent;
};

// Rounds to the kind's own precision, as the mantissa variable would.
double in_kind(double value, std::int8_t kind) {
    return kind == VK_FLOAT ? static_cast<double>(nearest_float(value)) : value;
}

mantissa_exponent split_engineering(double value, std::int8_t kind) {
    const double magnitude = std::fabs(value);
    auto exponent = static_cast<std::int16_t>(std::floor(std::log10(magnitude)));
    double mantissa = 0;
    // Below about 1e-300, 10^-exponent would overflow: scale in two steps.
    if (exponent < -300) {
        mantissa = in_kind(magnitude * 1e300 * std::pow(10.0, -300.0 - exponent), kind);
    } else {
        mantissa = in_kind(magnitude * std::pow(10.0, -static_cast<double>(exponent)), kind);
    }
    while (exponent % 3 != 0 || mantissa < 1) {
        mantissa = in_kind(mantissa * 10, kind);
        --exponent;
    }
    return {value < 0 ? -mantissa : mantissa, exponent};
}

int mantissa_decimals(double mantissa, std::int8_t kind) {
    if (kind == VK_FLOAT) {
        const float single = static_cast<float>(mantissa);
        return ndec(&single, "f");
    }
    return ndec(&mantissa, "lf");
}

// True when `mantissa` printed with `decimals` shows four integer digits.
bool prints_as_thousand(double mantissa, int decimals) {
    char shown[32];
    format(shown, sizeof shown, "%.*f", decimals, std::fabs(mantissa));
    return std::strcspn(shown, ".") >= 4;
}

}  // namespace

bool engineering_text(double value, std::int8_t kind, const surrounding_text& around, char* text,
                      std::size_t capacity, std::size_t& length) {
    if (!std::isfinite(value)) return true;
    mantissa_exponent parts{0.0, 0};
    int decimals = 0;
    if (value != 0) {
        parts = split_engineering(value, kind);
        decimals = mantissa_decimals(parts.mantissa, kind);
        // A mantissa that rounds up to 1000 is shown as 1 of the next power.
        if (prints_as_thousand(parts.mantissa, decimals)) {
            parts.mantissa = parts.mantissa < 0 ? -1.0 : 1.0;
            parts.exponent += 3;
            decimals = 0;
        }
    }

    // "<before>%.<decimals>[l]f E%-d<after>", room kept for two digits.
    char engineering_format[FORMAT_SIZE];
    constexpr char EXPONENT_FORMAT[] = " E%-d";
    const bool double_kind = kind == VK_DOUBLE;
    const std::size_t needed = around.before_length + longest_decimals_format(double_kind) +
                               (sizeof EXPONENT_FORMAT - 1) + around.after_length + 1;
    if (needed > sizeof engineering_format) return false;
    std::size_t at = 0;
    std::memcpy(engineering_format + at, around.before, around.before_length);
    at += around.before_length;
    at += put_decimals_format(engineering_format + at, decimals, double_kind, 'f');
    std::memcpy(engineering_format + at, EXPONENT_FORMAT, sizeof EXPONENT_FORMAT - 1);
    at += sizeof EXPONENT_FORMAT - 1;
    std::memcpy(engineering_format + at, around.after, around.after_length);
    at += around.after_length;
    engineering_format[at] = '\0';

    const std::size_t written = format(text, capacity, runtime_format(engineering_format),
                                       parts.mantissa, static_cast<int>(parts.exponent));
    if (written >= capacity) return false;
    length = written;
    return true;
}

}  // namespace conio::detail
