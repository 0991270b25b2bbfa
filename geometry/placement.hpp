// Where the groove sits on the part, and what a stop reads on the lathe's
// axes: Z on the carriage (lateral), X on the cross-slide (depth, read as a
// diameter or a radius). A stop's Z is the groove centre line's Z plus the
// stop's x, so the first edge lies toward +Z. Pure arithmetic: no I/O.
#pragma once

#include <cstdint>

#include "geometry/stops.hpp"

namespace geometry {

enum class groove_side : std::uint8_t { outside, bore };        // in an outside diameter or a bore
enum class z_reference : std::uint8_t { centre, left, right };  // the nose point touched off for Z
enum class dial_kind : std::uint8_t { diameter, radius };       // what the cross-slide dial reads

struct placement {
    groove_side side;
    double diameter;      // the outside diameter or the bore
    double centre_depth;  // how far O lies below the surface
    double centre_z;      // Z of the groove's centre line
    z_reference reference;
    dial_kind dial;
};

struct lathe_position {
    double z;             // carriage
    double tip_diameter;  // the tip's diameter on the part
    double dial_x;        // the cross-slide's reading (diameter or radius per the dial)
};

// The tip's diameter at a depth of cut: D - 2 (C + doc) outside, D + 2 (C +
// doc) in a bore.
double tip_diameter(const placement& where, double doc);

// The diameter at a radial distance above the surface (away from the
// material): larger outside, smaller in a bore.
double clearance_diameter(const placement& where, double clearance);

// The Z of a lateral x, shifted by the touched-off nose point.
double stop_z(const placement& where, double tool_radius, double x);

lathe_position position_of(const placement& where, double tool_radius, const stop& at);

// A dial move (diameter or radius units) for a change of depth, positive
// deeper.
double dial_infeed(const placement& where, double deeper_by);

// True when no tip diameter of a plan (and the clearance diameter) would go
// below zero: the deepest stop decides.
bool placement_fits(const placement& where, const stop_plan& plan, double clearance);

}  // namespace geometry
