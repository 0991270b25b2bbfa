// The highest value of a function over a bracket that holds one peak, by
// golden-section search. Pure arithmetic: no I/O.
#pragma once

#include <algorithm>

namespace geometry {

inline constexpr double GOLDEN_RATIO_CONJUGATE = 0.6180339887498949;

struct peak {
    double at;
    double value;
};

// Narrows low..high round the peak of `height` for `rounds` rounds (or
// until the bracket is narrower than `width`), and gives the higher of the
// two last inner points (the lower one on a tie).
template <typename Height>
peak golden_section_peak(Height&& height, double low, double high, int rounds, double width) {
    double inner_low = high - GOLDEN_RATIO_CONJUGATE * (high - low);
    double inner_high = low + GOLDEN_RATIO_CONJUGATE * (high - low);
    double value_low = height(inner_low);
    double value_high = height(inner_high);
    for (int round = 0; round < rounds && high - low > width; ++round) {
        if (value_low < value_high) {
            low = inner_low;
            inner_low = inner_high;
            value_low = value_high;
            inner_high = low + GOLDEN_RATIO_CONJUGATE * (high - low);
            value_high = height(inner_high);
        } else {
            high = inner_high;
            inner_high = inner_low;
            value_high = value_low;
            inner_low = high - GOLDEN_RATIO_CONJUGATE * (high - low);
            value_low = height(inner_low);
        }
    }
    return value_high > value_low ? peak{inner_high, value_high} : peak{inner_low, value_low};
}

}  // namespace geometry
