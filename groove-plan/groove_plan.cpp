#include "groove-plan/groove_plan.hpp"

#include <cmath>
#include <string>

#include "geometry/convex.hpp"
#include "geometry/insert_tool.hpp"
#include "geometry/part_arc.hpp"

#include "conio/conio.hpp"
#include "groove-plan/lathe_program.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/numbers.hpp"
#include "groove-plan/program_size.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

refusal make_cutpath(const plan_options& options, groove_plan& plan) {
    const bool linear = options.step_by == stepping::step_x;
    plan.cutpath = {plan.shape.tool_radius, plan.shape.path_radius(), linear, options.step};
    // The accumulated walk must end within the row limit.
    if (geometry::count_cutpath_rows(plan.cutpath, geometry::MAX_STOPS) > geometry::MAX_STOPS) {
        return refused(EXIT_USAGE, text::TOO_MANY_ROWS, stepping_name(options.step_by),
                       options.step_text.c_str());
    }
    return {};
}

// How a one-sweep plan (a part arc, a convex form) lays its stops over
// an arc, by each of the four steppings.
struct sweep_planners {
    geometry::stop_plan (*plan)(const geometry::groove_shape&, geometry::step_kind, double, bool,
                                const geometry::arc_span&);
    geometry::stop_plan (*plan_steps)(const geometry::groove_shape&, std::uint32_t,
                                      const geometry::arc_span&);
    std::uint32_t (*steps_for_cusp)(const geometry::groove_shape&, double,
                                    const geometry::arc_span&, geometry::gap_cusps*);
    std::uint32_t (*steps_for_max_cut)(const geometry::groove_shape&, double,
                                       const geometry::arc_span&);
};

refusal plan_sweep(const plan_options& options, const geometry::arc_span& arc,
                   const sweep_planners& planners, groove_plan& plan) {
    switch (options.step_by) {
        case stepping::step_x:
        case stepping::step_deg:
            plan.stops =
                planners.plan(plan.shape,
                              options.step_by == stepping::step_x ? geometry::step_kind::linear
                                                                  : geometry::step_kind::angular,
                              options.step, options.fit, arc);
            break;
        case stepping::cusp: {
            const std::uint32_t steps =
                planners.steps_for_cusp(plan.shape, options.step, arc, &plan.cusps);
            if (steps > geometry::MAX_STOPS) {
                return refused(EXIT_USAGE, text::CUSP_TOO_SMALL, options.step_text.c_str());
            }
            plan.stops = planners.plan_steps(plan.shape, steps, arc);
            break;
        }
        case stepping::max_cut: {
            const std::uint32_t steps = planners.steps_for_max_cut(plan.shape, options.step, arc);
            plan.stops = planners.plan_steps(
                plan.shape, steps > geometry::MAX_STOPS - 1 ? geometry::MAX_STOPS - 1 : steps, arc);
            break;
        }
    }
    return {};
}

// A part arc's stops over its span, and its surface through the shallower
// end (the arc's centre lies above it: a negative centre depth).
refusal plan_part_arc(const plan_options& options, groove_plan& plan) {
    plan.options.where.centre_depth = -geometry::part_arc_surface_depth(plan.shape, options.span);
    return plan_sweep(options, options.span,
                      {geometry::plan_part_arc, geometry::plan_part_arc_steps,
                       geometry::part_arc_steps_for_cusp, geometry::part_arc_steps_for_max_cut},
                      plan);
}

// A convex form's stops over its arc; the doc is measured from the stock's
// surface at the form's top, so no centre depth shifts it.
refusal plan_convex_form(const plan_options& options, groove_plan& plan) {
    plan.options.where.centre_depth = 0;
    return plan_sweep(options, convex_arc(options),
                      {geometry::plan_convex, geometry::plan_convex_steps,
                       geometry::convex_steps_for_cusp, geometry::convex_steps_for_max_cut},
                      plan);
}

// Several grooves: neighbours may touch but not overlap, and every row of
// them counts toward the row limit.
refusal check_grooves(const groove_plan& plan) {
    const plan_options& options = plan.options;
    if (options.groove_count <= 1) return {};
    const double width = groove_width(plan);
    const double apart = std::fabs(options.pitch);
    if (apart < width * (1.0 - geometry::STEP_TOLERANCE)) {
        return refused(
            EXIT_GEOMETRY,
            conio::either<text::CONVEX_FORMS_OVERLAP, text::GROOVES_OVERLAP>(options.convex),
            options.pitch_text.c_str(), options.decimals, width - apart, plan.unit,
            options.decimals, width, plan.unit);
    }
    const double rows = static_cast<double>(plan.stops.stop_count()) * options.groove_count;
    if (rows > geometry::MAX_STOPS) {
        return refused(EXIT_USAGE, text::TOO_MANY_ROWS, "--count",
                       std::to_string(options.groove_count).c_str());
    }
    return {};
}

// A program's checks hold for the first groove and the last (the one
// nearest the face with a pitch toward +Z).
refusal check_program_grooves(const groove_plan& plan) {
    const refusal first = check_program(plan);
    if (first.status != EXIT_WRITTEN) return first;
    if (plan.options.groove_count > 1) {
        groove_plan last = plan;
        last.options.where.centre_z = groove_centre_z(
            plan.options, static_cast<std::uint32_t>(plan.options.groove_count - 1));
        const refusal far = check_program(last);
        if (far.status != EXIT_WRITTEN) return far;
    }
    // Every groove's plunges.
    return check_printed_ridges(plan);
}

// The output is a program (or the CSV of its moves) that roughs the groove
// and finishes it, cutting nowhere at the stops: their cusps are not
// worked out, so that its cost does not grow with a finer --step-deg. (A
// part arc and a convex form are cut a plunge per stop whatever the
// strategy.)
bool roughing_program(const plan_options& options) {
    const bool program =
        options.format == output_format::gcode ||
        (options.format == output_format::csv && options.strategy_given && options.placed);
    return program && options.placed && options.strategy == cut_strategy::rough_finish &&
           !options.span.part && !options.convex;
}

}  // namespace

const char* stepping_name(stepping step_by) {
    switch (step_by) {
        case stepping::step_x: return "--step-x";
        case stepping::cusp: return "--cusp";
        case stepping::max_cut: return "--max-cut";
        case stepping::step_deg: break;
    }
    return "--step-deg";
}

refusal make_plan(const plan_options& options, groove_plan& plan) {
    plan.options = options;
    plan.unit = options.unit == length_unit::millimetre ? text::UNIT_MM : text::UNIT_INCH;
    plan.shape = {options.groove_radius, options.tool_diameter / 2};
    plan.cusps = {};
    if (options.insert) {
        plan.shape = {options.groove_radius, options.corner_radius,
                      options.tool_diameter / 2 - options.corner_radius};
        if (options.corner_radius > options.groove_radius) {
            return refused(EXIT_GEOMETRY, text::CORNER_TOO_LARGE, options.corner_text.c_str(),
                           options.radius_text.c_str());
        }
        if (options.tool_diameter > 2 * options.groove_radius) {
            return refused(EXIT_GEOMETRY, text::INSERT_TOO_WIDE, options.tool_text.c_str(),
                           options.radius_text.c_str());
        }
    }
    if (!options.convex && plan.shape.path_radius() < 0) {
        return refused(EXIT_GEOMETRY, text::TOOL_TOO_WIDE, options.tool_text.c_str(),
                       options.radius_text.c_str());
    }
    if (options.format == output_format::cutpath) return make_cutpath(options, plan);
    const refusal lengths = check_lengths(plan);
    if (lengths.status != EXIT_WRITTEN) return lengths;

    if (options.convex) {
        const refusal why = plan_convex_form(options, plan);
        if (why.status != EXIT_WRITTEN) return why;
    } else if (options.span.part) {
        const refusal why = plan_part_arc(options, plan);
        if (why.status != EXIT_WRITTEN) return why;
    } else {
        switch (options.step_by) {
            case stepping::step_x:
                plan.stops = geometry::plan_stops(plan.shape, geometry::step_kind::linear,
                                                  options.step, options.fit, options.both_flanks);
                break;
            case stepping::step_deg:
                plan.stops = geometry::plan_stops(plan.shape, geometry::step_kind::angular,
                                                  options.step, options.fit, options.both_flanks);
                break;
            case stepping::cusp: {
                if (plan.shape.is_insert() &&
                    options.step < geometry::centre_line_ridge(plan.shape)) {
                    return refused(
                        EXIT_GEOMETRY, text::CUSP_BELOW_INSERT_RIDGE, options.step_text.c_str(),
                        figure_at_least(geometry::centre_line_ridge(plan.shape)).text, plan.unit);
                }
                // Where the search worked out the cusps, they are not worked out again.
                const std::uint32_t steps = geometry::steps_for_cusp(
                    plan.shape, options.step, options.both_flanks, &plan.cusps);
                if (steps > geometry::MAX_STOPS) {
                    return refused(EXIT_USAGE, text::CUSP_TOO_SMALL, options.step_text.c_str());
                }
                plan.stops = geometry::plan_cusp_steps(plan.shape, steps, options.both_flanks);
                break;
            }
            case stepping::max_cut: {
                const std::uint32_t steps = geometry::steps_for_max_cut(plan.shape, options.step);
                plan.stops = geometry::plan_equal_angles(
                    plan.shape, steps > geometry::MAX_STOPS ? geometry::MAX_STOPS : steps,
                    options.both_flanks);
                break;
            }
        }
    }
    if (plan.stops.stops_per_flank > geometry::MAX_STOPS ||
        plan.stops.stop_count() > geometry::MAX_STOPS) {
        return refused(EXIT_USAGE, text::TOO_MANY_ROWS, stepping_name(options.step_by),
                       options.step_text.c_str());
    }
    if (options.placed) {
        const geometry::placement& where = plan.options.where;
        const double clearance = options.format == output_format::gcode ? options.clearance : 0.0;
        if (!geometry::placement_fits(where, plan.stops, 0.0)) {
            const geometry::stop deepest = geometry::deepest_stop(plan.stops);
            return refused(EXIT_GEOMETRY, text::TIP_BELOW_AXIS,
                           where.side == geometry::groove_side::bore ? "--bore" : "--od",
                           where.diameter, options.decimals,
                           geometry::tip_diameter(where, deepest.doc));
        }
        if (!geometry::placement_fits(where, plan.stops, clearance)) {
            return refused(EXIT_GEOMETRY, text::CLEARANCE_BELOW_AXIS, clearance);
        }
    }
    const refusal grooves = check_grooves(plan);
    if (grooves.status != EXIT_WRITTEN) return grooves;
    if (!plan.cusps.worked_out() && geometry::leaves_gaps(plan.stops) &&
        !roughing_program(options)) {
        plan.cusps = geometry::gap_cusps(plan.stops);
    }
    plan.no_program = {};
    if (options.placed) {
        const refusal part = check_part(plan);
        if (part.status != EXIT_WRITTEN) return part;
        const refusal cutting = plan_cutting(plan);
        if (cutting.status != EXIT_WRITTEN) {
            const bool shows_program =
                options.format == output_format::gcode || options.strategy_given;
            if (shows_program) return cutting;
            plan.no_program = cutting;
        }
    }
    if (options.format == output_format::gcode) {
        const refusal program = check_program_grooves(plan);
        if (program.status != EXIT_WRITTEN) return program;
    }
    // The program, or the CSV of its moves: one line a move.
    if (options.format == output_format::gcode ||
        (options.format == output_format::csv && options.strategy_given && options.placed)) {
        return check_program_size(plan);
    }
    return {};
}

geometry::arc_span convex_arc(const plan_options& options) {
    if (options.ball) return options.form_arc;
    if (options.span.part) return options.span;
    return {false, 0.0, 180.0};
}

double groove_width(const groove_plan& plan) {
    const double radius = plan.shape.groove_radius;
    if (plan.options.convex) {
        // Its cut reaches past the arc's ends to the end stops' noses: a
        // neighbour's noses there would cut into its form.
        const geometry::stop first = geometry::stop_at(plan.stops, 0);
        const geometry::stop last = geometry::stop_at(plan.stops, plan.stops.stop_count() - 1);
        return first.x - last.x + 2 * plan.shape.tool_radius;
    }
    const geometry::arc_span& span = plan.stops.span;
    if (!span.part) return 2 * radius;
    return radius * (std::cos(span.from_deg * geometry::RADIANS_PER_DEGREE) -
                     std::cos(span.to_deg * geometry::RADIANS_PER_DEGREE));
}

}  // namespace plan
