// The search of a step count for a target cusp. Pure arithmetic: no I/O.
#pragma once

#include <cstdint>

#include "geometry/stops.hpp"

namespace geometry {

// The fewest steps first * k + offset, k from 1 to most, that fit, taking
// fitting as never lost when the count grows (MAX_STOPS + 1 when even the
// most do not fit). `fits` may be costly (every gap of a plan worked out);
// `may_fit` is cheap and holds wherever `fits` does (one gap). The search
// bisects on may_fit alone first: when fits holds at the fewest count that
// may fit, one count fewer does not fit, and that is the answer from a
// single costly trial. Else it bisects on fits from there.
template <typename Fits, typename MayFit>
std::uint32_t fewest_fitting_steps(Fits&& fits, MayFit&& may_fit, std::uint32_t first,
                                   std::uint32_t offset, std::uint32_t most) {
    const auto steps_of = [first, offset](std::uint32_t k) { return first * k + offset; };
    if (!fits(steps_of(most))) return MAX_STOPS + 1;
    const auto bisect = [&steps_of](auto&& holds, std::uint32_t too_few, std::uint32_t enough) {
        while (enough - too_few > 1) {
            const std::uint32_t middle = too_few + (enough - too_few) / 2;
            if (holds(steps_of(middle))) {
                enough = middle;
            } else {
                too_few = middle;
            }
        }
        return enough;
    };
    const std::uint32_t fewest_possible = bisect(may_fit, 0, most);  // no plan has 0 steps
    if (fewest_possible == most || fits(steps_of(fewest_possible))) {
        return steps_of(fewest_possible);
    }
    return steps_of(bisect(fits, fewest_possible, most));
}

}  // namespace geometry
