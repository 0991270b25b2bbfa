// The highest value of a function over a bracket that holds one peak, by
// golden-section search, and over a span it rises and falls across, by a
// scan and then that search. Pure arithmetic: no I/O.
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

// The peak of a function that rises from nothing at one end of low..high
// and falls to nothing at the other: the highest of samples - 1 evenly
// spaced inner samples, then the golden-section search of the bracket round
// it; the search's result where it is higher.
template <typename Height>
peak scanned_peak(Height&& height, double low, double high, int samples, int rounds) {
    const double width = high - low;
    int best = 1;
    double best_height = -1.0;
    for (int point = 1; point < samples; ++point) {
        const double value = height(low + width * point / samples);
        if (value > best_height) {
            best_height = value;
            best = point;
        }
    }
    const peak top = golden_section_peak(height, low + width * (best - 1) / samples,
                                         low + width * (best + 1) / samples, rounds, 1e-13);
    return top.value > best_height ? top : peak{low + width * best / samples, best_height};
}

}  // namespace geometry
