#include "geometry/part_arc.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/convex.hpp"
#include "geometry/step_search.hpp"

namespace geometry {

namespace {

constexpr double QUARTER_TURN_DEG = 90.0;

double lateral_of(const groove_shape& shape, double angle_deg) {
    return stop_at_angle(shape, angle_deg).x;
}

// The span in the step's own measure: degrees, or the fall of the nose
// centre's lateral x from one end to the other.
double span_length(const groove_shape& shape, step_kind kind, const arc_span& span) {
    if (kind == step_kind::angular) return span.to_deg - span.from_deg;
    return lateral_of(shape, span.from_deg) - lateral_of(shape, span.to_deg);
}

}  // namespace

stop_plan plan_part_arc(const groove_shape& shape, step_kind kind, double step, bool fit,
                        const arc_span& span) {
    stop_plan plan{shape, kind, step, 1, false, true, span};
    plan.span.part = true;
    if (shape.path_radius() == 0.0) return plan;
    const double length = span_length(shape, kind, plan.span);
    if (fit) plan.step = fitted_step(length, step);
    const std::uint32_t stops = stops_over_span(length, plan.step);
    if (stops > MAX_STOPS) {
        plan.stops_per_flank = MAX_STOPS + 1;
        return plan;
    }
    // A stop at the far end too, unless the steps land on it.
    const double last = (stops - 1) * plan.step;
    const bool lands = std::fabs(length - last) <= length * STEP_TOLERANCE;
    plan.stops_per_flank = lands ? stops : stops + 1;
    return plan;
}

stop_plan plan_part_arc_steps(const groove_shape& shape, std::uint32_t steps,
                              const arc_span& span) {
    if (steps == 0) steps = 1;
    stop_plan plan{
        shape, step_kind::angular, (span.to_deg - span.from_deg) / steps, steps + 1, false, true,
        span};
    plan.span.part = true;
    if (shape.path_radius() == 0.0) plan.stops_per_flank = 1;
    return plan;
}

std::uint32_t part_arc_steps_for_cusp(const groove_shape& shape, double target,
                                      const arc_span& span, gap_cusps* cusps) {
    // No ridge stands higher than the material between the arc and the
    // part's surface is deep: any steps do.
    if (shape.path_radius() == 0.0 || target >= part_arc_material_depth(shape, span)) return 1;
    const double sweep = span.to_deg - span.from_deg;
    std::uint32_t banded_steps = MAX_STOPS + 1;
    gap_cusps banded;
    // Every gap's cusp is at most the two-nose one of its step.
    const auto closed_fits = [&shape, target, sweep](std::uint32_t steps) {
        const ridge closed = two_nose_cusp(shape, sweep / steps / 2);
        return closed.noses_meet && closed.height <= target;
    };
    // Else the bands decide, and they reach least nearest the centre line:
    // the gap there is tried first.
    const auto centre_fits = [&](std::uint32_t steps) {
        if (closed_fits(steps)) return true;
        const double from_centre = (QUARTER_TURN_DEG - span.from_deg) / (sweep / steps);
        const auto nearest =
            static_cast<std::uint32_t>(std::clamp(std::floor(from_centre), 0.0, steps - 1.0));
        return gap_cusp(plan_part_arc_steps(shape, steps, span), nearest).height <= target;
    };
    const auto fits = [&](std::uint32_t steps) {
        if (closed_fits(steps)) return true;
        if (!centre_fits(steps)) return false;
        gap_cusps found(plan_part_arc_steps(shape, steps, span));
        if (found.worst().worst.height > target) return false;
        if (steps < banded_steps) {
            banded_steps = steps;
            banded = std::move(found);
        }
        return true;
    };
    const std::uint32_t enough = fewest_fitting_steps(fits, centre_fits, 1, 0, MAX_STOPS - 1);
    if (cusps != nullptr && enough == banded_steps) *cusps = std::move(banded);
    return enough;
}

std::uint32_t part_arc_steps_for_max_cut(const groove_shape& shape, double max_cut,
                                         const arc_span& span) {
    const double arc = shape.path_radius() * (span.to_deg - span.from_deg) * RADIANS_PER_DEGREE;
    const double steps = std::ceil(arc / max_cut * (1.0 - STEP_TOLERANCE));
    if (!(steps < MAX_STOPS)) return MAX_STOPS + 1;
    return static_cast<std::uint32_t>(std::max(steps, 1.0));
}

stop part_arc_stop(const stop_plan& plan, std::uint32_t index) {
    const groove_shape& shape = plan.shape;
    const double path = shape.path_radius();
    if (path == 0.0) return stop_at_angle(shape, QUARTER_TURN_DEG);
    if (index + 1 >= plan.stops_per_flank) return stop_at_angle(shape, plan.span.to_deg);
    if (plan.kind == step_kind::angular) {
        return stop_at_angle(shape,
                             std::fmin(plan.span.from_deg + index * plan.step, plan.span.to_deg));
    }
    const double x = std::fmax(lateral_of(shape, plan.span.from_deg) - index * plan.step,
                               lateral_of(shape, plan.span.to_deg));
    const double depth = std::sqrt(std::fmax((path - x) * (path + x), 0.0));
    return {std::atan2(depth, x) / RADIANS_PER_DEGREE, x, depth + shape.tool_radius};
}

double part_arc_surface_depth(const groove_shape& shape, const arc_span& span) {
    const double sine = std::fmin(std::sin(span.from_deg * RADIANS_PER_DEGREE),
                                  std::sin(span.to_deg * RADIANS_PER_DEGREE));
    return shape.groove_radius * std::fmax(sine, 0.0);
}

double part_arc_material_depth(const groove_shape& shape, const arc_span& span) {
    const double from = std::sin(span.from_deg * RADIANS_PER_DEGREE);
    const double to = std::sin(span.to_deg * RADIANS_PER_DEGREE);
    // The direction nearest the centre line holds the most.
    const double nearest = span.from_deg <= QUARTER_TURN_DEG && QUARTER_TURN_DEG <= span.to_deg
                               ? 1.0
                               : std::fmax(from, to);
    if (!(nearest > 0.0)) return 0.0;
    return shape.groove_radius - part_arc_surface_depth(shape, span) / nearest;
}

}  // namespace geometry
