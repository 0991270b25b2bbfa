// The stops of a planned groove: where the nose centre stands at each
// plunge. Every stop is computed directly from its index (x_k = rho - k dx,
// or theta_k = k dtheta), never accumulated, so nothing drifts over a long
// table. Pure arithmetic: no I/O, no formatting.
#pragma once

#include <cstdint>

#include "geometry/angles.hpp"
#include "geometry/cutter.hpp"
#include "geometry/limits.hpp"

namespace geometry {

// Linear and angular counts allow this relative slack, so that a step that
// divides the span in decimal (0.875 / 0.0625) lands on its last stop.
inline constexpr double STEP_TOLERANCE = 1e-9;
// The most stops a plan may hold: the rows of its table.
inline constexpr std::uint32_t MAX_STOPS = MAX_ROWS;

enum class step_kind : std::uint8_t { linear, angular };

// The tool is a round nose of radius r, or a flat-bottomed insert whose
// two corners of radius r stand flat_half either side of its middle (a
// round nose has none): its outline is tool() (cutter.hpp). For an
// insert, rho is the path of a corner's centre and a stop is its middle
// at the bottom (insert_tool.hpp).
struct groove_shape {
    double groove_radius;                                               // R
    double tool_radius;                                                 // r: the nose, or a corner
    double flat_half = 0.0;                                             // half the flat bottom
    double path_radius() const { return groove_radius - tool_radius; }  // rho = R - r
    cutter tool() const { return {tool_radius, flat_half}; }
    double half_width() const { return tool().half_width(); }  // half the tool's width
    bool is_insert() const { return tool().has_flat(); }
};

// A part arc: the groove from from_deg to to_deg alone, cut as one sweep
// with a stop at each end (part false: the whole groove, by flanks).
struct arc_span {
    bool part = false;
    double from_deg = 0.0;
    double to_deg = 180.0;
};

struct stop_plan {
    groove_shape shape;
    step_kind kind;
    double step;                       // dx in length units, or dtheta in degrees
    std::uint32_t stops_per_flank;     // edge to the last stop before or at the centre
    bool both_flanks;                  // mirrored out to the far edge
    bool centre_reached;               // the first flank's last stop is the centre
    arc_span span{};                   // a part arc's ends (part_arc.hpp lays its stops)
    bool convex = false;               // a convex form (convex.hpp): span is the nose's sweep
    arc_span arc{};                    // ... and this the form's arc
    std::uint32_t stop_count() const;  // all stops, the centre counted once
};

struct stop {
    double angle_deg;  // 0 at the first edge, 90 at the middle, 180 at the far edge
    double x;          // lateral position of the nose centre, + toward the first edge
    double doc;        // depth of the tip below the level of the arc's centre
};

// The stop count of one flank for a positive step over a span, or
// MAX_STOPS + 1 when it would be larger (or the step is not usable).
std::uint32_t stops_over_span(double span, double step);

// The step shrunk to span / ceil(span / step) so that the stops land on
// both ends of the span.
double fitted_step(double span, double step);

// Lays out the stops. The caller guarantees a path radius of at least 0 and
// a positive step; stops_per_flank is MAX_STOPS + 1 when the plan is longer
// than MAX_STOPS (the caller refuses it). A zero path radius gives one stop,
// at 90 degrees.
stop_plan plan_stops(const groove_shape& shape, step_kind kind, double step, bool fit,
                     bool both_flanks);

// Equal angle steps: stops_per_flank steps of 90 / steps degrees.
stop_plan plan_equal_angles(const groove_shape& shape, std::uint32_t steps, bool both_flanks);

// Both flanks in equal angle steps of 180 / steps degrees, edge to far
// edge: steps + 1 stops, one at the centre only when steps is even.
stop_plan plan_equal_sweep(const groove_shape& shape, std::uint32_t steps);

// The whole groove's first flank's stop at index 0 .. stops_per_flank - 1
// (a part arc and a convex form lay their own: form.hpp).
stop groove_flank_stop(const stop_plan& plan, std::uint32_t index);

// The stop at index 0 .. stop_count() - 1, from the first edge on.
stop stop_at(const stop_plan& plan, std::uint32_t index);

// The stop at an angle, in degrees, on the path of the nose centre.
stop stop_at_angle(const groove_shape& shape, double angle_deg);

}  // namespace geometry
