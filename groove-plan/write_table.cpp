// The table format: a header that records every input and the worst
// cusp, then aligned columns, one row per stop.
#include <cmath>
#include <cstdint>

#include "conio/compiled_format.hpp"

#include "geometry/convex.hpp"
#include "geometry/insert_tool.hpp"
#include "groove-plan/lathe_program.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/numbers.hpp"
#include "groove-plan/writers.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

constexpr int ANGLE_DECIMALS = 4;
constexpr double WIDEST_ANGLE = 180.0;
// A row of nine columns of the longest numbers fits.
constexpr std::size_t LINE_SIZE = 12 * NUMBER_SIZE;

struct column_widths {
    int row, angle, x, doc, cusp, z, dial_x, move_z, infeed;
};

column_widths widths_of(const groove_plan& plan) {
    const int decimals = plan.options.decimals;
    const geometry::placement& where = plan.options.where;
    const double radius = plan.shape.groove_radius;
    const double reach = where.diameter + 2 * (where.centre_depth + radius);
    char count[16];
    conio::format(count, sizeof count, "%u", plan.stops.stop_count());
    column_widths widths{};
    widths.row = column_width(0, 0, count);
    widths.angle = column_width(WIDEST_ANGLE, ANGLE_DECIMALS, text::HEAD_ANGLE);
    widths.x = column_width(radius, decimals, text::HEAD_X);
    widths.doc = column_width(radius, decimals, text::HEAD_DOC);
    widths.cusp = column_width(radius, decimals, text::HEAD_CUSP);
    const double z_bound = (where.centre_z < 0 ? -where.centre_z : where.centre_z) + radius +
                           (plan.options.groove_count - 1) * std::fabs(plan.options.pitch);
    widths.z = column_width(z_bound, decimals, text::HEAD_Z);
    widths.dial_x = column_width(reach, decimals, text::HEAD_DIAL_X);
    widths.move_z = column_width(2 * radius, decimals, text::HEAD_DZ);
    widths.infeed = column_width(2 * reach, decimals, text::HEAD_DX);
    if (widths.row < 3) widths.row = 3;
    return widths;
}

// The time the G-code of the same options takes, and what it is counted at.
void write_cycle_time(const groove_plan& plan, block_output::file& out) {
    const plan_options& options = plan.options;
    const cycle_time time = cycle_time_of(plan);
    char duration[64];
    describe_time(time.seconds, false, duration, sizeof duration);
    char speed[128];
    if (options.speed_by == spindle_speed::surface) {
        conio::format(speed, sizeof speed, text::CYCLE_AT_CSS, static_cast<int>(options.speed),
                      options.unit == length_unit::millimetre ? text::METRES_PER_MINUTE
                                                              : text::FEET_PER_MINUTE,
                      static_cast<int>(time.slowest_rpm), static_cast<int>(options.max_rpm));
    } else {
        conio::format(speed, sizeof speed, text::CYCLE_AT_RPM, static_cast<int>(options.speed));
    }
    block_output::print(
        out, text::TABLE_CYCLE_TIME, duration,
        options.face_given ? text::CYCLE_FROM_FRONT : text::CYCLE_FROM_CLEARANCE,
        written_feed_of(options, options.feed).value, plan.unit,
        options.feed_by == feed_mode::per_minute ? text::CYCLE_PER_MIN : text::CYCLE_PER_REV, speed,
        options.rapid, plan.unit);
}

// Where a convex form stands on the bar; it has no program, so no time.
void write_convex_placement(const groove_plan& plan, block_output::file& out) {
    const int decimals = plan.options.decimals;
    const char* unit = plan.unit;
    const geometry::placement& where = plan.options.where;
    if (plan.options.ball) {
        block_output::print(out, text::TABLE_PLACEMENT_BALL, decimals, where.diameter, unit,
                            decimals, where.centre_z, decimals, plan.options.neck, unit);
    } else {
        block_output::print(out, text::TABLE_PLACEMENT_CONVEX,
                            where.side == geometry::groove_side::bore ? text::BORE_DIAMETER
                                                                      : text::OUTSIDE_DIAMETER,
                            decimals, where.diameter, unit, decimals,
                            geometry::convex_surface_height(plan.shape, plan.stops.arc), unit,
                            decimals, where.centre_z);
    }
    const char* dial =
        where.dial == geometry::dial_kind::diameter ? text::DIAMETER_WORD : text::RADIUS_WORD;
    block_output::print(out, text::TABLE_Z_RULE_CONVEX,
                        z_reference_text(where.reference, text::TABLE_Z_OF), dial);
    block_output::print(out, text::TABLE_MOVES, dial);
}

void write_header(const groove_plan& plan, block_output::file& out) {
    const int decimals = plan.options.decimals;
    const char* unit = plan.unit;
    const bool convex = plan.options.convex;
    const bool insert = plan.shape.is_insert();
    if (convex) {
        block_output::print(out, conio::either<text::TABLE_TITLE_BALL, text::TABLE_TITLE_CONVEX>(
                                     plan.options.ball));
        block_output::print(out, text::TABLE_SHAPE_CONVEX, decimals, plan.shape.groove_radius, unit,
                            decimals, plan.options.tool_diameter, unit, decimals,
                            geometry::convex_path_radius(plan.shape), unit);
    } else if (insert) {
        block_output::print(out, text::TABLE_TITLE);
        block_output::print(out, text::TABLE_SHAPE_INSERT, decimals, plan.shape.groove_radius, unit,
                            decimals, plan.options.tool_diameter, unit, decimals,
                            plan.shape.tool_radius, unit, decimals, plan.shape.path_radius(), unit);
    } else {
        block_output::print(out, text::TABLE_TITLE);
        block_output::print(out, text::TABLE_SHAPE, decimals, plan.shape.groove_radius, unit,
                            decimals, plan.options.tool_diameter, unit, decimals,
                            plan.shape.path_radius(), unit);
    }
    char steps[LINE_SIZE];
    describe_steps(plan, steps, sizeof steps);
    block_output::print(out, text::TABLE_STEP_LINE, steps, plan.stops.stop_count(),
                        counted(plan.stops.stop_count(), text::ROW, text::ROWS));
    const plan_options& options = plan.options;
    if (options.groove_count > 1) {
        const auto last = static_cast<std::uint32_t>(options.groove_count - 1);
        block_output::print(out,
                            conio::either<text::TABLE_CONVEX_FORMS, text::TABLE_GROOVES>(convex),
                            options.groove_count, decimals, options.pitch, unit, decimals,
                            groove_centre_z(options, 0), decimals, groove_centre_z(options, last));
    }
    if (convex) {
        block_output::print(out, text::TABLE_CONVEX_CORNERS);
        const geometry::short_arc ends = geometry::convex_arc_too_short(plan.shape, plan.stops.arc);
        if (ends.too_short) {
            block_output::print(out, text::TABLE_CONVEX_TOO_SHORT, ANGLE_DECIMALS, ends.level_deg,
                                ANGLE_DECIMALS, ends.edge_deg);
        }
        if (plan.options.ball) {
            block_output::print(out, text::TABLE_BALL_PIP, decimals,
                                geometry::convex_pole_pip(plan.shape), unit);
        }
        block_output::print(out, text::TABLE_AXES_CONVEX, decimals,
                            geometry::convex_surface_height(plan.shape, plan.stops.arc), unit);
    } else if (insert) {
        block_output::print(out, text::TABLE_AXES_INSERT);
        block_output::print(out, text::TABLE_INSERT_CENTRE, decimals,
                            geometry::centre_line_ridge(plan.shape), unit);
    } else {
        block_output::print(out, text::TABLE_AXES);
    }
    if (!geometry::leaves_gaps(plan.stops)) {
        block_output::print(out, text::TABLE_NO_CUSP);
    } else {
        const geometry::worst_ridge& worst = plan.cusps.worst();
        const double height = worst.worst.height;
        if (worst.at_centre_line) {
            block_output::print(out, text::TABLE_WORST_AT_CENTRE_LINE, decimals, height, unit,
                                worst.gap + 1);
        } else {
            block_output::print(out, text::TABLE_WORST, decimals, height, unit, worst.gap + 1,
                                worst.gap + 2);
        }
        if (worst.first_apart_at_centre_line) {
            block_output::print(out, text::TABLE_NOSES_APART_AT_CENTRE_LINE, worst.first_apart + 1);
        } else if (!worst.every_noses_meet) {
            block_output::print(out, text::TABLE_NOSES_APART, worst.first_apart + 1,
                                worst.first_apart + 2);
        }
    }
    if (!plan.options.placed) return;
    if (convex) {
        write_convex_placement(plan, out);
        return;
    }
    const geometry::placement& where = plan.options.where;
    const bool bore = where.side == geometry::groove_side::bore;
    // A part arc's centre lies above the surface through its shallower end.
    const bool above = where.centre_depth < 0;
    block_output::print(
        out, conio::either<text::TABLE_PLACEMENT_ABOVE, text::TABLE_PLACEMENT>(above),
        bore ? text::BORE_DIAMETER : text::OUTSIDE_DIAMETER, decimals, where.diameter, unit,
        decimals, above ? -where.centre_depth : where.centre_depth, unit, decimals, where.centre_z);
    const char* dial =
        where.dial == geometry::dial_kind::diameter ? text::DIAMETER_WORD : text::RADIUS_WORD;
    block_output::print(
        out, text::TABLE_Z_RULE,
        z_reference_text(where.reference, insert ? text::TABLE_INSERT_Z_OF : text::TABLE_Z_OF),
        dial);
    block_output::print(out, text::TABLE_MOVES, dial);
    if (plan.no_program.status != EXIT_WRITTEN) {
        block_output::print(out, text::TABLE_NO_PROGRAM, plan.no_program.line);
        return;
    }
    write_cycle_time(plan, out);
    write_cutting_lines(plan, out);
    if (const std::uint32_t before = stops_before_face(plan); before > 0) {
        block_output::print(out, text::TABLE_STOPS_BEFORE_FACE, before, decimals,
                            plan.options.face_z);
    }
}

}  // namespace

void describe_steps(const groove_plan& plan, char* line, std::size_t size) {
    const plan_options& options = plan.options;
    const geometry::stop_plan& stops = plan.stops;
    char part_arc[2 * NUMBER_SIZE];
    const char* flanks = options.both_flanks ? text::BOTH_FLANKS : text::ONE_FLANK;
    if (stops.convex) {
        conio::format(part_arc, sizeof part_arc, text::CONVEX_SWEEP, ANGLE_DECIMALS,
                      stops.arc.from_deg, ANGLE_DECIMALS, stops.arc.to_deg, ANGLE_DECIMALS,
                      stops.span.from_deg, ANGLE_DECIMALS, stops.span.to_deg);
        flanks = part_arc;
    } else if (stops.span.part) {
        conio::format(part_arc, sizeof part_arc, text::PART_ARC_SWEEP, ANGLE_DECIMALS,
                      stops.span.from_deg, ANGLE_DECIMALS, stops.span.to_deg, options.decimals,
                      -options.where.centre_depth, plan.unit);
        flanks = part_arc;
    }
    const char* fitted = options.fit ? text::FITTED : "";
    const int decimals = options.decimals;
    // One stop: a step asked by its bound lays out none.
    const bool one_stop = stops.stop_count() <= 1;
    switch (options.step_by) {
        case stepping::step_x:
            conio::format(line, size, text::TABLE_STEP_X, decimals, stops.step, plan.unit,
                          options.step_text.c_str(), fitted, flanks);
            return;
        case stepping::step_deg:
            conio::format(line, size, text::TABLE_STEP_DEG, ANGLE_DECIMALS, stops.step,
                          options.step_text.c_str(), fitted, flanks);
            return;
        case stepping::cusp:
            if (one_stop) {
                conio::format(line, size, text::TABLE_STEP_ONE_STOP_CUSP, options.step_text.c_str(),
                              plan.unit, flanks);
            } else {
                conio::format(line, size, text::TABLE_STEP_CUSP, ANGLE_DECIMALS, stops.step,
                              options.step_text.c_str(), plan.unit, flanks);
            }
            return;
        case stepping::max_cut:
            if (one_stop) {
                conio::format(line, size, text::TABLE_STEP_ONE_STOP_MAX_CUT,
                              options.step_text.c_str(), plan.unit, flanks);
            } else {
                conio::format(line, size, text::TABLE_STEP_MAX_CUT, ANGLE_DECIMALS, stops.step,
                              options.step_text.c_str(), plan.unit, flanks);
            }
            return;
    }
}

void write_table(const groove_plan& plan, block_output::file& out) {
    write_header(plan, out);
    const column_widths widths = widths_of(plan);
    const bool placed = plan.options.placed;
    const int decimals = plan.options.decimals;
    // Several grooves: each row names its groove first.
    const bool grooves = plan.options.groove_count > 1;
    const int groove_width = static_cast<int>(sizeof text::HEAD_GROOVE) - 1;
    if (grooves) block_output::print(out, "\n%*s ", groove_width, text::HEAD_GROOVE);
    block_output::print(
        out, conio::either<"%*s  %*s  %*s  %*s  %*s", "\n%*s  %*s  %*s  %*s  %*s">(grooves),
        widths.row, text::HEAD_ROW, widths.angle, text::HEAD_ANGLE, widths.x, text::HEAD_X,
        widths.doc, text::HEAD_DOC, widths.cusp, text::HEAD_CUSP);
    if (placed) {
        block_output::print(out, "  %*s  %*s  %*s  %*s", widths.z, text::HEAD_Z, widths.dial_x,
                            text::HEAD_DIAL_X, widths.move_z, text::HEAD_DZ, widths.infeed,
                            text::HEAD_DX);
    }
    block_output::print(out, "\n");
    // The row's formats are parsed when the program is compiled, not again
    // for every row; its numbers are written by the quick writer of their
    // decimals.
    constexpr conio::compiled_format<"%*u "> groove_field;
    constexpr conio::compiled_format<"%*u  "> row_field;
    constexpr conio::compiled_format<"%*s"> blank_field;
    visit_rows(plan, [&](const plan_row& row) {
        // The row is put together in a line of its own, so that blank
        // columns at its end leave no trailing blanks.
        char line[LINE_SIZE];
        std::size_t used =
            grooves ? groove_field.format(line, sizeof line, groove_width, row.groove) : 0;
        used += row_field.format(line + used, sizeof line - used, widths.row, row.number);
        const auto column = [&](int width, int column_decimals, double value) {
            if (used < sizeof line) {
                used +=
                    fixed_column(line + used, sizeof line - used, width, column_decimals, value);
            }
        };
        const auto gap = [&]() {
            if (used + 2 < sizeof line) {
                line[used++] = ' ';
                line[used++] = ' ';
            }
        };
        column(widths.angle, ANGLE_DECIMALS, row.at.angle_deg);
        gap();
        column(widths.x, decimals, row.at.x);
        gap();
        column(widths.doc, decimals, row.at.doc);
        gap();
        if (row.has_cusp) {
            column(widths.cusp, decimals, row.cusp.height);
        } else if (used < sizeof line) {
            used += blank_field.format(line + used, sizeof line - used, widths.cusp, "");
        }
        if (placed) {
            gap();
            column(widths.z, decimals, row.position.z);
            gap();
            column(widths.dial_x, decimals, row.position.dial_x);
            gap();
            if (row.has_move) {
                column(widths.move_z, decimals, row.move_z);
                gap();
                column(widths.infeed, decimals, row.infeed);
            }
        }
        if (used >= sizeof line) used = sizeof line - 1;  // never for these widths
        while (used > 0 && line[used - 1] == ' ') --used;
        line[used++] = '\n';
        block_output::write(out, line, used);
    });
    // Asked for a strategy, the table lists the roughing plunges too.
    if (placed && plan.options.strategy_given &&
        plan.options.strategy == cut_strategy::rough_finish) {
        block_output::print(out, "\n");
        write_roughing_rows(plan, out);
    }
}

}  // namespace plan
