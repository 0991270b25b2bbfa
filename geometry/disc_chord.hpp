// Where a line from O meets a disc: the distances along the unit direction
// (cosine, sine) at which it enters and leaves the disc of a radius about
// a centre (x, y), in any frame where the direction is (cosine, sine) (the
// groove's lateral x and depth, or a convex form's x and height). A
// plunge's disc is one piece of a cutter's outline (cutter.hpp). Pure
// arithmetic: no I/O.
#pragma once

#include <algorithm>
#include <cmath>

#include "geometry/angles.hpp"

namespace geometry {

struct disc_chord {
    bool meets;    // the line passes within the radius of the centre
    double entry;  // the nearer crossing of the circle (behind O when O is inside)
    double exit;   // the farther
};

// along = c . u, across = c x u: the line meets the circle at along -/+
// sqrt(radius^2 - across^2).
inline disc_chord chord_through_disc(double x, double y, double radius, double cosine,
                                     double sine) {
    const double along = x * cosine + y * sine;
    const double across = x * sine - y * cosine;
    const double room = radius * radius - across * across;
    if (room < 0.0) return {false, 0.0, 0.0};
    const double half = std::sqrt(room);
    return {true, along - half, along + half};
}

// The farthest distance from O along (cosine, sine) that the disc covers,
// at most limit, or -1 when the line misses it.
inline double disc_reach(double x, double y, double radius, double limit, double cosine,
                         double sine) {
    const disc_chord chord = chord_through_disc(x, y, radius, cosine, sine);
    if (!chord.meets) return -1.0;
    return std::min(chord.exit, limit);
}

// The farthest distance from O, at most limit, that the disc covers
// within the directions from low_deg to high_deg (low <= high): along the
// direction nearest the centre's own, where the disc reaches farthest; -1
// when that direction misses it.
inline double disc_reach_within(double x, double y, double radius, double limit, double low_deg,
                                double high_deg) {
    const double towards =
        std::clamp(std::atan2(y, x) / RADIANS_PER_DEGREE, low_deg, high_deg) * RADIANS_PER_DEGREE;
    return disc_reach(x, y, radius, limit, std::cos(towards), std::sin(towards));
}

}  // namespace geometry
