// A concave form's finish pass laid on the printed grid: every point the
// program prints, and every arc or chord between them, stays inside the
// circle the tool's controlled point runs on (so the tool never cuts past
// the form) and no more than the form's tolerance inside it (so the pass
// leaves the form to that tolerance). Where the grid holds no such pass
// the program is refused (lathe_program.hpp), naming the decimals that do.
#pragma once

#include <cstdint>
#include <limits>

#include "groove-plan/groove_plan.hpp"

namespace plan {

// The circle a finish pass's controlled point runs on: the nose centre's
// (or an insert corner's) path of radius rho about O, carried to the tip
// in X and to the controlled point in Z.
struct path_circle {
    double centre_z;
    double centre_r;    // a radius: half the tip's diameter with the nose centre level with O
    double radius;      // rho
    double depth_sign;  // the change of that radius for a unit of depth: -1 outside, +1 in a bore
    double tolerance;   // how far inside the circle a point may stand
    int decimals;
    // An insert's other corner must keep inside its own circle, this far
    // along Z from the first (0 for a round nose).
    double twin_z;
    // The nose's (the corner's) radius: the form runs this far beyond the
    // circle.
    double tool_radius;
};

struct grid_point {
    double z;
    double x;  // the tip's diameter
};

// The pass's arc for a control with G2/G3: its start and end (on the grid)
// and its centre (K and I from the start on the grid), the end's radius
// within the tolerance of the start's.
struct grid_arc {
    bool found;
    grid_point start;
    grid_point end;
    double centre_z;
    double centre_x;  // a diameter
};

// The form's tolerance: how far from the form a finished part may be.
double form_tolerance(const groove_plan& plan);

// The circle of the first flank's pass (the +Z corner's for an insert) or
// the far flank's (its -Z corner's).
path_circle path_circle_of(const groove_plan& plan, bool far_flank);

// The pass from from_deg to to_deg round the circle (0 at the first edge,
// 90 at the centre line, 180 at the far edge), found false when the grid
// holds none.
grid_arc arc_on_grid(const path_circle& circle, double from_deg, double to_deg);

// A point of the grid within the band, near the circle's point at an
// angle (and, given the angle a pass comes from, not past it); false
// when there is none.
bool end_on_grid(const path_circle& circle, double angle_deg, grid_point& end,
                 double from_deg = std::numeric_limits<double>::quiet_NaN());

// The next corner of the chords from `from` toward `end` (both in the
// band): `end` itself when the chord to it stays in the band, else the
// point of the grid in the band farthest round whose chord does. False when
// there is none.
bool next_chord_corner(const path_circle& circle, double from_deg, double to_deg,
                       const grid_point& from, const grid_point& end, grid_point& to);

}  // namespace plan
