// The G-code format: comments with the inputs, the modes, one plunge per
// stop (a rapid to its Z at the clearance diameter, a feed to its X, a
// rapid back out), then the tip's finish pass round the arc. X is always
// the tip's diameter; I and K are radius values from the arc's start.
#include <cmath>
#include <cstdint>

#include "plan/messages.hpp"
#include "plan/numbers.hpp"
#include "plan/writers.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

// The g1 dialect's chords stay this close to the arc.
constexpr double CHORD_TOLERANCE_INCH = 0.0001;
constexpr double CHORD_TOLERANCE_MM = 0.002;
constexpr double HALF_TURN_DEG = 180.0;
constexpr double QUARTER_TURN_DEG = 90.0;

constexpr int ANGLE_DECIMALS = 4;

void write_steps(const groove_plan& plan, block_output::file& out) {
    const plan_options& options = plan.options;
    const number_text angle = fixed(plan.stops.step, ANGLE_DECIMALS);
    const char* fitted = options.fit ? text::GCODE_FITTED : "";
    switch (options.step_by) {
        case stepping::step_x:
            block_output::print(out, text::GCODE_STEP_X,
                                fixed(plan.stops.step, options.decimals).text, fitted);
            return;
        case stepping::step_deg:
            block_output::print(out, text::GCODE_STEP_DEG, angle.text, fitted);
            return;
        case stepping::cusp:
            block_output::print(out, text::GCODE_STEP_CUSP, angle.text, options.step_text);
            return;
        case stepping::max_cut:
            block_output::print(out, text::GCODE_STEP_MAX_CUT, angle.text, options.step_text);
            return;
    }
}

void write_comments(const groove_plan& plan, block_output::file& out) {
    const int decimals = plan.options.decimals;
    const geometry::placement& where = plan.options.where;
    block_output::print(out, text::GCODE_SHAPE, fixed(plan.shape.groove_radius, decimals).text,
                        fixed(plan.options.tool_diameter, decimals).text,
                        fixed(plan.shape.path_radius(), decimals).text,
                        plan.options.unit == length_unit::millimetre ? "MM" : "INCH");
    const char* worst = "NONE";
    number_text worst_text{};
    if (plan.stops.stop_count() > 1) {
        worst_text = fixed(geometry::worst_cusp(plan.stops).worst.height, decimals);
        worst = worst_text.text;
    }
    write_steps(plan, out);
    block_output::print(out, text::GCODE_STEPS, plan.stops.stop_count(),
                        plan.options.both_flanks ? text::GCODE_BOTH_FLANKS : text::GCODE_ONE_FLANK,
                        worst);
    block_output::print(
        out, text::GCODE_PLACEMENT,
        where.side == geometry::groove_side::bore ? text::GCODE_BORE : text::GCODE_OUTSIDE,
        fixed(where.diameter, decimals).text, fixed(where.centre_depth, decimals).text,
        fixed(where.centre_z, decimals).text);
    block_output::print(out, text::GCODE_Z_RULE,
                        z_reference_text(where.reference, text::GCODE_Z_OF));
    block_output::print(
        out, text::GCODE_CLEARANCE,
        fixed(geometry::clearance_diameter(where, plan.options.clearance), decimals).text,
        fixed(plan.options.feed, decimals).text);
}

// The finish as chords no farther than the tolerance from the arc.
void write_chords(const groove_plan& plan, block_output::file& out, double sweep_deg) {
    const int decimals = plan.options.decimals;
    const geometry::placement& where = plan.options.where;
    const double path = plan.shape.path_radius();
    const double tolerance =
        plan.options.unit == length_unit::millimetre ? CHORD_TOLERANCE_MM : CHORD_TOLERANCE_INCH;
    // A chord of angle a strays path (1 - cos(a / 2)) from the arc.
    std::uint32_t chords = 1;
    if (path > tolerance) {
        const double largest = 2 * std::acos(1 - tolerance / path) / geometry::RADIANS_PER_DEGREE;
        chords = static_cast<std::uint32_t>(std::ceil(sweep_deg / largest));
    }
    if (chords < 1) chords = 1;
    const double chord_error =
        path * (1 - std::cos(sweep_deg / chords / 2 * geometry::RADIANS_PER_DEGREE));
    block_output::print(out, text::GCODE_CHORDS, chords, fixed(chord_error, decimals + 2).text);
    for (std::uint32_t chord = 1; chord <= chords; ++chord) {
        const double angle = chord == chords ? sweep_deg : sweep_deg * chord / chords;
        const geometry::stop at = geometry::stop_at_angle(plan.shape, angle);
        const double x = angle == HALF_TURN_DEG ? -path : at.x;
        block_output::print(
            out, text::GCODE_FEED_ZX,
            fixed(geometry::stop_z(where, plan.shape.tool_radius, x), decimals).text,
            fixed(geometry::tip_diameter(where, at.doc), decimals).text);
    }
}

void write_finish(const groove_plan& plan, block_output::file& out, const char* clearance) {
    const int decimals = plan.options.decimals;
    const geometry::placement& where = plan.options.where;
    const double tool = plan.shape.tool_radius;
    const double path = plan.shape.path_radius();
    const bool both = plan.options.both_flanks;
    block_output::print(out, text::GCODE_FINISH,
                        both ? text::GCODE_TO_FAR_EDGE : text::GCODE_TO_CENTRE);
    const geometry::stop edge = geometry::stop_at_angle(plan.shape, 0.0);
    block_output::print(out, text::GCODE_RAPID_ZX,
                        fixed(geometry::stop_z(where, tool, edge.x), decimals).text, clearance);
    block_output::print(out, text::GCODE_FEED_X,
                        fixed(geometry::tip_diameter(where, edge.doc), decimals).text,
                        fixed(plan.options.feed, decimals).text);
    const double sweep = both ? HALF_TURN_DEG : QUARTER_TURN_DEG;
    if (plan.options.dialect == gcode_dialect::g1) {
        write_chords(plan, out, sweep);
    } else {
        // The tip runs round a circle of the path radius; G2 outside, G3 in
        // a bore (the bore's X is mirrored).
        const double end_x = both ? -path : 0.0;
        const double end_doc = both ? tool : path + tool;
        block_output::print(out, text::GCODE_ARC,
                            where.side == geometry::groove_side::bore ? "G3" : "G2",
                            fixed(geometry::tip_diameter(where, end_doc), decimals).text,
                            fixed(geometry::stop_z(where, tool, end_x), decimals).text,
                            fixed(-path, decimals).text);
    }
    block_output::print(out, text::GCODE_RAPID_X, clearance);
}

}  // namespace

void write_gcode(const groove_plan& plan, block_output::file& out) {
    const int decimals = plan.options.decimals;
    const geometry::placement& where = plan.options.where;
    const bool linuxcnc = plan.options.dialect == gcode_dialect::linuxcnc;
    if (!linuxcnc) {
        block_output::print(out, text::GCODE_PERCENT);
        block_output::print(out, text::GCODE_PROGRAM_NUMBER);
    }
    write_comments(plan, out);
    block_output::print(out, plan.options.unit == length_unit::millimetre ? text::GCODE_MODES_MM
                                                                          : text::GCODE_MODES_INCH);
    if (linuxcnc) block_output::print(out, text::GCODE_DIAMETER_MODE);
    const number_text clearance =
        fixed(geometry::clearance_diameter(where, plan.options.clearance), decimals);
    const number_text feed = fixed(plan.options.feed, decimals);
    const std::uint32_t count = plan.stops.stop_count();
    for (std::uint32_t index = 0; index < count; ++index) {
        const geometry::stop at = geometry::stop_at(plan.stops, index);
        const geometry::lathe_position position =
            geometry::position_of(where, plan.shape.tool_radius, at);
        block_output::print(out, text::GCODE_RAPID_ZX, fixed(position.z, decimals).text,
                            clearance.text);
        block_output::print(out, text::GCODE_FEED_X, fixed(position.tip_diameter, decimals).text,
                            feed.text);
        block_output::print(out, text::GCODE_RAPID_X, clearance.text);
    }
    // A zero path radius has no arc: the one plunge is the finish.
    if (plan.options.finish_arc && plan.shape.path_radius() > 0)
        write_finish(plan, out, clearance.text);
    block_output::print(out, linuxcnc ? text::GCODE_END_LINUXCNC : text::GCODE_END_FANUC);
    if (!linuxcnc) block_output::print(out, text::GCODE_PERCENT);
}

}  // namespace plan
