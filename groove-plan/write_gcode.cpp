// The G-code format: a whole lathe program. Comments with the inputs, the
// set-up and where to start; the dialect's start (units alone, the safety
// block, the tool, the spindle, the coolant); the approach along a path
// clear of the part; the cutting (write_gcode_moves.cpp: the roughing
// plunges or a plunge per stop, then a finish pass down each flank); the
// way out, the spindle and coolant off, the return and the end. X is always the tip's diameter; I
// and K are radius values from the arc's start. Every number carries a decimal point and none is a
// negative zero.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "conio/conio.hpp"
#include "geometry/convex.hpp"
#include "geometry/insert_tool.hpp"
#include "groove-plan/gcode_comment.hpp"
#include "groove-plan/lathe_program.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/numbers.hpp"
#include "groove-plan/program_moves.hpp"
#include "groove-plan/writers.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

// Turns a finished groove_plan into the text of one lathe program. write_gcode makes the cutting
// moves first, because the header comments state times added up from them, and then puts out
// comments, start block, approach, moves and end in the order the control reads them. The helpers
// share one program_writer, which carries the plan, the output, the frame and the dialect flags,
// and they differ mainly in which of these they branch on. Header comments and code blocks read
// the same options separately, so a change to how one of them is printed usually needs its twin
// changed as well.
constexpr int ANGLE_DECIMALS = 4;

struct program_writer {
    const groove_plan& plan;
    block_output::file& out;
    program_frame frame;
    int decimals;
    bool fanuc, linuxcnc;

    // A length as the control reads it, for a "%#.*f" after the decimals.
    double at(double value) const { return on_grid(value, decimals); }
    template <typename... Args>
    void print(conio::format_text<Args...> format, const Args&... args) const {
        block_output::print(out, format, args...);
    }
    // One comment on a line of its own, its text kept to what a control
    // reads (gcode_comment.hpp).
    template <typename... Args>
    void comment(conio::format_text<Args...> format, const Args&... args) const {
        const comment_line line = comment_of(format, args...);
        block_output::write(out, line.text, line.length);
    }
    // A size, a depth or a rate stated in a comment (numbers.hpp); a place
    // the program moves to, as its blocks write it.
    number_text figure(double value) const { return plan::figure(value, decimals); }
    number_text place(double value) const {
        number_text written{};
        conio::format(written.text, sizeof written.text, "%#.*f", decimals, at(value));
        return written;
    }
    void rapid_z(double z) const { print(text::GCODE_RAPID_Z, decimals, at(z)); }
    void rapid_x(double x) const { print(text::GCODE_RAPID_X, decimals, at(x)); }
};

void write_steps(const program_writer& program) {
    const plan_options& options = program.plan.options;
    const double step = program.plan.stops.step;
    const char* fitted = options.fit ? text::GCODE_FITTED : "";
    // One stop: a step asked by its bound lays out none.
    const bool one_stop = program.plan.stops.stop_count() <= 1;
    switch (options.step_by) {
        case stepping::step_x:
            program.comment(text::GCODE_STEP_X, program.figure(step).text, fitted);
            return;
        case stepping::step_deg:
            program.comment(text::GCODE_STEP_DEG, ANGLE_DECIMALS, step, fitted);
            return;
        case stepping::cusp:
            if (one_stop) {
                program.comment(text::GCODE_STEP_ONE_STOP_CUSP, options.step);
            } else {
                program.comment(text::GCODE_STEP_CUSP, ANGLE_DECIMALS, step, options.step);
            }
            return;
        case stepping::max_cut:
            if (one_stop) {
                program.comment(text::GCODE_STEP_ONE_STOP_MAX_CUT, options.step);
            } else {
                program.comment(text::GCODE_STEP_MAX_CUT, ANGLE_DECIMALS, step, options.step);
            }
            return;
    }
}

const char* coolant_word(coolant_kind coolant) {
    switch (coolant) {
        case coolant_kind::flood: return text::GCODE_COOLANT_FLOOD;
        case coolant_kind::mist: return text::GCODE_COOLANT_MIST;
        // Leaves the switch for the return below, which also gives a value to a coolant outside
        // the listed ones.
        case coolant_kind::off: break;
    }
    return text::GCODE_COOLANT_OFF;
}

void write_setup_comments(const program_writer& program) {
    const plan_options& options = program.plan.options;
    // g1 sets neither X's mode nor the feed's: the control must be in them.
    if (!program.fanuc && !program.linuxcnc) program.comment(text::GCODE_G1_MODES_ASSUMED);
    const bool insert = program.plan.shape.is_insert();
    const char* z_point = z_reference_text(options.where.reference,
                                           insert ? text::GCODE_INSERT_Z_OF : text::GCODE_Z_OF);
    program.comment(conio::either<text::GCODE_INSERT_TOOL, text::GCODE_TOOL>(insert),
                    options.tool_number, z_point);
    const char* direction = options.spindle_reverse ? text::GCODE_CCW : text::GCODE_CW;
    if (options.speed_by == spindle_speed::surface) {
        program.comment(text::GCODE_SPINDLE_CSS, static_cast<int>(options.speed),
                        options.unit == length_unit::millimetre ? text::GCODE_METRES_PER_MINUTE
                                                                : text::GCODE_FEET_PER_MINUTE,
                        static_cast<int>(options.max_rpm), direction,
                        coolant_word(options.coolant));
    } else {
        program.comment(text::GCODE_SPINDLE_RPM, static_cast<int>(options.speed), direction,
                        options.speed_given ? "" : text::GCODE_DEFAULT_SPEED,
                        coolant_word(options.coolant));
    }
    const program_frame& frame = program.frame;
    const written_feed feed = written_feed_of(options, options.feed);
    program.comment(
        text::GCODE_FEED, program.place(frame.clearance_x).text, feed.decimals, feed.value,
        options.feed_by == feed_mode::per_minute ? text::GCODE_PER_MIN : text::GCODE_PER_REV);
    if (options.where.side == geometry::groove_side::bore) {
        program.comment(text::GCODE_START_FRONT, program.place(frame.front_z).text);
    } else if (frame.has_front) {
        program.comment(text::GCODE_START_ABOVE_OR_FRONT, program.place(frame.clearance_x).text,
                        program.place(frame.front_z).text);
    } else {
        program.comment(text::GCODE_START_ABOVE, program.place(frame.clearance_x).text);
    }
    // A control without arcs calls no tool and keeps no work offsets.
    if (!program.fanuc && !program.linuxcnc) return;
    if (options.index_given) {
        program.comment(text::GCODE_INDEX_AT, program.place(options.index_x).text,
                        program.place(options.index_z).text);
    } else {
        program.comment(
            conio::either<text::GCODE_INDEX_HOME, text::GCODE_INDEX_HOME_LINUXCNC>(program.fanuc));
    }
    if (options.work_offset != 0) {
        program.comment(text::GCODE_WORK_OFFSET, options.work_offset);
    } else {
        program.comment(text::GCODE_NO_WORK_OFFSET);
    }
}

// How the program cuts: the roughing or the plunges, the pecks, the
// approach and the finish.
void write_strategy_comments(const program_writer& program) {
    const groove_plan& plan = program.plan;
    const plan_options& options = plan.options;
    if (options.strategy == cut_strategy::rough_finish) {
        const std::size_t roughing = plan.cutting.plunges.size();
        program.comment(text::GCODE_ROUGHING, static_cast<unsigned>(roughing),
                        counted(roughing, text::GCODE_PLUNGE, text::GCODE_PLUNGES),
                        options.both_flanks ? text::GCODE_ROUGHING_BOTH_FLANKS
                                            : text::GCODE_ROUGHING_ONE_FLANK);
        program.comment(
            text::GCODE_ROUGHING_STEPS, program.figure(plan.cutting.stepover).text,
            options.stepover_given ? "" : text::GCODE_STEPOVER_DEFAULT,
            program.figure(options.allowance).text,
            program.figure(options.finish_arc ? plan.cutting.worst_ridge : printed_ridge(plan))
                .text);
        if (options.step_given) program.comment(text::GCODE_STEPS_UNUSED);
    } else {
        program.comment(text::GCODE_PLUNGING);
    }
    if (options.peck > 0) {
        program.comment(text::GCODE_PECKS, program.figure(options.peck).text,
                        program.figure(options.peck_retract).text);
    }
    if (options.dwell > 0) program.comment(text::GCODE_DWELL_NOTE, options.dwell);
    program.comment(text::GCODE_APPROACH_NOTE, program.figure(options.approach).text,
                    program.figure(std::max(options.clearance, options.approach)).text,
                    program.figure(options.stock).text);
    if (options.face_given && face_lateral(options) < plan.shape.groove_radius) {
        program.comment(text::GCODE_FACE_CUT_OFF);
        if (const std::uint32_t before = stops_before_face(plan); before > 0) {
            program.comment(text::GCODE_STOPS_BEFORE_FACE, before);
        }
    }
    const deep_plunge deep = deep_plunge_of(plan);
    if (deep.peck > 0) {
        program.comment(text::GCODE_DEEP_PLUNGE, program.figure(deep.depth).text,
                        program.figure(deep.peck).text);
    }
    const written_feed finish = written_feed_of(options, options.finish_feed);
    if (options.finish_arc && plan.stops.span.part) {
        program.comment(text::GCODE_FINISHING_PART_ARC,
                        program.figure(plan.cutting.finish_depth).text, finish.decimals,
                        finish.value);
    } else if (options.finish_arc) {
        program.comment(text::GCODE_FINISHING,
                        options.both_flanks ? text::GCODE_PASS_PER_FLANK : text::GCODE_ONE_PASS,
                        program.figure(plan.cutting.finish_depth).text, finish.decimals,
                        finish.value);
    }
}

// Of several grooves or forms alike: how many, their pitch and centre lines.
void write_grooves_line(const program_writer& program,
                        conio::format_text<int, const char*, const char*, const char*> format) {
    const plan_options& options = program.plan.options;
    if (options.groove_count <= 1) return;
    const auto last = static_cast<std::uint32_t>(options.groove_count - 1);
    program.comment(format, options.groove_count, program.figure(options.pitch).text,
                    program.figure(groove_centre_z(options, 0)).text,
                    program.figure(groove_centre_z(options, last)).text);
}

// A convex form's: its shape and place, what this program takes as
// turned before it, the plunges and the finish round the arc.
void write_convex_comments(const program_writer& program) {
    const groove_plan& plan = program.plan;
    const plan_options& options = plan.options;
    const geometry::placement& where = options.where;
    program.comment(text::GCODE_CONVEX_SHAPE, program.figure(plan.shape.groove_radius).text,
                    program.figure(options.tool_diameter).text,
                    program.figure(geometry::convex_path_radius(plan.shape)).text,
                    options.unit == length_unit::millimetre ? "MM" : "INCH");
    if (options.ball) {
        program.comment(text::GCODE_BALL, program.figure(where.diameter).text,
                        program.figure(where.centre_z).text, program.figure(options.neck).text);
        program.comment(text::GCODE_BALL_BEFORE, program.figure(options.face_z).text);
        program.comment(text::GCODE_BALL_PIP,
                        program.figure(geometry::convex_pole_pip(plan.shape)).text);
    } else {
        program.comment(
            text::GCODE_CONVEX_PLACEMENT,
            where.side == geometry::groove_side::bore ? text::GCODE_BORE : text::GCODE_OUTSIDE,
            program.figure(where.diameter).text,
            program.figure(geometry::convex_surface_height(plan.shape, plan.stops.arc)).text,
            program.figure(where.centre_z).text);
        program.comment(text::GCODE_CONVEX_BEFORE);
    }
    const geometry::arc_span& arc = plan.stops.arc;
    program.comment(text::GCODE_CONVEX_ARC, ANGLE_DECIMALS, arc.from_deg, ANGLE_DECIMALS,
                    arc.to_deg);
    const geometry::short_arc ends = geometry::convex_arc_too_short(plan.shape, arc);
    if (ends.too_short) {
        program.comment(text::GCODE_CONVEX_TOO_SHORT, ANGLE_DECIMALS, ends.level_deg,
                        ANGLE_DECIMALS, ends.edge_deg);
    }
    write_grooves_line(program, text::GCODE_CONVEX_FORMS);
    write_steps(program);
    const char* plunges = counted(plan.stops.stop_count(), text::GCODE_PLUNGE, text::GCODE_PLUNGES);
    if (geometry::leaves_gaps(plan.stops)) {
        program.comment(text::GCODE_STEPS, plan.stops.stop_count(), plunges,
                        text::GCODE_CONVEX_FORM,
                        program.figure(plan.cusps.worst().worst.height).text);
    } else {
        program.comment(text::GCODE_STEPS_ONE_STOP, plan.stops.stop_count(), plunges,
                        text::GCODE_CONVEX_FORM);
    }
    program.comment(text::GCODE_CONVEX_PLUNGING);
    if (options.dwell > 0) program.comment(text::GCODE_DWELL_NOTE, options.dwell);
    if (options.finish_arc && plan.stops.stop_count() > 1) {
        const written_feed finish = written_feed_of(options, options.finish_feed);
        program.comment(text::GCODE_CONVEX_FINISHING,
                        program.figure(plan.cutting.finish_depth).text, finish.decimals,
                        finish.value);
    }
    if (options.face_given) program.comment(text::GCODE_FACE, program.figure(options.face_z).text);
    program.comment(text::GCODE_CONVEX_Z_RULE, z_reference_text(where.reference, text::GCODE_Z_OF));
    program.comment(text::GCODE_X_RULE);
    write_setup_comments(program);
}

void write_comments(const program_writer& program, const move_totals& moves) {
    const groove_plan& plan = program.plan;
    const geometry::placement& where = plan.options.where;
    if (plan.options.convex) {
        write_convex_comments(program);
        return;
    }
    const char* units = plan.options.unit == length_unit::millimetre ? "MM" : "INCH";
    if (plan.shape.is_insert()) {
        program.comment(text::GCODE_SHAPE_INSERT, program.figure(plan.shape.groove_radius).text,
                        program.figure(plan.options.tool_diameter).text,
                        program.figure(plan.shape.tool_radius).text,
                        program.figure(plan.shape.path_radius()).text, units);
        // The strip as the program leaves it: the centre stop's bottom is
        // printed a grid unit's rounding short of the form, not past it.
        const double strip = moves.centre_line_doc > -HUGE_VAL
                                 ? plan.shape.groove_radius - moves.centre_line_doc
                                 : geometry::centre_line_ridge(plan.shape);
        program.comment(text::GCODE_INSERT_CENTRE_RIDGE, program.figure(strip).text);
    } else {
        program.comment(text::GCODE_SHAPE, program.figure(plan.shape.groove_radius).text,
                        program.figure(plan.options.tool_diameter).text,
                        program.figure(plan.shape.path_radius()).text, units);
    }
    if (plan.options.strategy == cut_strategy::plunge) {
        write_steps(program);
        const char* plunges =
            counted(plan.stops.stop_count(), text::GCODE_PLUNGE, text::GCODE_PLUNGES);
        const char* flanks = plan.stops.span.part       ? text::GCODE_PART_ARC
                             : plan.options.both_flanks ? text::GCODE_BOTH_FLANKS
                                                        : text::GCODE_ONE_FLANK;
        if (geometry::leaves_gaps(plan.stops)) {
            // Without a finish, what the plunges leave as printed.
            const double worst =
                plan.options.finish_arc ? plan.cusps.worst().worst.height : printed_ridge(plan);
            program.comment(text::GCODE_STEPS, plan.stops.stop_count(), plunges, flanks,
                            program.figure(worst).text);
        } else {
            program.comment(text::GCODE_STEPS_ONE_STOP, plan.stops.stop_count(), plunges, flanks);
        }
    }
    write_strategy_comments(program);
    const geometry::arc_span& span = plan.stops.span;
    if (span.part) {
        program.comment(text::GCODE_PART_ARC_SPAN, ANGLE_DECIMALS, span.from_deg, ANGLE_DECIMALS,
                        span.to_deg);
    }
    // A part arc's centre lies above the surface through its shallower end.
    const bool above = where.centre_depth < 0;
    program.comment(
        conio::either<text::GCODE_PLACEMENT_ABOVE, text::GCODE_PLACEMENT>(above),
        where.side == geometry::groove_side::bore ? text::GCODE_BORE : text::GCODE_OUTSIDE,
        program.figure(where.diameter).text,
        program.figure(above ? -where.centre_depth : where.centre_depth).text,
        program.figure(where.centre_z).text);
    write_grooves_line(program, text::GCODE_GROOVES);
    if (plan.options.face_given) {
        program.comment(text::GCODE_FACE, program.figure(plan.options.face_z).text);
    }
    program.comment(
        text::GCODE_Z_RULE,
        z_reference_text(where.reference,
                         plan.shape.is_insert() ? text::GCODE_INSERT_Z_OF : text::GCODE_Z_OF));
    program.comment(text::GCODE_X_RULE);
    write_setup_comments(program);
}

// The end's comment, the cycle time and a finish too deep for the nose.
void write_end_comments(const program_writer& program, const move_totals& moves, double end_z) {
    const plan_options& options = program.plan.options;
    if (moves.operations <= 1) {
        program.comment(text::GCODE_ONE_OPERATION);
    } else if (program.fanuc || program.linuxcnc) {
        program.comment(text::GCODE_OPERATIONS, moves.operations, options.tool_number);
    } else {
        program.comment(text::GCODE_OPERATIONS_G1, moves.operations);
    }
    if (options.optional_stop && moves.operations > 1) {
        program.comment(text::GCODE_OPTIONAL_STOPS, program.fanuc ? "M01" : "M1");
    }
    if (!options.end_home) {
        program.comment(text::GCODE_END_STAY, program.place(program.frame.clearance_x).text,
                        program.place(end_z).text);
    } else if (options.index_given) {
        program.comment(text::GCODE_END_INDEX, program.place(options.index_x).text,
                        program.place(options.index_z).text);
    } else {
        program.comment(
            conio::either<text::GCODE_END_HOME_LINUXCNC, text::GCODE_END_HOME>(program.linuxcnc));
    }
    const time_texts times = describe_times(cycle_time_of(program.plan, moves), true);
    program.comment(text::GCODE_CYCLE_TIME, times.whole, program.figure(options.rapid).text);
    program.comment(text::GCODE_TIME_SPLIT, times.cutting, times.air, times.rapid);
    const finish_load load = finish_load_of(program.plan);
    if (load.too_deep && options.strategy == cut_strategy::plunge)
        program.comment(text::GCODE_DEEP_FINISH, program.figure(load.depth).text);
}

// Where the tool is called: the reference point (X, then Z, from where the
// tool stands) or the tool-change position.
void write_index(const program_writer& program) {
    const plan_options& options = program.plan.options;
    if (options.index_given) {
        program.print(text::GCODE_INDEX_MOVES, program.decimals, program.at(options.index_x),
                      program.decimals, program.at(options.index_z));
    } else {
        program.print(
            conio::either<text::GCODE_FANUC_HOME, text::GCODE_LINUXCNC_HOME_HERE>(program.fanuc));
    }
}

// The dialect's start: the units alone (fanuc and g1), the safety block,
// which begins the first operation, the tool called at a safe place, the
// spindle and the coolant.
void write_start(const program_writer& program) {
    const plan_options& options = program.plan.options;
    block_output::file& out = program.out;
    const bool metric = options.unit == length_unit::millimetre;
    const mode_blocks modes = mode_blocks_of(options);
    // linuxcnc's safety block holds the units.
    if (!program.linuxcnc) {
        block_output::print(out,
                            conio::either<text::GCODE_MM_ALONE, text::GCODE_INCH_ALONE>(metric));
    }
    block_output::print(out, text::GCODE_SEQUENCE, 1U);
    block_output::print(out, "%s", modes.safety);
    if (program.fanuc) {
        write_index(program);
        block_output::print(out, text::GCODE_FANUC_TOOL, options.tool_number, options.tool_number);
    } else if (program.linuxcnc) {
        write_index(program);
        block_output::print(out, text::GCODE_LINUXCNC_TOOL, options.tool_number);
    }
    block_output::print(out, "%s%s", modes.spindle, modes.coolant);
}

// The end's return: to the tool-change position, or to the reference
// point, X first, then Z.
void write_end_return(const program_writer& program, double end_z) {
    const plan_options& options = program.plan.options;
    if (options.index_given) {
        write_index(program);
    } else if (program.fanuc) {
        program.print(text::GCODE_FANUC_HOME);
    } else {
        // G28's intermediate point is where the tool stands.
        program.print(text::GCODE_LINUXCNC_HOME, program.decimals,
                      program.at(program.frame.clearance_x), program.decimals, program.at(end_z));
    }
}

void write_end(const program_writer& program, double end_z) {
    const plan_options& options = program.plan.options;
    block_output::file& out = program.out;
    // A program that ran at a surface speed leaves the control at a
    // constant rpm.
    const bool css = options.speed_by == spindle_speed::surface;
    if (program.fanuc) {
        block_output::print(out, text::GCODE_FANUC_STOP);
        if (css) block_output::print(out, text::GCODE_CONSTANT_RPM);
        if (options.end_home) write_end_return(program, end_z);
        block_output::print(out, text::GCODE_FANUC_END);
        block_output::print(out, text::GCODE_PERCENT);
    } else if (program.linuxcnc) {
        block_output::print(out, text::GCODE_LINUXCNC_STOP);
        if (css) block_output::print(out, text::GCODE_CONSTANT_RPM);
        if (options.end_home) write_end_return(program, end_z);
        block_output::print(out, text::GCODE_LINUXCNC_END);
    } else {
        block_output::print(out, text::GCODE_G1_STOP);
        block_output::print(out, text::GCODE_G1_END);
    }
}

}  // namespace

// The usual entry, with the standard limit on held text. The overload below lets a caller set the
// limit, and a small one forces the path that makes the moves twice.
void write_gcode(const groove_plan& plan, block_output::file& out) {
    write_gcode(plan, out, MOST_HELD_BYTES);
}

void write_gcode(const groove_plan& plan, block_output::file& out, std::size_t most_held_bytes) {
    program_writer program{plan,
                           out,
                           frame_of(plan),
                           plan.options.decimals,
                           plan.options.dialect == gcode_dialect::fanuc,
                           plan.options.dialect == gcode_dialect::linuxcnc};
    const program_frame& frame = program.frame;
    // Without a face the cutting starts over its first cut; it ends in
    // front of the face when that is known, else over the last cut.
    // The cutting is formatted once and held for the header that states
    // its time; a program too long to hold is made twice, its moves added
    // up first.
    const double start_z = cutting_start_z(frame);
    held_text cutting(most_held_bytes);
    const move_totals moves = write_moves(plan, cutting, start_z);
    const double end_z = frame.has_front ? frame.front_z : moves.end_z;
    if (program.fanuc) {
        block_output::print(out, text::GCODE_PERCENT);
        block_output::print(out, text::GCODE_PROGRAM_NUMBER, plan.options.program_number);
        program.comment(text::GCODE_PROGRAM_NAME);
    }
    write_comments(program, moves);
    write_end_comments(program, moves, end_z);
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
    if (cutting.whole()) {
        cutting.write_to(out);
    } else {
        held_text straight_out(out);
        write_moves(plan, straight_out, start_z);
    }
    if (frame.has_front) program.rapid_z(frame.front_z);
    write_end(program, end_z);
}

}  // namespace plan
