// A part arc: a groove shallower than a half circle (a sheave groove of 120
// degrees, a cove at a shoulder, a corner radius), the groove's arc from
// from_deg to to_deg alone (0 at the first edge, 90 at the centre line, 180
// at the far edge). Its stops run from one end to the other as one sweep,
// the first and the last at the ends; the part's surface passes through the
// shallower end. Pure arithmetic: no I/O.
#pragma once

#include <cstdint>

#include "geometry/form.hpp"
#include "geometry/ridges.hpp"
#include "geometry/stops.hpp"

namespace geometry {

// Stops from span.from_deg on in steps of `step` (degrees, or the nose
// centre's lateral x), the last at span.to_deg, so the last step may be
// shorter; with fit the step shrinks so that all steps are equal.
// stops_per_flank is MAX_STOPS + 1 when the plan is longer than MAX_STOPS.
// The caller guarantees 0 <= from_deg < to_deg <= 180 and a positive step.
stop_plan plan_part_arc(const groove_shape& shape, step_kind kind, double step, bool fit,
                        const arc_span& span);

// N equal angle steps over the span: N + 1 stops.
stop_plan plan_part_arc_steps(const groove_shape& shape, std::uint32_t steps, const arc_span& span);

// The fewest equal angle steps over the span whose every gap's cusp is at
// most target (MAX_STOPS + 1 when more would be needed), by a search
// logarithmic in the count; the chosen plan's cusps are moved to *cusps
// where they were worked out and cusps is not null.
std::uint32_t part_arc_steps_for_cusp(const groove_shape& shape, double target,
                                      const arc_span& span, gap_cusps* cusps);

// Equal angle steps whose arc of the centre path is at most max_cut long
// each (MAX_STOPS + 1 when more).
std::uint32_t part_arc_steps_for_max_cut(const groove_shape& shape, double max_cut,
                                         const arc_span& span);

// The stop at index 0 .. stops_per_flank - 1 of a part arc's plan.
stop part_arc_stop(const stop_plan& plan, std::uint32_t index);

// How far below the arc's centre the part's surface lies: through the
// shallower end, R min(sin from, sin to).
double part_arc_surface_depth(const groove_shape& shape, const arc_span& span);

// How deep the material between the arc and the part's surface is at
// most, along the directions from the arc's centre over the span: no ridge
// stands higher.
double part_arc_material_depth(const groove_shape& shape, const arc_span& span);

}  // namespace geometry
