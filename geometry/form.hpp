// The form a plan cuts, as data: an arc of radius R about O over a span of
// directions, the side of it the material lies on, and the stock's surface
// around it. The whole groove is the concave arc from 0 to 180 degrees, cut
// by flanks; a part arc a narrower concave span swept end to end as one,
// the part's surface through its shallower end (part_arc.hpp); a convex
// form or a ball the other side, the nose outside the arc, swept end to
// end, the stock's surface level with the arc's highest point (convex.hpp).
// What depends on the form is asked of it here. Pure arithmetic: no I/O.
#pragma once

#include <cstdint>

#include "geometry/stops.hpp"

namespace geometry {

enum class form_side : std::uint8_t { concave, convex };

struct arc_form {
    form_side side;
    bool part;     // swept end to end as one (else the whole groove, by flanks)
    arc_span arc;  // the form's arc
    bool convex() const { return side == form_side::convex; }
    bool whole_groove() const { return side == form_side::concave && !part; }
};

// The form of a plan.
arc_form form_of(const stop_plan& plan);

// The plan's stop at index 0 .. stops_per_flank - 1 of its first flank, or
// of its one sweep: each form lays its own.
stop form_flank_stop(const stop_plan& plan, std::uint32_t index);

// How far below O the stock's surface bounds the ridges a concave form's
// plunges leave: a part arc's, through its shallower end; 0 for the whole
// groove (O's level, which bounds none), and for a convex form, whose
// ridges stand outside its arc up to its own surface
// (convex_surface_height).
double ridge_surface_depth(const arc_form& form, const groove_shape& shape);

// The deepest stop of any plan: a flank's last; a part arc's deepest point
// when its span holds the centre line, else its deeper end; a convex
// form's deeper end.
stop deepest_stop(const stop_plan& plan);

}  // namespace geometry
