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
#include "plan/numbers.hpp"
#include "plan/writers.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

constexpr int ANGLE_DECIMALS = 4;
constexpr double HALF_TURN_DEG = 180.0;
constexpr double QUARTER_TURN_DEG = 90.0;

// A length on the printed grid, with its decimal point even at 0
// decimals: a Fanuc-type control reads "X102" as 102 least increments.
number_text coordinate(double value, int decimals) {
    number_text out = fixed(on_grid(value, decimals), decimals);
    if (decimals == 0) {
        std::size_t end = 0;
        while (out.text[end] != '\0') ++end;
        if (end + 1 < NUMBER_SIZE) {
            out.text[end] = '.';
            out.text[end + 1] = '\0';
        }
    }
    return out;
}

struct program_writer {
    const groove_plan& plan;
    block_output::file& out;
    program_frame frame;
    int decimals;
    bool fanuc, linuxcnc;

    number_text at(double value) const { return coordinate(value, decimals); }
    void rapid_z(double z) { block_output::print(out, text::GCODE_RAPID_Z, at(z).text); }
    void rapid_x(double x) { block_output::print(out, text::GCODE_RAPID_X, at(x).text); }
    void feed_x(double x) {
        block_output::print(out, text::GCODE_FEED_X, at(x).text, at(plan.options.feed).text);
    }
    void feed_zx(double z, double x) {
        block_output::print(out, text::GCODE_FEED_ZX, at(z).text, at(x).text);
    }
};

void write_steps(const groove_plan& plan, block_output::file& out) {
    const plan_options& options = plan.options;
    const number_text angle = fixed(plan.stops.step, ANGLE_DECIMALS);
    const char* fitted = options.fit ? text::GCODE_FITTED : "";
    switch (options.step_by) {
        case stepping::step_x:
            block_output::print(out, text::GCODE_STEP_X,
                                coordinate(plan.stops.step, options.decimals).text, fitted);
            return;
        case stepping::step_deg:
            block_output::print(out, text::GCODE_STEP_DEG, angle.text, fitted);
            return;
        case stepping::cusp:
            block_output::print(out, text::GCODE_STEP_CUSP, angle.text, options.step);
            return;
        case stepping::max_cut:
            block_output::print(out, text::GCODE_STEP_MAX_CUT, angle.text, options.step);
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
    const groove_plan& plan = program.plan;
    const plan_options& options = plan.options;
    block_output::file& out = program.out;
    const char* z_point = z_reference_text(options.where.reference, text::GCODE_Z_OF);
    block_output::print(out, text::GCODE_TOOL, options.tool_number, z_point);
    const char* direction = options.spindle_reverse ? text::GCODE_CCW : text::GCODE_CW;
    if (options.speed_by == spindle_speed::surface) {
        block_output::print(out, text::GCODE_SPINDLE_CSS, static_cast<int>(options.speed),
                            options.unit == length_unit::millimetre ? text::GCODE_METRES_PER_MINUTE
                                                                    : text::GCODE_FEET_PER_MINUTE,
                            static_cast<int>(options.max_rpm), direction,
                            coolant_word(options.coolant));
    } else {
        block_output::print(out, text::GCODE_SPINDLE_RPM, static_cast<int>(options.speed),
                            direction, options.speed_given ? "" : text::GCODE_DEFAULT_SPEED,
                            coolant_word(options.coolant));
    }
    block_output::print(
        out, text::GCODE_FEED, program.at(program.frame.clearance_x).text,
        program.at(options.feed).text,
        options.feed_by == feed_mode::per_minute ? text::GCODE_PER_MIN : text::GCODE_PER_REV);
    const program_frame& frame = program.frame;
    if (options.where.side == geometry::groove_side::bore) {
        block_output::print(out, text::GCODE_START_FRONT, program.at(frame.front_z).text);
    } else if (frame.has_front) {
        block_output::print(out, text::GCODE_START_ABOVE_OR_FRONT,
                            program.at(frame.clearance_x).text, program.at(frame.front_z).text);
    } else {
        block_output::print(out, text::GCODE_START_ABOVE, program.at(frame.clearance_x).text);
    }
}

void write_comments(const program_writer& program) {
    const groove_plan& plan = program.plan;
    block_output::file& out = program.out;
    const geometry::placement& where = plan.options.where;
    block_output::print(out, text::GCODE_SHAPE, program.at(plan.shape.groove_radius).text,
                        program.at(plan.options.tool_diameter).text,
                        program.at(plan.shape.path_radius()).text,
                        plan.options.unit == length_unit::millimetre ? "MM" : "INCH");
    const char* worst = "NONE";
    number_text worst_text{};
    if (geometry::leaves_gaps(plan.stops)) {
        worst_text = program.at(plan.cusps.worst().worst.height);
        worst = worst_text.text;
    }
    write_steps(plan, out);
    block_output::print(out, text::GCODE_STEPS, plan.stops.stop_count(),
                        plan.options.both_flanks ? text::GCODE_BOTH_FLANKS : text::GCODE_ONE_FLANK,
                        worst);
    block_output::print(
        out, text::GCODE_PLACEMENT,
        where.side == geometry::groove_side::bore ? text::GCODE_BORE : text::GCODE_OUTSIDE,
        program.at(where.diameter).text, program.at(where.centre_depth).text,
        program.at(where.centre_z).text);
    if (plan.options.face_given) {
        block_output::print(out, text::GCODE_FACE, program.at(plan.options.face_z).text);
    }
    block_output::print(out, text::GCODE_Z_RULE,
                        z_reference_text(where.reference, text::GCODE_Z_OF));
    write_setup_comments(program);
}

// The end's comment, the cycle time and a finish too deep for the nose.
void write_end_comments(const program_writer& program, double end_z) {
    const groove_plan& plan = program.plan;
    block_output::file& out = program.out;
    if (!plan.options.end_home) {
        block_output::print(out, text::GCODE_END_STAY, program.at(program.frame.clearance_x).text,
                            program.at(end_z).text);
    } else {
        block_output::print(
            out, program.linuxcnc ? text::GCODE_END_HOME_LINUXCNC : text::GCODE_END_HOME);
    }
    char time[64];
    describe_time(cycle_time_of(plan).seconds, true, time, sizeof time);
    block_output::print(out, text::GCODE_CYCLE_TIME, time, program.at(plan.options.rapid).text);
    const finish_load load = finish_load_of(plan);
    if (load.too_deep)
        block_output::print(out, text::GCODE_DEEP_FINISH, program.at(load.depth).text);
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
            block_output::print(out, text::GCODE_LINUXCNC_HOME,
                                program.at(program.frame.clearance_x).text, program.at(end_z).text);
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
    block_output::print(program.out, text::GCODE_CHORDS, chords.chords,
                        fixed(chords.bound, program.decimals + 2).text);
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
    block_output::print(out, text::GCODE_ARC,
                        where.side == geometry::groove_side::bore ? "G3" : "G2",
                        program.at(arc.end_x).text, program.at(arc.end_z).text,
                        program.at(0.0).text, program.at(-arc.radius).text);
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
    for (std::uint32_t index = 0; index < count; ++index) {
        const geometry::lathe_position position =
            geometry::position_of(where, tool, geometry::stop_at(plan.stops, index));
        program.rapid_z(position.z);
        program.feed_x(position.tip_diameter);
        program.rapid_x(frame.clearance_x);
    }
    // A zero path radius has no arc: the one plunge is the finish.
    if (plan.options.finish_arc && plan.shape.path_radius() > 0) write_finish(program);
    if (frame.has_front) program.rapid_z(frame.front_z);
    write_end(program, end_z);
}

}  // namespace plan
