#include "geometry/convex.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/band_reach.hpp"
#include "geometry/disc_chord.hpp"
#include "geometry/golden_section.hpp"
#include "geometry/step_search.hpp"

namespace geometry {

namespace {

constexpr double QUARTER_TURN_DEG = 90.0;
// A scan of the gap finds the bracket of the highest ridge; a golden
// section search then closes on it.
constexpr int SCAN_POINTS = 16;
constexpr int SEARCH_ROUNDS = 80;
// The two noses' crossing is the cusp when no other plunge cuts nearer O
// along its direction than this share of R.
constexpr double CROSSING_MARGIN = 1e-9;
// The stops either side of a gap whose bands may reach into it.
constexpr std::uint32_t NEIGHBOURS = 3;

double sine_of(double angle_deg) {
    return angle_deg == QUARTER_TURN_DEG ? 1.0 : std::sin(angle_deg * RADIANS_PER_DEGREE);
}

// The nose centre's height above O and lateral x, and its direction.
struct centre {
    double x;
    double height;
    double angle_deg;
};

centre centre_at_angle(const groove_shape& shape, double angle_deg) {
    const double path = convex_path_radius(shape);
    const double x =
        angle_deg == QUARTER_TURN_DEG ? 0.0 : path * std::cos(angle_deg * RADIANS_PER_DEGREE);
    return {x, path * sine_of(angle_deg), angle_deg};
}

// The nose centre at a lateral x on its path (the first flank's side when
// x > 0).
centre centre_at_x(const groove_shape& shape, double x) {
    const double path = convex_path_radius(shape);
    const double height = std::sqrt(std::fmax((path - x) * (path + x), 0.0));
    return {x, height, std::atan2(height, x) / RADIANS_PER_DEGREE};
}

// The nose in an end's inside corner: its centre r above the level the
// part goes on at beyond the end, on the first flank's side or the far one.
centre corner_centre(const groove_shape& shape, double end_deg, bool first_side) {
    const double path = convex_path_radius(shape);
    const double height = shape.groove_radius * sine_of(end_deg) + shape.tool_radius;
    const double across = std::sqrt(std::fmax((path - height) * (path + height), 0.0));
    const double x = first_side ? across : -across;
    return {x, height, std::atan2(height, x) / RADIANS_PER_DEGREE};
}

// The first end is an inside corner below the crown; the far end too.
bool first_end_is_corner(const arc_span& arc) { return arc.from_deg < QUARTER_TURN_DEG; }
bool far_end_is_corner(const arc_span& arc) { return arc.to_deg > QUARTER_TURN_DEG; }

// The nose r above the level beyond the end at level_deg, against the
// outside edge at edge_deg, on the side the level lies.
centre against_edge(const groove_shape& shape, double level_deg, double edge_deg, bool first_side) {
    const double radius = shape.groove_radius;
    const double tool = shape.tool_radius;
    const double height = radius * sine_of(level_deg) + tool;
    const double rise = height - radius * sine_of(edge_deg);
    const double beside = std::sqrt(std::fmax((tool - rise) * (tool + rise), 0.0));
    const double edge_x =
        edge_deg == QUARTER_TURN_DEG ? 0.0 : radius * std::cos(edge_deg * RADIANS_PER_DEGREE);
    const double x = first_side ? edge_x + beside : edge_x - beside;
    return {x, height, std::atan2(height, x) / RADIANS_PER_DEGREE};
}

// The inside corner's stop at the lower end stands at or past the upper
// end's edge, on one side of the crown.
bool corner_past_edge(const groove_shape& shape, const arc_span& arc) {
    if (first_end_is_corner(arc) && !far_end_is_corner(arc)) {
        return corner_centre(shape, arc.from_deg, true).angle_deg >= arc.to_deg;
    }
    if (far_end_is_corner(arc) && !first_end_is_corner(arc)) {
        return corner_centre(shape, arc.to_deg, false).angle_deg <= arc.from_deg;
    }
    return false;
}

// The nose's stop at each end of the arc. On one side of the crown the
// arc's upper end is an outside edge; where the nose in the inside corner
// at the lower end would stand past that edge (an arc shorter than the
// nose can follow), it rests on the lower level against the edge instead,
// and that one stop is both ends.
struct end_centres {
    centre first;
    centre far;
};

end_centres end_centres_of(const groove_shape& shape, const arc_span& arc) {
    const bool first_corner = first_end_is_corner(arc);
    if (corner_past_edge(shape, arc)) {
        const centre against = first_corner ? against_edge(shape, arc.from_deg, arc.to_deg, true)
                                            : against_edge(shape, arc.to_deg, arc.from_deg, false);
        return {against, against};
    }
    return {first_corner ? corner_centre(shape, arc.from_deg, true)
                         : centre_at_angle(shape, arc.from_deg),
            far_end_is_corner(arc) ? corner_centre(shape, arc.to_deg, false)
                                   : centre_at_angle(shape, arc.to_deg)};
}

centre first_end_centre(const groove_shape& shape, const arc_span& arc) {
    return end_centres_of(shape, arc).first;
}

centre far_end_centre(const groove_shape& shape, const arc_span& arc) {
    return end_centres_of(shape, arc).far;
}

stop stop_of(const groove_shape& shape, const arc_span& arc, const centre& at) {
    const double top = convex_surface_height(shape, arc);
    return {at.angle_deg, at.x, top - (at.height - shape.tool_radius)};
}

// The sweep in the step's own measure: degrees, or the fall of the nose
// centre's lateral x from one end to the other.
double sweep_length(const groove_shape& shape, step_kind kind, const arc_span& arc) {
    if (kind == step_kind::angular) {
        const arc_span sweep = convex_nose_sweep(shape, arc);
        return sweep.to_deg - sweep.from_deg;
    }
    return first_end_centre(shape, arc).x - far_end_centre(shape, arc).x;
}

stop_plan convex_plan_of(const groove_shape& shape, step_kind kind, double step,
                         std::uint32_t stops, const arc_span& arc) {
    stop_plan plan{shape, kind, step, stops, false, true, convex_nose_sweep(shape, arc)};
    plan.convex = true;
    plan.arc = arc;
    return plan;
}

// The farthest-in point along (cosine, sine) from O that the plunge of a
// nose centred at `at` cut: the disc at the stop and the band of the
// tool's width above its centre; -1 when the direction misses both.
double nearest_cut(const groove_shape& shape, const centre& at, double cosine, double sine) {
    const double tool = shape.tool_radius;
    double nearest = -1.0;
    const disc_chord disc = chord_through_disc(at.x, at.height, tool, cosine, sine);
    if (disc.meets) nearest = disc.entry;
    // The band: |t cos - x| <= r and t sin >= the centre's height.
    const band_entry band = band_entry_above(at.x, tool, at.height, cosine, sine);
    if (band.meets && (nearest < 0.0 || band.distance < nearest)) nearest = band.distance;
    return nearest;
}

// The material left along a direction: from the arc out to the first
// point any of the count plunges cut (centre_at(index) their noses'
// centres), or to the stock's surface.
template <typename CentreAt>
double ridge_over(const groove_shape& shape, double top, std::uint32_t count, double direction_deg,
                  CentreAt&& centre_at) {
    const double radians = direction_deg * RADIANS_PER_DEGREE;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    double first = sine > AXIS_SLACK ? top / sine : HUGE_VAL;
    for (std::uint32_t index = 0; index < count; ++index) {
        const double cut = nearest_cut(shape, centre_at(index), cosine, sine);
        if (cut >= 0.0) first = std::min(first, cut);
    }
    return std::max(first - shape.groove_radius, 0.0);
}

centre centre_of(const stop_plan& plan, std::uint32_t index) {
    const stop at = convex_stop(plan, index);
    const double top = convex_surface_height(plan.shape, plan.arc);
    return {at.x, top - at.doc + plan.shape.tool_radius, at.angle_deg};
}

struct gap_centres {
    centre around[2 * NEIGHBOURS + 2];
    std::uint32_t count;
    std::uint32_t left;  // the gap's first stop among them
};

gap_centres centres_around(const stop_plan& plan, std::uint32_t gap) {
    gap_centres found{};
    const std::uint32_t first = gap < NEIGHBOURS ? 0 : gap - NEIGHBOURS;
    const std::uint32_t last = std::min(gap + 1 + NEIGHBOURS, plan.stop_count() - 1);
    for (std::uint32_t index = first; index <= last; ++index) {
        if (index == gap) found.left = found.count;
        found.around[found.count++] = centre_of(plan, index);
    }
    return found;
}

}  // namespace

short_arc convex_arc_too_short(const groove_shape& shape, const arc_span& arc) {
    const bool first_lower = first_end_is_corner(arc);
    return {corner_past_edge(shape, arc), first_lower ? arc.from_deg : arc.to_deg,
            first_lower ? arc.to_deg : arc.from_deg};
}

double convex_path_radius(const groove_shape& shape) {
    return shape.groove_radius + shape.tool_radius;
}

double convex_surface_height(const groove_shape& shape, const arc_span& arc) {
    if (arc.from_deg <= QUARTER_TURN_DEG && QUARTER_TURN_DEG <= arc.to_deg) {
        return shape.groove_radius;
    }
    return shape.groove_radius * std::fmax(sine_of(arc.from_deg), sine_of(arc.to_deg));
}

arc_span convex_nose_sweep(const groove_shape& shape, const arc_span& arc) {
    return {true, first_end_centre(shape, arc).angle_deg, far_end_centre(shape, arc).angle_deg};
}

stop_plan plan_convex(const groove_shape& shape, step_kind kind, double step, bool fit,
                      const arc_span& arc) {
    const double length = sweep_length(shape, kind, arc);
    // The nose's one stop for an arc it cannot follow.
    if (!(length > 0.0)) return convex_plan_of(shape, kind, step, 1, arc);
    if (fit) step = fitted_step(length, step);
    stop_plan plan = convex_plan_of(shape, kind, step, 1, arc);
    const std::uint32_t stops = stops_over_span(length, step);
    if (stops > MAX_STOPS) {
        plan.stops_per_flank = MAX_STOPS + 1;
        return plan;
    }
    // A stop at the far end too, unless the steps land on it.
    const double last = (stops - 1) * step;
    const bool lands = std::fabs(length - last) <= length * STEP_TOLERANCE;
    plan.stops_per_flank = lands ? stops : stops + 1;
    return plan;
}

stop_plan plan_convex_steps(const groove_shape& shape, std::uint32_t steps, const arc_span& arc) {
    if (steps == 0) steps = 1;
    const double length = sweep_length(shape, step_kind::angular, arc);
    // The nose's one stop for an arc it cannot follow.
    if (!(length > 0.0)) return convex_plan_of(shape, step_kind::angular, 0.0, 1, arc);
    return convex_plan_of(shape, step_kind::angular, length / steps, steps + 1, arc);
}

std::uint32_t convex_steps_for_cusp(const groove_shape& shape, double target, const arc_span& arc,
                                    gap_cusps* cusps) {
    const double sweep = sweep_length(shape, step_kind::angular, arc);
    std::uint32_t banded_steps = MAX_STOPS + 1;
    gap_cusps banded;
    const auto fits = [&](std::uint32_t steps) {
        // No gap's cusp is above the two-nose one of its step: the other
        // plunges can only cut more.
        const ridge closed = convex_two_nose_cusp(shape, sweep / steps / 2);
        if (closed.noses_meet && closed.height <= target) return true;
        gap_cusps found(plan_convex_steps(shape, steps, arc));
        if (found.worst().worst.height > target) return false;
        if (steps < banded_steps) {
            banded_steps = steps;
            banded = std::move(found);
        }
        return true;
    };
    // No one gap decides a convex plan's worst ridge: each trial is whole.
    const std::uint32_t enough = fewest_fitting_steps(fits, fits, 1, 0, MAX_STOPS - 1);
    if (cusps != nullptr && enough == banded_steps) *cusps = std::move(banded);
    return enough;
}

std::uint32_t convex_steps_for_max_cut(const groove_shape& shape, double max_cut,
                                       const arc_span& arc) {
    const double arc_length = convex_path_radius(shape) *
                              sweep_length(shape, step_kind::angular, arc) * RADIANS_PER_DEGREE;
    const double steps = std::ceil(arc_length / max_cut * (1.0 - STEP_TOLERANCE));
    if (!(steps < MAX_STOPS)) return MAX_STOPS + 1;
    return static_cast<std::uint32_t>(std::max(steps, 1.0));
}

stop convex_stop(const stop_plan& plan, std::uint32_t index) {
    const groove_shape& shape = plan.shape;
    const arc_span& arc = plan.arc;
    if (index == 0) return stop_of(shape, arc, first_end_centre(shape, arc));
    if (index + 1 >= plan.stops_per_flank) return stop_of(shape, arc, far_end_centre(shape, arc));
    if (plan.kind == step_kind::angular) {
        const double angle = std::fmin(plan.span.from_deg + index * plan.step, plan.span.to_deg);
        return stop_of(shape, arc, centre_at_angle(shape, angle));
    }
    const double x =
        std::fmax(first_end_centre(shape, arc).x - index * plan.step, far_end_centre(shape, arc).x);
    return stop_of(shape, arc, centre_at_x(shape, x));
}

double convex_pole_pip(const groove_shape& shape) {
    const double radius = shape.groove_radius;
    const double tool = shape.tool_radius;
    // The first nose's centre stands r up, sqrt(R^2 + 2Rr) along the axis.
    const double beyond = std::sqrt(radius * radius + 2 * radius * tool) - radius;
    return tool - std::sqrt(std::fmax(tool * tool - beyond * beyond, 0.0));
}

stop convex_deepest_stop(const stop_plan& plan) {
    const stop first = convex_stop(plan, 0);
    const stop last = convex_stop(plan, plan.stops_per_flank - 1);
    return first.doc >= last.doc ? first : last;
}

ridge convex_two_nose_cusp(const groove_shape& shape, double half_angle_deg) {
    const double path = convex_path_radius(shape);
    const double radians = half_angle_deg * RADIANS_PER_DEGREE;
    const double across = path * std::sin(radians);
    const double room = shape.tool_radius * shape.tool_radius - across * across;
    if (room < 0.0) return {path * std::cos(radians) - shape.groove_radius, half_angle_deg, false};
    return {path * std::cos(radians) - std::sqrt(room) - shape.groove_radius, half_angle_deg, true};
}

double convex_ridge_along(const stop_plan& plan, const stop* stops, std::uint32_t count,
                          double direction_deg) {
    const double top = convex_surface_height(plan.shape, plan.arc);
    const double tool = plan.shape.tool_radius;
    return ridge_over(plan.shape, top, count, direction_deg, [&](std::uint32_t index) {
        return centre{stops[index].x, top - stops[index].doc + tool, stops[index].angle_deg};
    });
}

double convex_gap_ridge_along(const stop_plan& plan, std::uint32_t gap, double direction_deg) {
    const gap_centres found = centres_around(plan, gap);
    return ridge_over(plan.shape, convex_surface_height(plan.shape, plan.arc), found.count,
                      direction_deg, [&](std::uint32_t index) { return found.around[index]; });
}

ridge convex_gap_cusp(const stop_plan& plan, std::uint32_t gap) {
    const groove_shape& shape = plan.shape;
    const double top = convex_surface_height(shape, plan.arc);
    const gap_centres found = centres_around(plan, gap);
    const centre& left = found.around[found.left];
    const centre& right = found.around[found.left + 1];
    const auto height = [&](double direction) {
        return ridge_over(shape, top, found.count, direction,
                          [&](std::uint32_t index) { return found.around[index]; });
    };
    // Two noses on the circle cross on the bisector of their directions,
    // nearer O at |m| - sqrt(r^2 - d^2), m their midpoint, d half their
    // distance apart: the cusp, unless another plunge cuts nearer O there.
    const double mid_x = (left.x + right.x) / 2;
    const double mid_height = (left.height + right.height) / 2;
    const double half_x = (right.x - left.x) / 2;
    const double half_height = (right.height - left.height) / 2;
    const double room =
        shape.tool_radius * shape.tool_radius - (half_x * half_x + half_height * half_height);
    const bool meet = room >= 0.0;
    if (meet) {
        // (The stock's surface below the crossing leaves the gap to the
        // search: the highest ridge then stands off the bisector.)
        const double middle = std::hypot(mid_x, mid_height);
        const double reach = middle - std::sqrt(room);
        const double direction = std::atan2(mid_height, mid_x) / RADIANS_PER_DEGREE;
        const double crossing = reach - shape.groove_radius;
        if (reach * mid_height / middle < top &&
            height(direction) >= crossing - CROSSING_MARGIN * shape.groove_radius) {
            return {std::max(crossing, 0.0), direction, true};
        }
    }
    // The ridge rises from nothing at one stop and falls to nothing at the
    // other. The stock's surface bounds it least at the crown, where it
    // meets the arc: a gap across the crown holds a peak either side of it,
    // each searched apart.
    const auto search = [&height](double from, double to) {
        return scanned_peak(height, from, to, SCAN_POINTS, SEARCH_ROUNDS);
    };
    peak top_found{};
    if (left.angle_deg < QUARTER_TURN_DEG && QUARTER_TURN_DEG < right.angle_deg) {
        const peak before = search(left.angle_deg, QUARTER_TURN_DEG);
        const peak after = search(QUARTER_TURN_DEG, right.angle_deg);
        top_found = after.value > before.value ? after : before;
    } else {
        top_found = search(left.angle_deg, right.angle_deg);
    }
    return {top_found.value, top_found.at, meet};
}

}  // namespace geometry
