#include "groove-plan/lathe_program.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "conio/conio.hpp"
#include "geometry/insert_tool.hpp"
#include "geometry/part_arc.hpp"
#include "geometry/ridges.hpp"
#include "groove-plan/convex_moves.hpp"
#include "groove-plan/finish_grid.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/numbers.hpp"
#include "groove-plan/program_moves.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

// "decimal" or "decimals" after a count of them.
const char* decimals_word(int decimals) {
    return counted(static_cast<unsigned long long>(std::max(decimals, 0)), text::DECIMAL,
                   text::DECIMALS);
}

constexpr const double* POWERS_OF_TEN = GRID_SCALES;
// The most decimals a length is printed with, and those that state the
// form's tolerance (0.0001 in, 0.0025 mm) whole.
constexpr int MOST_DECIMALS = 9;
constexpr int TOLERANCE_DECIMALS = 4;
// Beyond this many units of the last decimal a double no longer holds
// every one of them.
constexpr double EXACT_UNITS = 4503599627370496.0;  // 2^52
// The chords' stated bound, before the printed points' rounding is
// budgeted in.
constexpr double CHORD_TOLERANCE_INCH = 0.0001;
constexpr double CHORD_TOLERANCE_MM = 0.002;
// A printed point strays up to half a unit in Z and a quarter in the
// radius (X is a diameter): sqrt(1/4 + 1/16) units.
constexpr double POINT_ROUNDING = 0.5590169943749475;
// The rounding takes at most nine tenths of the bound; the chords the rest.
constexpr double ROUNDING_SHARE = 0.9;
constexpr double QUARTER_TURN = 1.5707963267948966;
constexpr double HALF_TURN = 3.141592653589793;
constexpr double SECONDS_PER_MINUTE = 60.0;
constexpr double INCHES_PER_FOOT = 12.0;
constexpr double MM_PER_METRE = 1000.0;
// The fewest decimals of a feed, per revolution and per minute, in inches
// and in millimetres; and how near the written feed must come.
constexpr int LEAST_FEED_DECIMALS_PER_REV_INCH = 4;
constexpr int LEAST_FEED_DECIMALS_PER_REV_MM = 3;
constexpr int LEAST_FEED_DECIMALS_PER_MIN_INCH = 2;
constexpr int LEAST_FEED_DECIMALS_PER_MIN_MM = 1;
constexpr double FEED_SHARE_OFF = 0.005;
// More than a quarter of its diameter is more than a round nose takes in
// one finishing cut.
constexpr double FINISH_SHARE_OF_TOOL = 0.25;
// The decimals an arc that starts at a general point needs (as a part
// arc's).
constexpr int FEWEST_GENERAL_ARC_DECIMALS_INCH = 3;
constexpr int FEWEST_GENERAL_ARC_DECIMALS_MM = 2;
// The share more than planned the grid may make the plunges' ridges.
constexpr double PRINTED_RIDGE_SHARE = 0.1;
// A plunge deeper than this many tool widths in one feed packs its chips.
constexpr double DEEP_PLUNGE_WIDTHS = 3.0;

double unit_of(int decimals) { return 1.0 / POWERS_OF_TEN[decimals]; }

bool loses_resolution(double value, int decimals) {
    return std::fabs(value) * POWERS_OF_TEN[decimals] > EXACT_UNITS;
}

double sweep_of(const groove_plan& plan) {
    const geometry::arc_span& span = plan.stops.span;
    if (span.part) return (span.to_deg - span.from_deg) * geometry::RADIANS_PER_DEGREE;
    // An insert's corner rides each flank to where both corners touch.
    if (plan.shape.is_insert()) {
        const double flank = geometry::flank_end_deg(plan.shape) * geometry::RADIANS_PER_DEGREE;
        return plan.options.both_flanks ? 2 * flank : flank;
    }
    return plan.options.both_flanks ? HALF_TURN : QUARTER_TURN;
}

// The spindle speed at the largest diameter fed at (the slowest): the
// given rpm, or with a surface speed the speed it starts a cut at.
double slowest_rpm(const groove_plan& plan, double largest_fed_at) {
    const plan_options& options = plan.options;
    if (options.speed_by == spindle_speed::rpm) return options.speed;
    const geometry::placement& where = options.where;
    const double largest = where.side == geometry::groove_side::outside
                               ? largest_fed_at
                               : geometry::tip_diameter(where, plan.shape.groove_radius);
    const double per_unit =
        options.unit == length_unit::millimetre ? MM_PER_METRE : INCHES_PER_FOOT;
    const double rpm = options.speed * per_unit / (HALF_TURN * largest);
    return std::min(rpm, options.max_rpm);
}

}  // namespace

namespace {

// A waiting place rounded away from the part, so that rounding never
// takes away the clearance: up (toward +X or +Z) or down.
double on_grid_away(double value, int decimals, bool up) {
    // A value a hair off the grid (0.05 + 0.125 is 0.17500000000000002)
    // stays on it.
    constexpr double HAIR = 1e-6;  // units of the last decimal
    const double scale = POWERS_OF_TEN[decimals];
    const double rounded =
        (up ? std::ceil(value * scale - HAIR) : std::floor(value * scale + HAIR)) / scale;
    return rounded == 0.0 ? 0.0 : rounded;
}

}  // namespace

written_feed written_feed_of(const plan_options& options, double asked) {
    const bool metric = options.unit == length_unit::millimetre;
    int decimals =
        options.feed_by == feed_mode::per_minute
            ? (metric ? LEAST_FEED_DECIMALS_PER_MIN_MM : LEAST_FEED_DECIMALS_PER_MIN_INCH)
            : (metric ? LEAST_FEED_DECIMALS_PER_REV_MM : LEAST_FEED_DECIMALS_PER_REV_INCH);
    for (; decimals <= MOST_FEED_DECIMALS; ++decimals) {
        const double value = on_grid(asked, decimals);
        if (std::fabs(value - asked) <= FEED_SHARE_OFF * asked) return {decimals, value};
    }
    return {-1, asked};
}

program_frame frame_of(const groove_plan& plan) {
    const plan_options& options = plan.options;
    const double tool = plan.shape.half_width();
    const int decimals = options.decimals;
    program_frame frame{};
    // Clear of the raw stock, however far it stands above the surface.
    frame.clearance_x =
        on_grid_away(geometry::clearance_diameter(stock_placement(options), options.clearance),
                     decimals, options.where.side == geometry::groove_side::outside);
    frame.has_front = options.face_given;
    // The nose's nearest point a clearance in front of the face.
    frame.front_z = on_grid_away(
        geometry::stop_z(options.where, tool,
                         options.face_z + options.clearance + tool - options.where.centre_z),
        decimals, true);
    return frame;
}

geometry::placement stock_placement(const plan_options& options) {
    geometry::placement stock = options.where;
    stock.diameter = options.stock;
    return stock;
}

double raw_surface_depth(const groove_plan& plan) {
    const geometry::placement& where = plan.options.where;
    const double excess = std::fabs(plan.options.stock - where.diameter) / 2;
    return -where.centre_depth - excess;
}

double face_lateral(const plan_options& options) {
    return options.face_given ? options.face_z - options.where.centre_z
                              : std::numeric_limits<double>::infinity();
}

mode_blocks mode_blocks_of(const plan_options& options) {
    mode_blocks blocks{};
    const bool metric = options.unit == length_unit::millimetre;
    const bool per_minute = options.feed_by == feed_mode::per_minute;
    const int speed = static_cast<int>(options.speed);
    const int max_rpm = static_cast<int>(options.max_rpm);
    const bool css = options.speed_by == spindle_speed::surface;
    char offset[16] = "";
    if (options.work_offset != 0) {
        conio::format(offset, sizeof offset, text::GCODE_WORK_OFFSET_WORD, options.work_offset);
    }
    switch (options.dialect) {
        case gcode_dialect::fanuc: {
            // The feed mode is stated, never left to the control's power-up G99.
            conio::format(blocks.safety, sizeof blocks.safety, text::GCODE_FANUC_SAFETY,
                          per_minute ? text::GCODE_FANUC_PER_MIN : text::GCODE_FANUC_PER_REV,
                          offset);
            const char* turn =
                options.spindle_reverse ? text::GCODE_FANUC_CCW : text::GCODE_FANUC_CW;
            if (css) {
                conio::format(blocks.spindle, sizeof blocks.spindle, text::GCODE_FANUC_CSS, max_rpm,
                              speed, turn);
            } else {
                conio::format(blocks.spindle, sizeof blocks.spindle, text::GCODE_FANUC_RPM, speed,
                              turn);
            }
            const char* coolant = options.coolant == coolant_kind::flood  ? text::GCODE_FANUC_FLOOD
                                  : options.coolant == coolant_kind::mist ? text::GCODE_FANUC_MIST
                                                                          : "";
            conio::format(blocks.coolant, sizeof blocks.coolant, "%s", coolant);
            return blocks;
        }
        case gcode_dialect::linuxcnc: {
            conio::format(blocks.safety, sizeof blocks.safety, text::GCODE_LINUXCNC_MODES,
                          metric ? text::GCODE_MM : text::GCODE_INCH,
                          per_minute ? text::GCODE_PER_MIN_MODE : text::GCODE_PER_REV_MODE, offset);
            const char* turn = options.spindle_reverse ? text::GCODE_M4 : text::GCODE_M3;
            if (css) {
                conio::format(blocks.spindle, sizeof blocks.spindle, text::GCODE_LINUXCNC_CSS,
                              max_rpm, speed, turn);
            } else {
                conio::format(blocks.spindle, sizeof blocks.spindle, text::GCODE_LINUXCNC_RPM,
                              speed, turn);
            }
            break;
        }
        case gcode_dialect::g1:
            conio::format(blocks.safety, sizeof blocks.safety, "%s", text::GCODE_G1_MODES);
            conio::format(blocks.spindle, sizeof blocks.spindle,
                          conio::either<text::GCODE_G1_RPM_REVERSE, text::GCODE_G1_RPM>(
                              options.spindle_reverse),
                          speed);
            break;
    }
    const char* coolant = options.coolant == coolant_kind::flood  ? text::GCODE_FLOOD
                          : options.coolant == coolant_kind::mist ? text::GCODE_MIST
                                                                  : "";
    conio::format(blocks.coolant, sizeof blocks.coolant, "%s", coolant);
    return blocks;
}

chord_plan chord_plan_of(const groove_plan& plan) {
    const double path = plan.shape.path_radius();
    const double rounding = POINT_ROUNDING * unit_of(plan.options.decimals);
    const double nominal =
        plan.options.unit == length_unit::millimetre ? CHORD_TOLERANCE_MM : CHORD_TOLERANCE_INCH;
    const double bound = std::max(nominal, rounding / ROUNDING_SHARE);
    const double sagitta = bound - rounding;
    const double sweep = sweep_of(plan);
    // A chord of angle a strays path (1 - cos(a / 2)) from the arc.
    double chords = 1;
    if (path > sagitta) chords = std::ceil(sweep / (2 * std::acos(1 - sagitta / path)));
    if (!(chords <= geometry::MAX_STOPS)) return {geometry::MAX_STOPS + 1, bound};
    const auto count = static_cast<std::uint32_t>(std::max(chords, 1.0));
    return {count, path * (1 - std::cos(sweep / count / 2)) + rounding};
}

finish_load finish_load_of(const groove_plan& plan) {
    finish_load load{0.0, false};
    if (!plan.options.finish_arc || !(plan.shape.path_radius() > 0)) return load;
    const geometry::stop_plan& stops = plan.stops;
    if (stops.stop_count() > 1) load.depth = plan.cusps.worst().worst.height;
    if (!plan.options.both_flanks && !stops.centre_reached) {
        // The finish runs on to the centre line past the last stop.
        const geometry::stop last = geometry::stop_at(stops, stops.stop_count() - 1);
        load.depth = std::max(load.depth, geometry::ridge_along(plan.shape, &last, 1, 90.0));
    }
    load.too_deep = load.depth > FINISH_SHARE_OF_TOOL * plan.options.tool_diameter;
    return load;
}

double cutting_start_z(const program_frame& frame) {
    return frame.has_front ? frame.front_z : std::numeric_limits<double>::quiet_NaN();
}

namespace {

// The rapids to and from the tool-change position of --index (where the
// dialect calls the tool there): from it along Z, then down in X, to where
// the cutting starts at the clearance diameter (X first from the
// clearance diameter at the end when the program returns there).
double index_rapids(const groove_plan& plan, const program_frame& frame, const move_totals& moves) {
    const plan_options& options = plan.options;
    if (!options.index_given || options.dialect == gcode_dialect::g1 || std::isnan(moves.first_z)) {
        return 0.0;
    }
    const double x = on_grid(options.index_x, options.decimals);
    const double z = on_grid(options.index_z, options.decimals);
    const double down = std::fabs(x - frame.clearance_x) / 2;
    double length = down + std::fabs(z - moves.first_z);
    if (options.end_home) {
        const double end_z = frame.has_front ? frame.front_z : moves.end_z;
        length += down + std::fabs(z - end_z);
    }
    return length;
}

}  // namespace

cycle_time cycle_time_of(const groove_plan& plan) {
    return cycle_time_of(plan, total_moves(plan, cutting_start_z(frame_of(plan))));
}

cycle_time cycle_time_of(const groove_plan& plan, const move_totals& moves) {
    const plan_options& options = plan.options;
    const program_frame frame = frame_of(plan);
    double rapid = moves.rapid;
    if (frame.has_front) rapid += std::fabs(frame.front_z - moves.end_z);
    rapid += index_rapids(plan, frame, moves);
    cycle_time time{};
    time.slowest_rpm =
        slowest_rpm(plan, moves.feeds > 0 ? moves.largest_fed_at : frame.clearance_x);
    // The moves' weights are their minutes at a feed of one unit: here
    // the feeds the program writes.
    const double cutting = written_feed_of(options, options.feed).value;
    const double finishing = written_feed_of(options, options.finish_feed).value;
    time.air_seconds =
        (moves.cutting_air / cutting + moves.finish_air / finishing) * SECONDS_PER_MINUTE;
    time.cutting_seconds = ((moves.cutting_feed - moves.cutting_air) / cutting +
                            (moves.finish_feed - moves.finish_air) / finishing) *
                               SECONDS_PER_MINUTE +
                           moves.dwell_seconds;
    time.rapid_seconds = rapid / options.rapid * SECONDS_PER_MINUTE;
    time.seconds = time.cutting_seconds + time.air_seconds + time.rapid_seconds;
    return time;
}

void describe_time(double seconds, bool upper, char* line, std::size_t size) {
    constexpr double MOST_HOURS = 1e6;
    const double whole = std::ceil(seconds);
    const double hours = std::floor(whole / 3600);
    if (!(hours < MOST_HOURS)) {
        conio::format(line, size, "%s", upper ? text::TIME_TOO_LONG_UPPER : text::TIME_TOO_LONG);
        return;
    }
    const int rest = static_cast<int>(whole - hours * 3600);
    if (hours > 0) {
        conio::format(line, size, conio::either<text::TIME_HOURS_UPPER, text::TIME_HOURS>(upper),
                      hours, rest / 60, rest % 60);
    } else {
        conio::format(line, size,
                      conio::either<text::TIME_MINUTES_UPPER, text::TIME_MINUTES>(upper), rest / 60,
                      rest % 60);
    }
}

time_texts describe_times(const cycle_time& time, bool upper) {
    time_texts texts{};
    describe_time(time.seconds, upper, texts.whole, sizeof texts.whole);
    describe_time(time.cutting_seconds, upper, texts.cutting, sizeof texts.cutting);
    describe_time(time.air_seconds, upper, texts.air, sizeof texts.air);
    describe_time(time.rapid_seconds, upper, texts.rapid, sizeof texts.rapid);
    return texts;
}

refusal check_lengths(const groove_plan& plan) {
    const plan_options& options = plan.options;
    const geometry::placement& where = options.where;
    const int decimals = options.decimals;
    const bool bore = where.side == geometry::groove_side::bore;
    // Every length given must keep its last printed decimal.
    const struct {
        const char* name;
        double value;
    } lengths[] = {
        {"--radius", options.groove_radius},
        {"--tool", options.tool_diameter},
        {bore ? "--bore" : "--od", where.diameter},
        {"--centre-depth", where.centre_depth},
        {"--zc", where.centre_z},
        {"--face", options.face_given ? options.face_z : 0.0},
        {"--clearance", options.clearance},
        {"--step-x", options.step_by == stepping::step_x ? options.step : 0.0},
        {"--index", options.index_given ? options.index_x : 0.0},
        {"--index", options.index_given ? options.index_z : 0.0},
    };
    for (const auto& length : lengths) {
        if (loses_resolution(length.value, decimals)) {
            return refused(EXIT_USAGE, text::LOST_RESOLUTION, length.name, length.value, decimals,
                           decimals_word(decimals));
        }
    }
    return {};
}

namespace {

// The tool-change position must lie where the program may start: from
// there the tool goes along X and Z, one at a time, to the clearance
// diameter (in front of the face first when it is known), and back at the
// end. Above the clearance diameter it is clear of the part's outside; in
// front of the face, of all of it.
refusal check_index(const groove_plan& plan, const program_frame& frame) {
    const plan_options& options = plan.options;
    if (!options.index_given) return {};
    // As the program prints them.
    const double x = on_grid(options.index_x, options.decimals);
    const double z = on_grid(options.index_z, options.decimals);
    if (x < 0) return refused(EXIT_GEOMETRY, text::INDEX_NEGATIVE_X, x, z);
    const bool above = x >= frame.clearance_x;
    const bool in_front = frame.has_front && z >= frame.front_z;
    if (options.where.side == geometry::groove_side::bore) {
        if (in_front) return {};
        return refused(EXIT_GEOMETRY, text::INDEX_NOT_CLEAR_FRONT, x, z, frame.front_z);
    }
    if (above || in_front) return {};
    if (frame.has_front) {
        return refused(EXIT_GEOMETRY, text::INDEX_NOT_CLEAR_ABOVE_OR_FRONT, x, z, frame.clearance_x,
                       frame.front_z);
    }
    return refused(EXIT_GEOMETRY, text::INDEX_NOT_CLEAR_ABOVE, x, z, frame.clearance_x);
}

}  // namespace

refusal check_program(const groove_plan& plan) {
    const plan_options& options = plan.options;
    const geometry::placement& where = options.where;
    const int decimals = options.decimals;
    const bool bore = where.side == geometry::groove_side::bore;
    const refusal lengths = check_lengths(plan);
    if (lengths.status != EXIT_WRITTEN) return lengths;
    // And so must every coordinate the program prints.
    const program_frame frame = frame_of(plan);
    const double tool = plan.shape.half_width();
    const double extremes[] = {
        geometry::stop_z(where, tool, plan.shape.groove_radius),
        geometry::stop_z(where, tool, -plan.shape.groove_radius),
        frame.has_front ? frame.front_z : 0.0,
        frame.clearance_x,
        geometry::tip_diameter(where, plan.shape.groove_radius),
    };
    for (const double coordinate : extremes) {
        if (loses_resolution(coordinate, decimals)) {
            return refused(EXIT_USAGE, text::COORDINATE_LOST, coordinate, decimals,
                           decimals_word(decimals));
        }
    }
    if (written_feed_of(options, options.feed).decimals < 0) {
        return refused(EXIT_USAGE, text::FEED_TOO_FINE,
                       options.feed_by == feed_mode::per_minute ? "--feed-per-min" : "--feed",
                       options.feed, MOST_FEED_DECIMALS);
    }
    if (written_feed_of(options, options.finish_feed).decimals < 0) {
        return refused(EXIT_USAGE, text::FEED_TOO_FINE, "--finish-feed", options.finish_feed,
                       MOST_FEED_DECIMALS);
    }
    // In a bore the nose at the clearance diameter must stay a clearance
    // from the far wall: D - 2c > 2d - D + 2c, or d + 2c < D unrounded.
    if (bore &&
        !(frame.clearance_x > 2 * options.tool_diameter - where.diameter + 2 * options.clearance)) {
        return refused(EXIT_GEOMETRY, text::BORE_TOO_SMALL, where.diameter, options.tool_diameter,
                       options.clearance);
    }
    const refusal index = check_index(plan, frame);
    if (index.status != EXIT_WRITTEN) return index;
    // A face that cuts off a finish pass starts (or ends) its arc at a
    // general point, on the printed grid.
    const double face_x = face_lateral(options);
    const bool metric = options.unit == length_unit::millimetre;
    const int fewest = metric ? FEWEST_GENERAL_ARC_DECIMALS_MM : FEWEST_GENERAL_ARC_DECIMALS_INCH;
    if (options.dialect != gcode_dialect::g1 && options.finish_arc && !options.convex &&
        plan.shape.path_radius() > 0 && face_x < plan.shape.groove_radius && decimals < fewest) {
        return refused(EXIT_USAGE, text::FACE_ARC_DECIMALS, decimals, options.face_z, fewest,
                       metric ? "millimetres" : "inches");
    }
    if (options.dialect == gcode_dialect::g1 && options.convex && options.finish_arc &&
        plan.stops.stop_count() > 1 && convex_chord_count(plan) == 0) {
        const bool metric = options.unit == length_unit::millimetre;
        return refused(EXIT_USAGE, text::CONVEX_NO_CHORDS, decimals, decimals_word(decimals),
                       CONVEX_STRAY_DECIMALS, convex_chord_stray(plan), metric ? "mm" : "in");
    }
    if (options.dialect == gcode_dialect::g1 && !options.convex && options.finish_arc &&
        plan.shape.path_radius() > 0 && chord_plan_of(plan).chords > geometry::MAX_STOPS) {
        return refused(EXIT_USAGE, "%s", text::TOO_MANY_CHORDS);
    }
    if (!finish_on_grid(plan)) {
        // The fewest decimals whose grid holds the finish, if any does.
        groove_plan finer = plan;
        int needed = decimals + 1;
        for (; needed <= MOST_DECIMALS; ++needed) {
            finer.options.decimals = needed;
            if (finish_on_grid(finer)) break;
        }
        const bool metric = options.unit == length_unit::millimetre;
        const double tolerance = form_tolerance(plan);
        if (needed > MOST_DECIMALS) {
            return refused(EXIT_USAGE, text::FINISH_OFF_EVERY_GRID, decimals,
                           decimals_word(decimals), TOLERANCE_DECIMALS, tolerance,
                           metric ? "mm" : "in");
        }
        return refused(EXIT_USAGE, text::FINISH_OFF_GRID, decimals, decimals_word(decimals),
                       TOLERANCE_DECIMALS, tolerance, metric ? "mm" : "in", needed);
    }
    return {};
}

namespace {

// The most the plunges of a plan may leave as printed, where no finish
// takes them: a tenth more than they leave as planned, off the grid (than
// the roughing's room for the finish, if more), or the form's tolerance more where that
// is more; negative where there is no bound. (An insert's flat leaves its
// own strip beneath it, stated apart.)
double printed_ridge_bound(const groove_plan& plan) {
    const plan_options& options = plan.options;
    if (options.finish_arc || options.convex || plan.stops.span.part || plan.shape.is_insert()) {
        return -1;
    }
    double planned = planned_ridge(plan);
    if (options.strategy == cut_strategy::rough_finish) {
        planned = std::max(options.max_finish - options.allowance, planned);
    }
    return planned + std::max(PRINTED_RIDGE_SHARE * planned, form_tolerance(plan));
}

}  // namespace

refusal check_printed_ridges(const groove_plan& plan) {
    const double bound = printed_ridge_bound(plan);
    if (bound < 0) return {};
    const double printed = printed_ridge(plan);
    if (printed <= bound) return {};
    // The fewest decimals whose grid keeps them, if any does.
    groove_plan finer = plan;
    int needed = plan.options.decimals + 1;
    for (; needed <= MOST_DECIMALS; ++needed) {
        finer.options.decimals = needed;
        if (printed_ridge(finer) <= bound) break;
    }
    const int decimals = plan.options.decimals;
    const int shown = TOLERANCE_DECIMALS + 2;
    if (needed > MOST_DECIMALS) {
        return refused(EXIT_USAGE, text::GRID_RIDGES_OFF_EVERY, decimals, decimals_word(decimals),
                       shown, printed, plan.unit, shown, bound, plan.unit);
    }
    return refused(EXIT_USAGE, text::GRID_RIDGES_OFF, decimals, decimals_word(decimals), shown,
                   printed, plan.unit, shown, bound, plan.unit, needed);
}

}  // namespace plan

namespace plan {

namespace {

// How far the asked groove reaches along Z, as lateral places from its
// centre line: its flanks' (or its part arc's) span at the surface.
struct cut_reach {
    double low, high;
};

cut_reach reach_of(const groove_plan& plan) {
    const double radius = plan.shape.groove_radius;
    if (plan.options.convex) {
        // A convex form's cut reaches from nose to nose at its end stops.
        const double tool = plan.shape.tool_radius;
        const geometry::stop first = geometry::stop_at(plan.stops, 0);
        const geometry::stop last = geometry::stop_at(plan.stops, plan.stops.stop_count() - 1);
        return {std::min(first.x, last.x) - tool, std::max(first.x, last.x) + tool};
    }
    const geometry::arc_span& span = plan.stops.span;
    if (span.part) {
        return {radius * std::cos(span.to_deg * geometry::RADIANS_PER_DEGREE),
                radius * std::cos(span.from_deg * geometry::RADIANS_PER_DEGREE)};
    }
    // One flank: from the first edge to the centre line.
    return {plan.options.both_flanks ? -radius : 0.0, radius};
}

refusal check_face(const groove_plan& plan) {
    const plan_options& options = plan.options;
    // A ball's face is its free end, where its program faced the bar.
    if (!options.face_given || options.ball) return {};
    const cut_reach cut = reach_of(plan);
    const bool several = options.groove_count > 1;
    const bool one_flank = !options.both_flanks && !plan.stops.span.part && !options.convex;
    for (int groove = 0; groove < options.groove_count; ++groove) {
        const double centre = groove_centre_z(options, static_cast<std::uint32_t>(groove));
        const double face_x = options.face_z - centre;
        const double low = centre + cut.low;
        const double high = centre + cut.high;
        if (face_x <= cut.low) {
            if (several) {
                return refused(EXIT_GEOMETRY, text::GROOVES_BEFORE_FACE, options.face_z, groove + 1,
                               low, high);
            }
            return refused(
                EXIT_GEOMETRY,
                conio::either<text::FLANK_BEFORE_FACE, text::GROOVE_BEFORE_FACE>(one_flank),
                options.face_z, low, high);
        }
        if (face_x < cut.high && (several || options.convex)) {
            if (options.convex) {
                return refused(EXIT_GEOMETRY, text::FACE_THROUGH_CONVEX, options.face_z, low, high);
            }
            return refused(EXIT_GEOMETRY, text::FACE_THROUGH_GROOVES, options.face_z, groove + 1,
                           low, high);
        }
    }
    return {};
}

// How deep the plan goes below the raw stock's surface: to its deepest
// stop.
double depth_below_stock(const groove_plan& plan) {
    const geometry::stop deepest = geometry::deepest_stop(plan.stops);
    const double tip = geometry::tip_diameter(plan.options.where, deepest.doc);
    return std::fabs(plan.options.stock - tip) / 2;
}

}  // namespace

refusal check_part(const groove_plan& plan) {
    const refusal face = check_face(plan);
    if (face.status != EXIT_WRITTEN) return face;
    const plan_options& options = plan.options;
    const double depth = depth_below_stock(plan);
    if (options.reach > 0 && depth > options.reach * (1 + geometry::STEP_TOLERANCE)) {
        return refused(EXIT_GEOMETRY, text::BEYOND_REACH, options.reach_text.c_str(),
                       options.decimals, depth, plan.unit);
    }
    return {};
}

std::uint32_t stops_before_face(const groove_plan& plan) {
    const plan_options& options = plan.options;
    if (!options.placed || !options.face_given || options.convex ||
        options.strategy != cut_strategy::plunge) {
        return 0;
    }
    const double face_x = face_lateral(options);
    const double half = plan.shape.half_width();
    const std::uint32_t count = plan.stops.stop_count();
    std::uint32_t before = 0;
    while (before < count && geometry::stop_at(plan.stops, before).x - half >= face_x) ++before;
    return before;
}

deep_plunge deep_plunge_of(const groove_plan& plan) {
    const plan_options& options = plan.options;
    if (options.peck > 0) return {0.0, 0.0};
    const move_totals moves = total_moves(plan, cutting_start_z(frame_of(plan)));
    const double width = options.tool_diameter;
    if (!(moves.deepest_plunge > DEEP_PLUNGE_WIDTHS * width)) return {moves.deepest_plunge, 0.0};
    // A peck of about the tool's width breaks the chip in most stock.
    return {moves.deepest_plunge, width};
}

}  // namespace plan
