// The ridges (cusps) a plunge table leaves standing between its stops.
//
// A plunge cuts everything the nose passes through coming straight down
// from above the surface to its stop: the stop's disc and the band of the
// tool's width above the disc's centre. Along a direction from the arc's
// centre O, the ridge is the distance from the groove's arc inward to the
// first point that any plunge cut; a gap's cusp is the largest ridge over
// the directions between its two stops. Pure arithmetic: no I/O.
#pragma once

#include <cstdint>

#include "geometry/stops.hpp"

namespace geometry {

struct ridge {
    double height;    // the largest ridge over the gap, toward O
    double at_deg;    // the direction where it stands
    bool noses_meet;  // the two nose circles cross (else the bands decide)
};

// The classic scallop of two nose circles whose centres lie half_angle_deg
// either side of a direction: R - rho cos a - sqrt(r^2 - rho^2 sin^2 a).
// noses_meet is false (and height the bands' business) when
// rho sin a > r.
ridge two_nose_cusp(const groove_shape& shape, double half_angle_deg);

// The ridge along one direction (degrees, 0 to 180) left by the plunges of
// the given stops.
double ridge_along(const groove_shape& shape, const stop* stops, std::uint32_t count,
                   double direction_deg);

// The cusp of the gap between stop gap and stop gap + 1 of a plan (the
// stops either side of the gap take part too, for their bands). The caller
// guarantees gap + 1 < plan.stop_count().
ridge gap_cusp(const stop_plan& plan, std::uint32_t gap);

// The ridge along one direction inside a gap, as gap_cusp measures it.
double gap_ridge_along(const stop_plan& plan, std::uint32_t gap, double direction_deg);

struct worst_ridge {
    ridge worst;            // the largest gap cusp
    std::uint32_t gap;      // its gap (rows gap and gap + 1)
    bool every_noses_meet;  // false when some gap is decided by the bands
};

// The largest cusp over every gap of a plan with at least two stops.
worst_ridge worst_cusp(const stop_plan& plan);

// Equal angle steps per flank for a target cusp: the fewest N (steps of
// 90 / N degrees) whose every gap's cusp is at most target. MAX_STOPS + 1
// when more would be needed than a plan may hold.
std::uint32_t steps_for_cusp(const groove_shape& shape, double target);

// The largest angle step (degrees) whose two-nose cusp is target:
// cos a = (d^2 + rho^2 - r^2) / (2 d rho), d = R - target, step = 2a.
double largest_step_for_cusp(const groove_shape& shape, double target);

// Equal angle steps per flank whose arc of the centre path is at most
// max_cut long each: ceil(rho pi / 2 / max_cut) (MAX_STOPS + 1 when more).
std::uint32_t steps_for_max_cut(const groove_shape& shape, double max_cut);

}  // namespace geometry
