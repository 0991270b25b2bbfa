#include "geometry/form.hpp"

#include "geometry/convex.hpp"
#include "geometry/part_arc.hpp"

namespace geometry {

namespace {

constexpr double QUARTER_TURN_DEG = 90.0;

}  // namespace

arc_form form_of(const stop_plan& plan) {
    if (plan.convex) return {form_side::convex, true, plan.arc};
    return {form_side::concave, plan.span.part, plan.span};
}

stop form_flank_stop(const stop_plan& plan, std::uint32_t index) {
    const arc_form form = form_of(plan);
    if (form.convex()) return convex_stop(plan, index);
    if (form.part) return part_arc_stop(plan, index);
    return groove_flank_stop(plan, index);
}

double ridge_surface_depth(const arc_form& form, const groove_shape& shape) {
    return form.part && !form.convex() ? part_arc_surface_depth(shape, form.arc) : 0.0;
}

stop deepest_stop(const stop_plan& plan) {
    const arc_form form = form_of(plan);
    if (form.convex()) return convex_deepest_stop(plan);
    if (!form.part) return stop_at(plan, plan.stops_per_flank - 1);
    const arc_span& span = form.arc;
    if (span.from_deg <= QUARTER_TURN_DEG && QUARTER_TURN_DEG <= span.to_deg) {
        return stop_at_angle(plan.shape, QUARTER_TURN_DEG);
    }
    const stop first = stop_at(plan, 0);
    const stop last = stop_at(plan, plan.stops_per_flank - 1);
    return first.doc > last.doc ? first : last;
}

}  // namespace geometry
