#include "geometry/stops.hpp"

#include <cmath>

#include "geometry/form.hpp"
#include "geometry/insert_tool.hpp"

namespace geometry {

namespace {

constexpr double QUARTER_TURN_DEG = 90.0;
constexpr double HALF_TURN_DEG = 180.0;

}  // namespace

stop groove_flank_stop(const stop_plan& plan, std::uint32_t index) {
    if (plan.shape.is_insert()) return insert_flank_stop(plan, index);
    const double path = plan.shape.path_radius();
    if (path == 0.0) return stop_at_angle(plan.shape, QUARTER_TURN_DEG);
    if (plan.kind == step_kind::angular) {
        const double angle = std::fmin(index * plan.step, QUARTER_TURN_DEG);
        return stop_at_angle(plan.shape, angle);
    }
    // A fitted or exact last step may land a hair below zero.
    const double x = std::fmax(path - index * plan.step, 0.0);
    const double depth = std::sqrt((path - x) * (path + x));
    return {std::atan2(depth, x) / RADIANS_PER_DEGREE, x, depth + plan.shape.tool_radius};
}

std::uint32_t stop_plan::stop_count() const {
    if (!both_flanks) return stops_per_flank;
    return centre_reached ? 2 * stops_per_flank - 1 : 2 * stops_per_flank;
}

std::uint32_t stops_over_span(double span, double step) {
    if (!(step > 0) || !std::isfinite(step)) return MAX_STOPS + 1;
    const double steps = std::floor(span / step * (1.0 + STEP_TOLERANCE));
    if (!(steps < MAX_STOPS)) return MAX_STOPS + 1;
    return static_cast<std::uint32_t>(steps) + 1;
}

double fitted_step(double span, double step) {
    const double steps = std::ceil(span / step * (1.0 - STEP_TOLERANCE));
    return steps < 1.0 ? span : span / steps;
}

stop_plan plan_stops(const groove_shape& shape, step_kind kind, double step, bool fit,
                     bool both_flanks) {
    const double span =
        kind == step_kind::linear ? flank_lateral_span(shape) : flank_end_deg(shape);
    stop_plan plan{shape, kind, step, 1, both_flanks, true};
    if (flank_lateral_span(shape) == 0.0) return plan;
    if (fit) plan.step = fitted_step(span, step);
    plan.stops_per_flank = stops_over_span(span, plan.step);
    if (plan.stops_per_flank > MAX_STOPS) return plan;
    const double last = (plan.stops_per_flank - 1) * plan.step;
    plan.centre_reached = std::fabs(span - last) <= span * STEP_TOLERANCE;
    return plan;
}

stop_plan plan_equal_angles(const groove_shape& shape, std::uint32_t steps, bool both_flanks) {
    if (steps == 0) steps = 1;
    stop_plan plan{shape,     step_kind::angular, flank_end_deg(shape) / steps,
                   steps + 1, both_flanks,        true};
    if (flank_lateral_span(shape) == 0.0) plan.stops_per_flank = 1;
    return plan;
}

stop_plan plan_equal_sweep(const groove_shape& shape, std::uint32_t steps) {
    if (steps == 0) steps = 1;
    const bool even = steps % 2 == 0;
    // The flanks sweep twice a flank's end (an insert's centre stop between).
    const double sweep = 2 * flank_end_deg(shape);
    stop_plan plan{shape, step_kind::angular, sweep / steps, steps / 2 + 1, true, even};
    if (flank_lateral_span(shape) == 0.0)
        plan = {shape, step_kind::angular, HALF_TURN_DEG, 1, true, true};
    return plan;
}

stop stop_at(const stop_plan& plan, std::uint32_t index) {
    if (index < plan.stops_per_flank) return form_flank_stop(plan, index);
    // The second flank mirrors the first, from the centre out.
    const stop mirror = form_flank_stop(plan, plan.stop_count() - 1 - index);
    return {HALF_TURN_DEG - mirror.angle_deg, -mirror.x, mirror.doc};
}

stop stop_at_angle(const groove_shape& shape, double angle_deg) {
    if (shape.is_insert()) return insert_stop_at_angle(shape, angle_deg);
    const double path = shape.path_radius();
    const double radians = angle_deg * RADIANS_PER_DEGREE;
    // At exactly 90 degrees the cosine of the rounded angle is not zero.
    const double x = angle_deg == QUARTER_TURN_DEG ? 0.0 : path * std::cos(radians);
    const double sine = angle_deg == QUARTER_TURN_DEG ? 1.0 : std::sin(radians);
    return {angle_deg, x, path * sine + shape.tool_radius};
}

}  // namespace geometry
