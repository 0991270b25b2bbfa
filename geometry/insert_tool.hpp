// A flat-bottomed grooving insert: width W = 2 (f + r), a flat bottom
// between two corners of radius r whose centres stand f either side of
// the insert's middle (groove_shape's flat_half).
//
// On the first flank (+x) the insert stands with its +x corner on the arc:
// that corner's centre on the corner path rho = R - r at the contact angle
// theta, the middle f nearer the centre line. Deeper in, the far corner
// would leave the arc, so the flank ends where both corners touch, at
// theta_end = acos(f / rho), the insert centred on the centre line. The far
// flank mirrors the first with the -x corner. A stop is the insert's middle
// (x) and its bottom (doc); the centre stop is given 90 degrees.
//
// Between the two corners of the centre stop the flat bottom stands above
// the arc: no position of the insert reaches the arc there, so it keeps a
// ridge of R - r - sqrt(rho^2 - f^2) at the centre line (the centre gaps'
// cusp is never below it). Plunges leave a staircase: each stop's flat
// bottom and the next stop's side and corner. Pure arithmetic: no I/O.
#pragma once

#include <cstdint>

#include "geometry/ridges.hpp"
#include "geometry/stops.hpp"

namespace geometry {

// The contact angle where a flank ends (90 for a round nose; 0 when the
// insert is as wide as the corner path allows).
double flank_end_deg(const groove_shape& shape);

// How far the stop's x runs over a flank: rho - f (rho for a round nose).
double flank_lateral_span(const groove_shape& shape);

// The insert's stop with its leading corner on the arc at angle_deg (0 to
// 180); between theta_end and 180 - theta_end the centre stop.
stop insert_stop_at_angle(const groove_shape& shape, double angle_deg);

// The first flank's stop k of an insert's plan (stops.hpp's rules: the
// last stop of a flank that reaches the centre is the centre stop).
stop insert_flank_stop(const stop_plan& plan, std::uint32_t index);

// The ridge the insert cannot reach at the centre line: R - r -
// sqrt(rho^2 - f^2).
double centre_line_ridge(const groove_shape& shape);

// The cusp of the gap between stop gap and gap + 1 of an insert's plan:
// the highest ridge over the directions between them against every stop
// whose plunge reaches that far laterally.
ridge insert_gap_cusp(const stop_plan& plan, std::uint32_t gap);

// The ridge along one direction inside a gap, as insert_gap_cusp measures it.
double insert_gap_ridge_along(const stop_plan& plan, std::uint32_t gap, double direction_deg);

// steps_for_cusp for an insert: the fewest equal angle steps (over its
// flank's end, or twice it with both flanks) whose every gap's cusp is at
// most target, each trial's every gap worked out: counts doubling until
// one fits, then halving the bracket. MAX_STOPS + 1 when none fits (a
// target below centre_line_ridge never does). The chosen plan's cusps
// are moved to *cusps when cusps is not null.
std::uint32_t insert_steps_for_cusp(const groove_shape& shape, double target, bool both_flanks,
                                    gap_cusps* cusps);

}  // namespace geometry
