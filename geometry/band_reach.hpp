// Where a line from O meets an upright band: the strip of the lateral
// places within half of a middle x, bounded at one depth (a plunge clears
// the band of its cutter's width above its discs' centres, and a flat
// insert also the band of its flat down to its bottom). The direction is
// the unit (cosine, sine); x lateral, and the bound's depth or height in
// the same frame. Pure arithmetic: no I/O.
#pragma once

#include <algorithm>
#include <cmath>

#include "geometry/angles.hpp"

namespace geometry {

// The farthest distance from O along (cosine, sine), at most limit, in the
// band |s cosine - x| <= half no deeper than bottom (s sine <= bottom),
// or -1 when the line misses it.
inline double band_reach(double limit, double x, double half, double bottom, double cosine,
                         double sine) {
    double low = 0.0;
    double high = limit;
    if (std::fabs(cosine) < AXIS_SLACK) {
        if (std::fabs(x) > half) return -1.0;
    } else {
        const double first = (x - half) / cosine;
        const double second = (x + half) / cosine;
        low = std::max(low, std::min(first, second));
        high = std::min(high, std::max(first, second));
    }
    if (sine > AXIS_SLACK) high = std::min(high, bottom / sine);
    return low <= high ? high : -1.0;
}

// The farthest distance from O, at most limit, that the band of
// band_reach covers within the directions from low_deg to high_deg (low <=
// high, both from 0 to 180): along either bounding direction, or at a
// corner of the band's part from O's level down to bottom between them
// (the distance from O is largest at an extreme point of a convex region).
inline double band_reach_within(double limit, double x, double half, double bottom, double low_deg,
                                double high_deg) {
    double farthest = -1.0;
    for (const double direction : {low_deg, high_deg}) {
        const double radians = direction * RADIANS_PER_DEGREE;
        farthest = std::max(
            farthest, band_reach(limit, x, half, bottom, std::cos(radians), std::sin(radians)));
    }
    for (const double side : {x - half, x + half}) {
        for (const double depth : {0.0, bottom}) {
            const double angle = std::atan2(depth, side) / RADIANS_PER_DEGREE;
            if (angle >= low_deg && angle <= high_deg) {
                farthest = std::max(farthest, std::min(std::hypot(side, depth), limit));
            }
        }
    }
    return farthest;
}

// Where the line first enters the band |s cosine - x| <= half at or above
// height (s sine >= height; a convex form's frame, height up): the nearest
// such distance from O.
struct band_entry {
    bool meets;
    double distance;
};

inline band_entry band_entry_above(double x, double half, double height, double cosine,
                                   double sine) {
    double low = 0.0;
    double high = HUGE_VAL;
    if (std::fabs(cosine) < AXIS_SLACK) {
        if (std::fabs(x) > half) return {false, 0.0};
    } else {
        const double first = (x - half) / cosine;
        const double second = (x + half) / cosine;
        low = std::min(first, second);
        high = std::max(first, second);
    }
    if (!(sine > AXIS_SLACK)) return {false, 0.0};
    low = std::max(low, height / sine);
    return {low <= high, low};
}

}  // namespace geometry
