// Roughing a groove by balanced plunges, and where each plunge first meets
// material.
//
// The roughing plunges go down to the groove's arc offset inward by the
// finish allowance (the rough arc, radius R - A; its nose path rho_a =
// R - A - r). The first plunge is at the centre line, where the nose cuts on
// both sides; the others step outward, alternately on each flank, each one
// beside the cut so far, so that it cuts fresh material on its outer side
// only across its whole lateral step. Each step is the stepover, or less
// where a step of the stepover would leave a ridge above the rough arc higher
// than the finish may take (near the walls the arc is steep, and a lateral
// step leaves a tall ridge), or where the wall leaves less room.
//
// Frame as in ridges.hpp: lateral x from the groove's centre line (+ toward
// the first edge), depth downward from the level of the arc's centre O; a
// nose centre stands at (x, depth). Pure arithmetic: no I/O.
#pragma once

#include <cstdint>
#include <limits>

#include "geometry/stops.hpp"

namespace geometry {

// A plunge that came straight down from above the surface and stopped with
// the nose centre at (x, depth): it cleared the nose's disc and the band of
// the tool's width above the disc's centre.
struct plunge_cut {
    double x;
    double depth;  // of the nose centre below O
};

// The depth of the nose centre at which a nose coming straight down at x
// first touches the material left by the earlier plunges and the surface
// (at depth surface_depth below O: -C for an arc centre C below the
// surface). Computed from the cuts themselves: the nose meets a corner of
// the material (where two cuts, or a cut and the surface, meet), the
// surface under its tip, or a column at its widest point. Plunges farther
// than the tool's diameter away take no part; the cost grows as the cube of
// the ones that do, so a caller passes the neighbours. The nearest cut on
// each side is tried first; the others are looked at only where they could
// have cleared the point it finds.
double first_contact(double tool_radius, double surface_depth, const plunge_cut* earlier,
                     std::uint32_t count, double x);

// The part the cuts are made in: its uncut surface (depth below O), its
// face, the lateral place beyond which (toward +x) it holds no material,
// and the levels it goes on at beyond the ends of a part arc, deeper than
// the surface: past first_end_x (toward +x) at first_level, past far_end_x
// (toward -x) at far_level.
struct stock_bounds {
    double surface_depth;
    double face_x = std::numeric_limits<double>::infinity();       // no face: the part goes on
    double first_end_x = std::numeric_limits<double>::infinity();  // none: the surface goes on
    double first_level = 0.0;
    double far_end_x = -std::numeric_limits<double>::infinity();
    double far_level = 0.0;
};

// The stock's top (its depth) just toward -x of a lateral place, and just
// toward +x of it: they part at an end of a part arc.
struct stock_level {
    double left;
    double right;
};
stock_level stock_level_at(const stock_bounds& stock, double x);

// What a nose coming down first meets: the depth of its centre then
// (infinity when its window holds no material: it lies wholly in front of
// the face), and whether that is the uncut stock's surface rather than
// what a cut left.
struct first_meeting {
    double depth;
    bool on_stock;
};

// first_contact against a part that ends at its face: the columns in front
// of the face hold nothing, the face's edge is a corner of the material.
first_meeting first_contact_within(double tool_radius, const stock_bounds& stock,
                                   const plunge_cut* earlier, std::uint32_t count, double x);

// The same contact from every corner every cut makes: what first_contact
// gives, at the cost of the cube of the cuts.
double first_contact_over_every_corner(double tool_radius, double surface_depth,
                                       const plunge_cut* earlier, std::uint32_t count, double x);

// first_contact for a flat insert (shape's corners and flat): the depth of
// the corners' centres when the insert coming down at x (its middle) first
// meets the material the earlier cuts and the surface left, from every
// column where that material changes its piece. Cuts that do not reach
// into the insert's window take no part; the cost grows as the cube of the
// ones that do, so a caller passes the neighbours. A cut's depth is its
// corners' centres'.
double insert_first_contact(const groove_shape& shape, double surface_depth,
                            const plunge_cut* earlier, std::uint32_t count, double x);

// insert_first_contact against a part that ends at its face.
first_meeting insert_contact_within(const groove_shape& shape, const stock_bounds& stock,
                                    const plunge_cut* earlier, std::uint32_t count, double x);

// The rough arc's shape: radius R - A, the same tool.
groove_shape rough_shape(const groove_shape& shape, double allowance);

// The highest ridge above the rough arc (toward O) left by the plunges over
// the directions low_deg..high_deg (0 at the first edge, 90 at the centre
// line), found by a scan and a golden-section search.
double highest_ridge(const groove_shape& rough, const plunge_cut* cuts, std::uint32_t count,
                     double low_deg, double high_deg);

struct roughing_input {
    groove_shape shape;  // the groove (R) and the nose (r)
    double allowance;    // A: left on the arc for the finish
    double ridge_room;   // the highest ridge above the rough arc the finish may meet
    double stepover;     // the largest lateral step between neighbouring plunges
    bool both_flanks;    // else the first flank only (x >= 0)
};

struct roughing_layout {
    std::uint32_t count;  // plunges written, or capacity + 1 when more were needed
    double worst_ridge;   // the highest ridge the plunges leave above the rough arc
};

// The roughing plunges in cutting order: the centre, then alternately the
// next on the first flank (+x) and on the far flank (-x), each stopping with
// its nose on the rough arc. An insert's steps are its outer corner's: it
// stops with that corner on the rough arc, the first one centred with both
// corners on it. The caller guarantees rough_shape's path radius of at
// least the flat's half, a positive stepover and ridge room.
roughing_layout lay_out_roughing(const roughing_input& input, plunge_cut* out,
                                 std::uint32_t capacity);

// The nose diameter's share that a default stepover never exceeds.
inline constexpr double LARGEST_STEPOVER_SHARE = 0.8;

// The largest stepover a plan takes: 0.8 of a nose's diameter; an insert's
// flat (then no step leaves a corner's cusp between two bottoms).
double largest_stepover(const groove_shape& shape);

// The default stepover: the largest lateral step from the centre plunge
// whose ridge stays within ridge_room, and at most largest_stepover (or
// the rough path's reach, if that is less).
double default_stepover(const groove_shape& shape, double allowance, double ridge_room);

}  // namespace geometry
