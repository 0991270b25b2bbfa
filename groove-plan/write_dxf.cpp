// The DXF format: the groove's profile, the part's surface either side of
// it, the path of the nose centre and the nose at every stop, as LINE, ARC
// and CIRCLE entities of an ASCII DXF R12 drawing in the plan's units.
// With a placement the drawing is the part's half section in the lathe's
// frame (X along Z, Y the radius); without one, the groove's own frame
// about the arc's centre, Y up.
#include <cmath>
#include <cstdint>

#include "conio/compiled_format.hpp"

#include "geometry/convex.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/numbers.hpp"
#include "groove-plan/writers.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

constexpr int ANGLE_DECIMALS = 6;
// The surface is drawn this many groove radii beyond each wall.
constexpr double SURFACE_BEYOND = 1.0;
// A drawing's units as its header's $INSUNITS and $MEASUREMENT give them
// to DXF readers.
struct dxf_units {
    int insunits;
    int measurement;
};
constexpr dxf_units INCH_UNITS{1, 0};
constexpr dxf_units MM_UNITS{4, 1};

dxf_units units_of(const plan_options& options) {
    return options.unit == length_unit::millimetre ? MM_UNITS : INCH_UNITS;
}

struct layer {
    const char* name;
    int colour;  // AutoCAD's colour index
};
constexpr layer LAYERS[] = {{text::DXF_LAYER_ZERO, 7},
                            {text::DXF_LAYER_GROOVE, 7},
                            {text::DXF_LAYER_SURFACE, 8},
                            {text::DXF_LAYER_TOOL_CENTRE, 5},
                            {text::DXF_LAYER_NOSE, 4}};
// An insert's outline at each stop is on a layer of its own name.
constexpr layer INSERT_LAYERS[] = {{text::DXF_LAYER_ZERO, 7},
                                   {text::DXF_LAYER_GROOVE, 7},
                                   {text::DXF_LAYER_SURFACE, 8},
                                   {text::DXF_LAYER_TOOL_CENTRE, 5},
                                   {text::DXF_LAYER_INSERT, 4}};

// Where a point of the groove's frame (lateral x, depth below the arc's
// centre) lies in the drawing.
struct drawing_frame {
    double centre_x;       // the groove's centre line
    double centre_y;       // the arc's centre
    double depth_sign;     // -1: deeper is down (outside, unplaced); +1 in a bore
    double surface_depth;  // the surface's depth, above the arc's centre
    double x(double lateral) const { return centre_x + lateral; }
    double y(double depth) const { return centre_y + depth_sign * depth; }
    // The drawing's angle of a direction in the groove's frame (0 at the
    // first edge, 90 at the centre line), in [0, 360).
    double angle(double groove_deg) const {
        const double turned = depth_sign > 0 ? groove_deg : FULL_TURN_DEG - groove_deg;
        return turned >= FULL_TURN_DEG ? turned - FULL_TURN_DEG : turned;
    }
};

drawing_frame frame_of(const groove_plan& plan) {
    const plan_options& options = plan.options;
    // A part arc's surface lies below its centre even without a placement.
    if (!options.placed) return {0.0, 0.0, -1.0, -options.where.centre_depth};
    const geometry::placement& where = options.where;
    const double surface = where.diameter / 2;
    if (where.side == geometry::groove_side::bore) {
        return {where.centre_z, surface + where.centre_depth, 1.0, -where.centre_depth};
    }
    return {where.centre_z, surface - where.centre_depth, -1.0, -where.centre_depth};
}

class dxf_writer {
public:
    dxf_writer(const groove_plan& plan, block_output::file& out)
        : out_(out),
          decimals_(plan.options.decimals),
          smallest_(0.5 * std::pow(10.0, -decimals_)) {}

    number_text length(double value) const {
        // No negative zero: a value that rounds to 0 is written as 0.
        return fixed(std::fabs(value) < smallest_ ? 0.0 : value, decimals_);
    }

    void line(const char* layer_name, double x1, double y1, double x2, double y2) {
        block_output::print(out_, conio::compiled_format<text::DXF_LINE>{}, layer_name,
                            length(x1).text, length(y1).text, length(x2).text, length(y2).text);
    }

    // An arc drawn counter-clockwise from start_deg to end_deg.
    void arc(const char* layer_name, double x, double y, double radius, double start_deg,
             double end_deg) {
        block_output::print(out_, conio::compiled_format<text::DXF_ARC>{}, layer_name,
                            length(x).text, length(y).text, length(radius).text,
                            fixed(start_deg, ANGLE_DECIMALS).text,
                            fixed(end_deg, ANGLE_DECIMALS).text);
    }

    void circle(const char* layer_name, double x, double y, double radius) {
        block_output::print(out_, conio::compiled_format<text::DXF_CIRCLE>{}, layer_name,
                            length(x).text, length(y).text, length(radius).text);
    }

private:
    block_output::file& out_;
    int decimals_;
    double smallest_;  // half the last decimal's place: below it a length prints as 0
};

// An arc of the groove's frame over groove angles from..to, as the
// drawing's counter-clockwise arc.
// An arc about (lateral, depth) over the groove frame's directions
// from_deg..to_deg (0 toward the first edge, 90 deeper).
void arc_about(dxf_writer& draw, const drawing_frame& at, const char* layer_name, double lateral,
               double depth, double radius, double from_deg, double to_deg) {
    double start = at.angle(from_deg);
    double end = at.angle(to_deg);
    if (at.depth_sign < 0) {
        // Deeper is down: the groove's angles run clockwise in the drawing.
        const double swap = start;
        start = end;
        end = swap;
        if (from_deg == 0.0) end = FULL_TURN_DEG;
    }
    draw.arc(layer_name, at.x(lateral), at.y(depth), radius, start, end);
}

void groove_arc(dxf_writer& draw, const drawing_frame& at, const char* layer_name, double radius,
                double from_deg, double to_deg) {
    arc_about(draw, at, layer_name, 0.0, 0.0, radius, from_deg, to_deg);
}

// The insert at a stop: its sides up to a width above its corners'
// centres, its corners and its bottom.
void insert_outline(dxf_writer& draw, const drawing_frame& at, const geometry::groove_shape& shape,
                    const geometry::stop& stop) {
    const double corner = shape.tool_radius;
    const double centres = stop.doc - corner;
    const double top = centres - 2 * shape.half_width();
    const double half = shape.half_width();
    const double flat = shape.flat_half;
    const char* layer_name = text::DXF_LAYER_INSERT;
    draw.line(layer_name, at.x(stop.x - half), at.y(top), at.x(stop.x - half), at.y(centres));
    arc_about(draw, at, layer_name, stop.x - flat, centres, corner, QUARTER_TURN_DEG,
              HALF_TURN_DEG);
    draw.line(layer_name, at.x(stop.x - flat), at.y(stop.doc), at.x(stop.x + flat), at.y(stop.doc));
    arc_about(draw, at, layer_name, stop.x + flat, centres, corner, 0.0, QUARTER_TURN_DEG);
    draw.line(layer_name, at.x(stop.x + half), at.y(centres), at.x(stop.x + half), at.y(top));
}

// Groove 0 .. --count - 1's frame: its centre line moved along X.
drawing_frame groove_frame(const groove_plan& plan, const drawing_frame& at, std::uint32_t groove) {
    drawing_frame shifted = at;
    shifted.centre_x += groove_centre_z(plan.options, groove) - plan.options.where.centre_z;
    return shifted;
}

// The grooves from the drawing's left (toward -Z) to its right: a positive
// pitch puts each groove to the left of the one before.
std::uint32_t groove_from_left(const plan_options& options, std::uint32_t step) {
    const auto count = static_cast<std::uint32_t>(options.groove_count);
    return options.pitch > 0 ? count - 1 - step : step;
}

// The part's section: the surface between and beyond the grooves, each
// groove's walls and arc.
void write_profile(const groove_plan& plan, const drawing_frame& first, dxf_writer& draw) {
    const double radius = plan.shape.groove_radius;
    const double beyond = SURFACE_BEYOND * radius;
    const geometry::arc_span& span = plan.stops.span;
    // A groove's far edge lies to the left, its first edge to the right.
    // The part goes on level from each end of a part arc: through the
    // shallower end the surface, beyond the deeper end (a cove at a
    // shoulder, a corner radius) the diameter already turned there.
    const double from = span.from_deg * geometry::RADIANS_PER_DEGREE;
    const double to = span.to_deg * geometry::RADIANS_PER_DEGREE;
    const double surface = first.y(first.surface_depth);
    const double level = first.y(0.0);
    const double left_x = span.part ? radius * std::cos(to) : -radius;
    const double right_x = span.part ? radius * std::cos(from) : radius;
    const double left_y = span.part ? first.y(radius * std::sin(to)) : surface;
    const double right_y = span.part ? first.y(radius * std::sin(from)) : surface;
    // The walls from the surface down to the arc's ends, when the arc's
    // centre lies below the surface.
    const bool walls = !span.part && first.surface_depth < 0;
    const auto count = static_cast<std::uint32_t>(plan.options.groove_count);
    double before_x = 0;
    double before_y = 0;
    for (std::uint32_t step = 0; step < count; ++step) {
        const drawing_frame at = groove_frame(plan, first, groove_from_left(plan.options, step));
        if (step == 0) {
            draw.line(text::DXF_LAYER_SURFACE, at.x(left_x - beyond), left_y, at.x(left_x), left_y);
        } else if (before_x != at.x(left_x) || before_y != left_y) {
            draw.line(text::DXF_LAYER_SURFACE, before_x, before_y, at.x(left_x), left_y);
        }
        if (walls) {
            draw.line(text::DXF_LAYER_GROOVE, at.x(right_x), surface, at.x(right_x), level);
            draw.line(text::DXF_LAYER_GROOVE, at.x(left_x), level, at.x(left_x), surface);
        }
        groove_arc(draw, at, text::DXF_LAYER_GROOVE, radius, span.part ? span.from_deg : 0.0,
                   span.part ? span.to_deg : HALF_TURN_DEG);
        before_x = at.x(right_x);
        before_y = right_y;
    }
    draw.line(text::DXF_LAYER_SURFACE, before_x, before_y, before_x + beyond, before_y);
}

void write_tool(const groove_plan& plan, const drawing_frame& first, dxf_writer& draw) {
    const double path = plan.shape.path_radius();
    const double tool = plan.shape.tool_radius;
    const geometry::arc_span& span = plan.stops.span;
    const double sweep = plan.options.both_flanks ? HALF_TURN_DEG : QUARTER_TURN_DEG;
    const std::uint32_t count = plan.stops.stop_count();
    for (std::uint32_t groove = 0; groove < static_cast<std::uint32_t>(plan.options.groove_count);
         ++groove) {
        const drawing_frame at = groove_frame(plan, first, groove);
        if (path > 0) {
            groove_arc(draw, at, text::DXF_LAYER_TOOL_CENTRE, path, span.part ? span.from_deg : 0.0,
                       span.part ? span.to_deg : sweep);
        }
        for (std::uint32_t index = 0; index < count; ++index) {
            const geometry::stop stop = geometry::stop_at(plan.stops, index);
            if (plan.shape.is_insert()) {
                insert_outline(draw, at, plan.shape, stop);
                continue;
            }
            draw.circle(text::DXF_LAYER_NOSE, at.x(stop.x), at.y(stop.doc - tool), tool);
        }
    }
}

// A convex form's layers: its arc on FORM, the stock it is cut from on
// STOCK.
constexpr layer CONVEX_LAYERS[] = {{text::DXF_LAYER_ZERO, 7},        {text::DXF_LAYER_FORM, 7},
                                   {text::DXF_LAYER_SURFACE, 8},     {text::DXF_LAYER_STOCK, 9},
                                   {text::DXF_LAYER_TOOL_CENTRE, 5}, {text::DXF_LAYER_NOSE, 4}};

// Where a point of a convex form's frame (lateral x, height up from the
// arc's centre) lies in the drawing: higher is a larger radius outside, a
// smaller one in a bore.
struct convex_drawing {
    double centre_x;
    double centre_y;
    double up;  // +1 or -1
    double x(double lateral) const { return centre_x + lateral; }
    double y(double height) const { return centre_y + up * height; }
    // The drawing's counter-clockwise arc over the form's angles from..to.
    void arc(dxf_writer& draw, const char* layer_name, double radius, double from_deg,
             double to_deg) const {
        if (up > 0) {
            draw.arc(layer_name, x(0.0), y(0.0), radius, from_deg, to_deg);
            return;
        }
        draw.arc(layer_name, x(0.0), y(0.0), radius, FULL_TURN_DEG - to_deg,
                 from_deg == 0.0 ? FULL_TURN_DEG : FULL_TURN_DEG - from_deg);
    }
};

convex_drawing convex_frame_of(const groove_plan& plan, double top_height) {
    const plan_options& options = plan.options;
    if (!options.placed) return {0.0, 0.0, 1.0};
    const geometry::placement& where = options.where;
    const double surface = where.diameter / 2;
    if (where.side == geometry::groove_side::bore) {
        return {where.centre_z, surface + top_height, -1.0};
    }
    return {where.centre_z, surface - top_height, 1.0};
}

// The form's arc, the part's level beyond each end (none beyond a ball's
// free end: the axis), the stock, the nose centre's path and every nose.
// Of several forms, the form-th; toward a neighbour its level and the stock
// run to the middle of the gap between them.
void write_convex(const groove_plan& plan, double top_height, std::uint32_t form,
                  dxf_writer& draw) {
    convex_drawing at = convex_frame_of(plan, top_height);
    const plan_options& options = plan.options;
    const std::uint32_t count = static_cast<std::uint32_t>(options.groove_count);
    at.centre_x += groove_centre_z(options, form) - options.where.centre_z;
    // The neighbours toward +Z and -Z, if any.
    const bool toward_plus = options.pitch > 0 ? form > 0 : form + 1 < count;
    const bool toward_minus = options.pitch > 0 ? form + 1 < count : form > 0;
    const double radius = plan.shape.groove_radius;
    const double tool = plan.shape.tool_radius;
    const geometry::arc_span& arc = plan.stops.arc;
    const double from = arc.from_deg * geometry::RADIANS_PER_DEGREE;
    const double to = arc.to_deg * geometry::RADIANS_PER_DEGREE;
    const double beyond = SURFACE_BEYOND * radius;
    const double first_x = radius * std::cos(from);
    const double far_x = radius * std::cos(to);
    const double half_gap = (std::fabs(options.pitch) - (first_x - far_x)) / 2;
    const double plus_end = first_x + (toward_plus ? half_gap : beyond);
    const double minus_end = far_x - (toward_minus ? half_gap : beyond);
    at.arc(draw, text::DXF_LAYER_FORM, radius, arc.from_deg, arc.to_deg);
    if (!plan.options.ball) {
        const double level = at.y(radius * std::sin(from));
        draw.line(text::DXF_LAYER_SURFACE, at.x(first_x), level, at.x(plus_end), level);
    }
    const double far_level = at.y(radius * std::sin(to));
    draw.line(text::DXF_LAYER_SURFACE, at.x(minus_end), far_level, at.x(far_x), far_level);
    draw.line(text::DXF_LAYER_STOCK, at.x(minus_end), at.y(top_height), at.x(plus_end),
              at.y(top_height));
    at.arc(draw, text::DXF_LAYER_TOOL_CENTRE, geometry::convex_path_radius(plan.shape),
           plan.stops.span.from_deg, plan.stops.span.to_deg);
    for (std::uint32_t index = 0; index < plan.stops.stop_count(); ++index) {
        const geometry::stop stop = geometry::stop_at(plan.stops, index);
        draw.circle(text::DXF_LAYER_NOSE, at.x(stop.x), at.y(top_height - stop.doc + tool), tool);
    }
}

void write_convex_dxf(const groove_plan& plan, block_output::file& out) {
    const plan_options& options = plan.options;
    const dxf_units units = units_of(options);
    const double radius = plan.shape.groove_radius;
    const double tool = plan.shape.tool_radius;
    const double top_height = geometry::convex_surface_height(plan.shape, plan.stops.arc);
    const convex_drawing at = convex_frame_of(plan, top_height);
    dxf_writer draw(plan, out);
    // The extents: the levels either side, from the lowest of them (a
    // ball's axis) to above the noses at the top.
    const geometry::arc_span& arc = plan.stops.arc;
    const double beyond = SURFACE_BEYOND * radius;
    const double low = radius * std::fmin(std::sin(arc.from_deg * geometry::RADIANS_PER_DEGREE),
                                          std::sin(arc.to_deg * geometry::RADIANS_PER_DEGREE));
    const double high = geometry::convex_path_radius(plan.shape) + tool;
    // Several forms run from the first's centre line toward -Z (a pitch
    // toward +Z the other way).
    const double spread = (options.groove_count - 1) * std::fabs(options.pitch);
    const double left = at.x(radius * std::cos(arc.to_deg * geometry::RADIANS_PER_DEGREE) - beyond -
                             (options.pitch > 0 ? spread : 0.0));
    const double right = at.x(radius * std::cos(arc.from_deg * geometry::RADIANS_PER_DEGREE) +
                              beyond + (options.pitch < 0 ? spread : 0.0));
    const double y_low = at.y(std::fmax(low, 0.0));
    const double y_high = at.y(high);
    const int decimals = options.decimals;
    block_output::print(
        out, text::DXF_START_CONVEX, fixed(radius, decimals).text, plan.unit,
        fixed(options.tool_diameter, decimals).text, plan.unit,
        fixed(geometry::convex_path_radius(plan.shape), decimals).text, plan.unit,
        plan.stops.stop_count(), counted(plan.stops.stop_count(), text::DXF_STOP, text::DXF_STOPS),
        options.placed ? text::DXF_FRAME_CONVEX_PLACED : text::DXF_FRAME_CONVEX_UNPLACED,
        units.insunits, units.measurement, decimals, draw.length(left).text,
        draw.length(std::fmin(y_low, y_high)).text, draw.length(right).text,
        draw.length(std::fmax(y_low, y_high)).text,
        static_cast<unsigned>(std::size(CONVEX_LAYERS)));
    for (const layer& each : CONVEX_LAYERS)
        block_output::print(out, text::DXF_LAYER, each.name, each.colour);
    block_output::print(out, text::DXF_ENTITIES);
    for (std::uint32_t form = 0; form < static_cast<std::uint32_t>(options.groove_count); ++form) {
        write_convex(plan, top_height, form, draw);
    }
    block_output::print(out, text::DXF_END);
}

}  // namespace

void write_dxf(const groove_plan& plan, block_output::file& out) {
    if (plan.options.convex) {
        write_convex_dxf(plan, out);
        return;
    }
    const plan_options& options = plan.options;
    const dxf_units units = units_of(options);
    const drawing_frame at = frame_of(plan);
    const double radius = plan.shape.groove_radius;
    const double tool = plan.shape.tool_radius;
    dxf_writer draw(plan, out);

    // The extents: the surface's lines across, from above the highest nose
    // (at the edge, its centre at the arc's centre's level) to the bottom.
    const double half_width = radius * (1.0 + SURFACE_BEYOND);
    const double spread = (options.groove_count - 1) * std::fabs(options.pitch);
    const double leftmost = options.pitch > 0 ? -spread : 0.0;
    const double top =
        std::fmin(at.surface_depth, plan.shape.is_insert() ? -2 * plan.shape.half_width() : -tool);
    const double y_top = at.y(top);
    const double y_bottom = at.y(radius);
    const int decimals = options.decimals;
    const bool insert = plan.shape.is_insert();
    char frame_text[512];
    conio::format(frame_text, sizeof frame_text,
                  conio::either<text::DXF_FRAME_PLACED, text::DXF_FRAME_UNPLACED>(options.placed),
                  insert ? text::DXF_INSERT_LAYERS : text::DXF_NOSE_LAYERS);
    const char* stops = counted(plan.stops.stop_count(), text::DXF_STOP, text::DXF_STOPS);
    const number_text left = draw.length(at.x(leftmost - half_width));
    const number_text low = draw.length(std::fmin(y_top, y_bottom));
    const number_text right = draw.length(at.x(leftmost + spread + half_width));
    const number_text high = draw.length(std::fmax(y_top, y_bottom));
    const auto layer_count = static_cast<unsigned>(std::size(LAYERS));
    if (insert) {
        block_output::print(out, text::DXF_START_INSERT, fixed(radius, decimals).text, plan.unit,
                            fixed(options.tool_diameter, decimals).text, plan.unit,
                            fixed(plan.shape.tool_radius, decimals).text, plan.unit,
                            fixed(plan.shape.path_radius(), decimals).text, plan.unit,
                            plan.stops.stop_count(), stops, frame_text, units.insunits,
                            units.measurement, decimals, left.text, low.text, right.text, high.text,
                            layer_count);
    } else {
        block_output::print(out, text::DXF_START, fixed(radius, decimals).text, plan.unit,
                            fixed(options.tool_diameter, decimals).text, plan.unit,
                            fixed(plan.shape.path_radius(), decimals).text, plan.unit,
                            plan.stops.stop_count(), stops, frame_text, units.insunits,
                            units.measurement, decimals, left.text, low.text, right.text, high.text,
                            layer_count);
    }
    for (const layer& each : insert ? INSERT_LAYERS : LAYERS)
        block_output::print(out, text::DXF_LAYER, each.name, each.colour);
    block_output::print(out, text::DXF_ENTITIES);
    write_profile(plan, at, draw);
    write_tool(plan, at, draw);
    block_output::print(out, text::DXF_END);
}

}  // namespace plan
