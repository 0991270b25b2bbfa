// The G-code format: a whole lathe program. Comments with the inputs, the
// set-up and where to start; the dialect's start (units alone, the safety
// block, the tool, the spindle, the coolant); the approach along a path
// clear of the part; one plunge per stop (a rapid along Z at the clearance
// diameter, a feed to its X, a rapid back out the same way); the tip's
// finish round the arc; the way out, the spindle and coolant off, the
// return and the end. X is always the tip's diameter; I and K are radius
// values from the arc's start. Every number carries a decimal point and
// none is a negative zero.
#include <cstdint>

#include "plan/lathe_program.hpp"
#include "plan/messages.hpp"
#include "plan/writers.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

constexpr int ANGLE_DECIMALS = 4;
constexpr double HALF_TURN_DEG = 180.0;
constexpr double QUARTER_TURN_DEG = 90.0;

struct program_writer {
    const groove_plan& plan;
    block_output::file& out;
    program_frame frame;
    int decimals;
    bool fanuc, linuxcnc;

    // A length as the control reads it, for a "%#.*f" after the decimals.
    double at(double value) const { return on_grid(value, decimals); }
    template <typename... Args>
    void print(const char* format, const Args&... args) const {
        block_output::print(out, format, args...);
    }
    void rapid_z(double z) const { print(text::GCODE_RAPID_Z, decimals, at(z)); }
    void rapid_x(double x) const { print(text::GCODE_RAPID_X, decimals, at(x)); }
    void feed_x(double x) const {
        print(text::GCODE_FEED_X, decimals, at(x), decimals, at(plan.options.feed));
    }
    void feed_zx(double z, double x) const {
        print(text::GCODE_FEED_ZX, decimals, at(z), decimals, at(x));
    }
};

void write_steps(const program_writer& program) {
    const plan_options& options = program.plan.options;
    const double step = program.plan.stops.step;
    const char* fitted = options.fit ? text::GCODE_FITTED : "";
    switch (options.step_by) {
        case stepping::step_x:
            program.print(text::GCODE_STEP_X, program.decimals, program.at(step), fitted);
            return;
        case stepping::step_deg:
            program.print(text::GCODE_STEP_DEG, ANGLE_DECIMALS, step, fitted);
            return;
        case stepping::cusp:
            program.print(text::GCODE_STEP_CUSP, ANGLE_DECIMALS, step, options.step);
            return;
        case stepping::max_cut:
            program.print(text::GCODE_STEP_MAX_CUT, ANGLE_DECIMALS, step, options.step);
            return;
    }
}

const char* coolant_word(coolant_kind coolant) {
    switch (coolant) {
        case coolant_kind::flood: return text::GCODE_COOLANT_FLOOD;
        case coolant_kind::mist: return text::GCODE_COOLANT_MIST;
        case coolant_kind::off: break;
    }
    return text::GCODE_COOLANT_OFF;
}

void write_setup_comments(const program_writer& program) {
    const plan_options& options = program.plan.options;
    const int decimals = program.decimals;
    const char* z_point = z_reference_text(options.where.reference, text::GCODE_Z_OF);
    program.print(text::GCODE_TOOL, options.tool_number, z_point);
    const char* direction = options.spindle_reverse ? text::GCODE_CCW : text::GCODE_CW;
    if (options.speed_by == spindle_speed::surface) {
        program.print(text::GCODE_SPINDLE_CSS, static_cast<int>(options.speed),
                      options.unit == length_unit::millimetre ? text::GCODE_METRES_PER_MINUTE
                                                              : text::GCODE_FEET_PER_MINUTE,
                      static_cast<int>(options.max_rpm), direction, coolant_word(options.coolant));
    } else {
        program.print(text::GCODE_SPINDLE_RPM, static_cast<int>(options.speed), direction,
                      options.speed_given ? "" : text::GCODE_DEFAULT_SPEED,
                      coolant_word(options.coolant));
    }
    const program_frame& frame = program.frame;
    program.print(
        text::GCODE_FEED, decimals, program.at(frame.clearance_x), decimals,
        program.at(options.feed),
        options.feed_by == feed_mode::per_minute ? text::GCODE_PER_MIN : text::GCODE_PER_REV);
    if (options.where.side == geometry::groove_side::bore) {
        program.print(text::GCODE_START_FRONT, decimals, program.at(frame.front_z));
    } else if (frame.has_front) {
        program.print(text::GCODE_START_ABOVE_OR_FRONT, decimals, program.at(frame.clearance_x),
                      decimals, program.at(frame.front_z));
    } else {
        program.print(text::GCODE_START_ABOVE, decimals, program.at(frame.clearance_x));
    }
}

void write_comments(const program_writer& program) {
    const groove_plan& plan = program.plan;
    const int decimals = program.decimals;
    const geometry::placement& where = plan.options.where;
    program.print(text::GCODE_SHAPE, decimals, program.at(plan.shape.groove_radius), decimals,
                  program.at(plan.options.tool_diameter), decimals,
                  program.at(plan.shape.path_radius()),
                  plan.options.unit == length_unit::millimetre ? "MM" : "INCH");
    write_steps(program);
    const char* flanks = plan.options.both_flanks ? text::GCODE_BOTH_FLANKS : text::GCODE_ONE_FLANK;
    if (geometry::leaves_gaps(plan.stops)) {
        program.print(text::GCODE_STEPS, plan.stops.stop_count(), flanks, decimals,
                      program.at(plan.cusps.worst().worst.height));
    } else {
        program.print(text::GCODE_STEPS_ONE_STOP, plan.stops.stop_count(), flanks);
    }
    program.print(
        text::GCODE_PLACEMENT,
        where.side == geometry::groove_side::bore ? text::GCODE_BORE : text::GCODE_OUTSIDE,
        decimals, program.at(where.diameter), decimals, program.at(where.centre_depth), decimals,
        program.at(where.centre_z));
    if (plan.options.face_given) {
        program.print(text::GCODE_FACE, decimals, program.at(plan.options.face_z));
    }
    program.print(text::GCODE_Z_RULE, z_reference_text(where.reference, text::GCODE_Z_OF));
    write_setup_comments(program);
}

// The end's comment, the cycle time and a finish too deep for the nose.
void write_end_comments(const program_writer& program, double end_z) {
    const plan_options& options = program.plan.options;
    const int decimals = program.decimals;
    if (!options.end_home) {
        program.print(text::GCODE_END_STAY, decimals, program.at(program.frame.clearance_x),
                      decimals, program.at(end_z));
    } else {
        program.print(program.linuxcnc ? text::GCODE_END_HOME_LINUXCNC : text::GCODE_END_HOME);
    }
    char time[64];
    describe_time(cycle_time_of(program.plan).seconds, true, time, sizeof time);
    program.print(text::GCODE_CYCLE_TIME, time, decimals, program.at(options.rapid));
    const finish_load load = finish_load_of(program.plan);
    if (load.too_deep) program.print(text::GCODE_DEEP_FINISH, decimals, program.at(load.depth));
}

void write_start(const program_writer& program) {
    const plan_options& options = program.plan.options;
    block_output::file& out = program.out;
    const bool metric = options.unit == length_unit::millimetre;
    const bool per_minute = options.feed_by == feed_mode::per_minute;
    const int speed = static_cast<int>(options.speed);
    const int max_rpm = static_cast<int>(options.max_rpm);
    const bool css = options.speed_by == spindle_speed::surface;
    if (program.fanuc) {
        // System A: units alone at the start, then the safety block; the feed
        // mode is stated, never left to the control's power-up G99.
        block_output::print(out, metric ? text::GCODE_MM_ALONE : text::GCODE_INCH_ALONE);
        block_output::print(out, text::GCODE_FANUC_SAFETY,
                            per_minute ? text::GCODE_FANUC_PER_MIN : text::GCODE_FANUC_PER_REV);
        block_output::print(out, text::GCODE_FANUC_TOOL, options.tool_number, options.tool_number);
        const char* turn = options.spindle_reverse ? text::GCODE_FANUC_CCW : text::GCODE_FANUC_CW;
        if (css) {
            block_output::print(out, text::GCODE_FANUC_CSS, max_rpm, speed, turn);
        } else {
            block_output::print(out, text::GCODE_FANUC_RPM, speed, turn);
        }
        if (options.coolant == coolant_kind::flood)
            block_output::print(out, text::GCODE_FANUC_FLOOD);
        if (options.coolant == coolant_kind::mist) block_output::print(out, text::GCODE_FANUC_MIST);
        return;
    }
    const char* turn = options.spindle_reverse ? text::GCODE_M4 : text::GCODE_M3;
    if (program.linuxcnc) {
        block_output::print(out, text::GCODE_LINUXCNC_MODES,
                            metric ? text::GCODE_MM : text::GCODE_INCH,
                            per_minute ? text::GCODE_PER_MIN_MODE : text::GCODE_PER_REV_MODE);
        block_output::print(out, text::GCODE_LINUXCNC_TOOL, options.tool_number);
        if (css) {
            block_output::print(out, text::GCODE_LINUXCNC_CSS, max_rpm, speed, turn);
        } else {
            block_output::print(out, text::GCODE_LINUXCNC_RPM, speed, turn);
        }
    } else {
        block_output::print(out, metric ? text::GCODE_MM_ALONE : text::GCODE_INCH_ALONE);
        block_output::print(out, text::GCODE_G1_MODES);
        block_output::print(
            out, options.spindle_reverse ? text::GCODE_G1_RPM_REVERSE : text::GCODE_G1_RPM, speed);
    }
    if (options.coolant == coolant_kind::flood) block_output::print(out, text::GCODE_FLOOD);
    if (options.coolant == coolant_kind::mist) block_output::print(out, text::GCODE_MIST);
}

void write_end(const program_writer& program, double end_z) {
    const plan_options& options = program.plan.options;
    block_output::file& out = program.out;
    if (program.fanuc) {
        block_output::print(out, text::GCODE_FANUC_STOP);
        if (options.end_home) block_output::print(out, text::GCODE_FANUC_HOME);
        block_output::print(out, text::GCODE_FANUC_END);
        block_output::print(out, text::GCODE_PERCENT);
    } else if (program.linuxcnc) {
        block_output::print(out, text::GCODE_LINUXCNC_STOP);
        // G28's intermediate point is where the tool stands: X goes home
        // first, then Z.
        if (options.end_home) {
            program.print(text::GCODE_LINUXCNC_HOME, program.decimals,
                          program.at(program.frame.clearance_x), program.decimals,
                          program.at(end_z));
        }
        block_output::print(out, text::GCODE_LINUXCNC_END);
    } else {
        block_output::print(out, text::GCODE_G1_STOP);
        block_output::print(out, text::GCODE_G1_END);
    }
}

// The finish as chords no farther than their stated bound from the arc.
void write_chords(program_writer& program, double sweep_deg) {
    const groove_plan& plan = program.plan;
    const geometry::placement& where = plan.options.where;
    const double path = plan.shape.path_radius();
    const chord_plan chords = chord_plan_of(plan);
    program.print(text::GCODE_CHORDS, chords.chords, program.decimals + 2, chords.bound);
    for (std::uint32_t chord = 1; chord <= chords.chords; ++chord) {
        const double angle = chord == chords.chords ? sweep_deg : sweep_deg * chord / chords.chords;
        const geometry::stop at = geometry::stop_at_angle(plan.shape, angle);
        const double x = angle == HALF_TURN_DEG ? -path : at.x;
        program.feed_zx(geometry::stop_z(where, plan.shape.tool_radius, x),
                        geometry::tip_diameter(where, at.doc));
    }
}

// Where the finish leaves the tool in Z, or fallback without one.
double finish_end_z(const groove_plan& plan, double fallback) {
    const double path = plan.shape.path_radius();
    if (!plan.options.finish_arc || !(path > 0)) return fallback;
    if (plan.options.dialect == gcode_dialect::g1) {
        return geometry::stop_z(plan.options.where, plan.shape.tool_radius,
                                plan.options.both_flanks ? -path : 0.0);
    }
    const finish_arc arc = finish_arc_of(plan);
    return arc.drawn ? arc.end_z : fallback;
}

// The tip's finish round the arc.
void write_finish(program_writer& program) {
    const groove_plan& plan = program.plan;
    block_output::file& out = program.out;
    const geometry::placement& where = plan.options.where;
    const double tool = plan.shape.tool_radius;
    const bool both = plan.options.both_flanks;
    if (plan.options.dialect == gcode_dialect::g1) {
        block_output::print(out, text::GCODE_FINISH,
                            both ? text::GCODE_TO_FAR_EDGE : text::GCODE_TO_CENTRE);
        const geometry::stop edge = geometry::stop_at_angle(plan.shape, 0.0);
        program.rapid_z(geometry::stop_z(where, tool, edge.x));
        program.feed_x(geometry::tip_diameter(where, edge.doc));
        write_chords(program, both ? HALF_TURN_DEG : QUARTER_TURN_DEG);
        program.rapid_x(program.frame.clearance_x);
        return;
    }
    const finish_arc arc = finish_arc_of(plan);
    if (!arc.drawn) {
        block_output::print(out, text::GCODE_NO_FINISH);
        return;
    }
    block_output::print(out, text::GCODE_FINISH,
                        both ? text::GCODE_TO_FAR_EDGE : text::GCODE_TO_CENTRE);
    program.rapid_z(arc.start_z);
    program.feed_x(arc.start_x);
    // The tip runs round a circle of the path radius; G2 outside, G3 in a
    // bore (the bore's X is mirrored).
    const int decimals = program.decimals;
    program.print(text::GCODE_ARC, where.side == geometry::groove_side::bore ? "G3" : "G2",
                  decimals, arc.end_x, decimals, arc.end_z, decimals, 0.0, decimals,
                  program.at(-arc.radius));
    program.rapid_x(program.frame.clearance_x);
}

}  // namespace

void write_gcode(const groove_plan& plan, block_output::file& out) {
    program_writer program{plan,
                           out,
                           frame_of(plan),
                           plan.options.decimals,
                           plan.options.dialect == gcode_dialect::fanuc,
                           plan.options.dialect == gcode_dialect::linuxcnc};
    const geometry::placement& where = plan.options.where;
    const double tool = plan.shape.tool_radius;
    const program_frame& frame = program.frame;
    const std::uint32_t count = plan.stops.stop_count();
    // Where the program ends: in front of the face when it is known, else
    // over the last cut.
    const double last_z = finish_end_z(
        plan, geometry::stop_z(where, tool, geometry::stop_at(plan.stops, count - 1).x));
    const double end_z = frame.has_front ? frame.front_z : last_z;

    if (program.fanuc) {
        block_output::print(out, text::GCODE_PERCENT);
        block_output::print(out, text::GCODE_PROGRAM_NUMBER, plan.options.program_number);
    }
    write_comments(program);
    write_end_comments(program, end_z);
    write_start(program);

    // The approach: in front of the face first when it is known (a bore is
    // entered only along its axis at the clearance diameter), else down to
    // the clearance diameter from above.
    if (frame.has_front) {
        program.rapid_z(frame.front_z);
        program.rapid_x(frame.clearance_x);
    } else {
        program.rapid_x(frame.clearance_x);
    }
    visit_rows(plan, [&program, &frame](const plan_row& row) {
        program.rapid_z(row.position.z);
        program.feed_x(row.position.tip_diameter);
        program.rapid_x(frame.clearance_x);
    });
    // A zero path radius has no arc: the one plunge is the finish.
    if (plan.options.finish_arc && plan.shape.path_radius() > 0) write_finish(program);
    if (frame.has_front) program.rapid_z(frame.front_z);
    write_end(program, end_z);
}

}  // namespace plan
