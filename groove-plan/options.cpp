#include "groove-plan/options.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "conio/conio.hpp"
#include "groove-plan/escaped_text.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/option_rows.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

using geometry::SIZE_LIMIT;
constexpr int MAX_DECIMALS = 9;
constexpr std::size_t LINE_SIZE = REFUSAL_SIZE;

// What a number must be; a half turn's is an angle from 0 to 180 degrees.
enum class number_rule : std::uint8_t { none, positive, non_negative, finite, half_turn };

// Every option, in the order --help lists them.
enum class option : std::uint8_t {
    radius,
    tool,
    insert,
    corner,
    units,
    step_x,
    step_deg,
    cusp,
    max_cut,
    fit,
    flanks,
    from_deg,
    to_deg,
    shape,
    ball,
    neck,
    groove_count,
    pitch,
    od,
    bore,
    centre_depth,
    zc,
    zref,
    dial,
    format,
    output,
    force,
    decimals,
    dialect,
    feed,
    feed_per_minute,
    rpm,
    css,
    max_rpm,
    spindle,
    tool_number,
    coolant,
    program_number,
    end,
    index,
    work_offset,
    optional_stop,
    face,
    stock,
    reach,
    clearance,
    rapid,
    finish,
    strategy,
    stepover,
    allowance,
    peck,
    peck_retract,
    dwell,
    approach,
    finish_feed,
    max_finish,
    count
};
constexpr std::size_t OPTION_COUNT = static_cast<std::size_t>(option::count);

constexpr int MOST_RPM = 99999;
constexpr int MOST_GROOVES = 1000;
constexpr int FEWEST_PART_ARC_DECIMALS_INCH = 3;
constexpr int FEWEST_PART_ARC_DECIMALS_MM = 2;
constexpr int MOST_TOOL = 99;
constexpr int MOST_PROGRAM = 9999;
// The decimals a Fanuc-type control reads (and a control without arcs is
// given no more).
constexpr int MOST_FANUC_DECIMALS_INCH = 4;
constexpr int MOST_FANUC_DECIMALS_MM = 3;

// A number (by its rule), a whole number (in its range), one of its words,
// a pair of numbers (--index X Z), a flag or a file name.
enum class value_kind : std::uint8_t { flag, number, whole, word, pair, file };

constexpr unsigned bit(output_format format) { return 1U << static_cast<unsigned>(format); }
constexpr unsigned ALL_FORMATS = bit(output_format::table) | bit(output_format::csv) |
                                 bit(output_format::gcode) | bit(output_format::svg) |
                                 bit(output_format::cutpath) | bit(output_format::dxf);
constexpr unsigned ALL_BUT_CUTPATH = ALL_FORMATS & ~bit(output_format::cutpath);
constexpr unsigned GCODE_ONLY = bit(output_format::gcode);
constexpr unsigned TABLES = bit(output_format::table) | bit(output_format::csv);
// The formats that draw or list a part arc (its program is not written yet).
constexpr unsigned PART_ARC_FORMATS = ALL_BUT_CUTPATH;
// The options that change the cycle time, shown by the table and the picture too.
constexpr unsigned TIMED = bit(output_format::table) | bit(output_format::svg) | GCODE_ONLY;
// How the program cuts: the table, the picture and the CSV show it too.
constexpr unsigned CUTTING = TIMED | bit(output_format::csv);

constexpr unsigned bit(gcode_dialect dialect) { return 1U << static_cast<unsigned>(dialect); }
constexpr unsigned ALL_DIALECTS =
    bit(gcode_dialect::fanuc) | bit(gcode_dialect::linuxcnc) | bit(gcode_dialect::g1);
constexpr unsigned FANUC_ONLY = bit(gcode_dialect::fanuc);
// A control without arcs calls no tool and keeps no work offsets or
// surface speed.
constexpr unsigned WITH_ARCS = ALL_DIALECTS & ~bit(gcode_dialect::g1);

// Options of which at most one may be given, each group with its refusal
// ("%s and %s": the first two given, in the order of the rows).
enum class choice : std::uint8_t { none, stepping, tool, placement, feed, speed, count };
constexpr auto choice_refusal(choice group) {
    return conio::either<text::TWO_STEPPINGS, text::GIVE_ONE>(group == choice::stepping);
}

// One option's value as read: given, or its row's default.
struct option_value {
    const std::string& text;  // as given (a pair's two, a blank between), or the default's
    bool given;
    double number;  // a number's, or a pair's first
    double second;  // a pair's second
    int whole;      // a whole number's
    unsigned word;  // a word's place among its row's words
};

// Sets the fields of the plan's options that one option gives.
using mapper = void (*)(plan_options&, const option_value&);

// A default by the units: the text as it would be typed.
struct unit_defaults {
    const char* inch;
    const char* mm;
};

// A number's largest by the units (nullptr: none), and its refusal
// ("%s %s: ... %s": the option's name, its value and the largest).
struct unit_limit {
    unit_defaults most{};
    const char* refusal = nullptr;
};

// An option that needs another given, and its refusal ("%s %s": its name
// and value).
struct requirement {
    const char* refusal = nullptr;
    option other = option::count;  // count: none
};

// One option: how CLI11 registers it, how its value is read and what it
// sets, which formats and dialects honour it, and what it needs or
// excludes. The rules that join options otherwise are the map_ functions'.
struct option_spec {
    const char* names = nullptr;      // as CLI11 takes them: "-R,--radius"
    const char* type_name = nullptr;  // the value's name in the help (nullptr for a flag)
    const char* words = nullptr;  // a word's choices, comma separated, the first CLI11's default
    const char* help = nullptr;
    option id = option::count;
    value_kind kind = value_kind::flag;
    number_rule rule = number_rule::none;
    bool needs_placement = false;  // --od or --bore
    int lowest = 0;                // a whole number's range
    int highest = 0;
    unsigned formats = ALL_FORMATS;    // the formats that honour it given
    unsigned dialects = ALL_DIALECTS;  // the G-code dialects that honour it given
    choice one_of = choice::none;
    unit_defaults defaults{};        // mapped when the option is not given (nullptr: none)
    unit_limit most{};               // a number's largest
    requirement needs{};             // another option it needs given
    const char* harmless = nullptr;  // a value every format takes (nullptr: none)
    mapper set = nullptr;
};

// The stepping options each set the step and how it is taken.
template <stepping step_by>
void set_step(plan_options& o, const option_value& v) {
    o.step_by = step_by;
    o.step = v.number;
    o.step_text = v.text;
    o.step_given = v.given;
}

// A word's place names the enumerator of the same place.
template <typename Choice>
constexpr Choice chosen(const option_value& v) {
    return static_cast<Choice>(v.word);
}

constexpr auto positive = number_rule::positive;
constexpr auto non_negative = number_rule::non_negative;
constexpr auto finite = number_rule::finite;
constexpr auto number = value_kind::number;
constexpr auto whole = value_kind::whole;
constexpr auto word = value_kind::word;
constexpr auto flag = value_kind::flag;
// Short names for the table's mappers, one a line.
using o_t = plan_options;
using v_t = option_value;

// clang-format off
constexpr option_spec OPTIONS[] = {
    {.names = "-R,--radius", .type_name = "R", .help = text::HELP_RADIUS, .id = option::radius, .kind = number, .rule = positive,
     .defaults = {"1", "25"},
     .set = [](o_t& o, const v_t& v) { o.groove_radius = v.number; o.radius_text = v.text; }},
    {.names = "-d,--tool", .type_name = "D", .help = text::HELP_TOOL, .id = option::tool, .kind = number, .rule = positive,
     .one_of = choice::tool, .defaults = {"0.25", "6"},
     .set = [](o_t& o, const v_t& v) { o.tool_diameter = v.number; o.tool_text = v.text; }},
    {.names = "--insert", .type_name = "W", .help = text::HELP_INSERT, .id = option::insert, .kind = number, .rule = positive,
     .formats = ALL_BUT_CUTPATH, .one_of = choice::tool,
     .set = [](o_t& o, const v_t& v) { o.tool_diameter = v.number; o.tool_text = v.text; }},
    {.names = "--corner", .type_name = "C", .help = text::HELP_CORNER, .id = option::corner, .kind = number, .rule = positive,
     .formats = ALL_BUT_CUTPATH, .defaults = {"0.008", "0.2"}, .needs = {text::CORNER_NEEDS_INSERT, option::insert},
     .set = [](o_t& o, const v_t& v) { o.corner_radius = v.number; o.corner_text = v.text; }},
    {.names = "-u,--units", .type_name = "UNITS", .words = "in,mm", .help = text::HELP_UNITS, .id = option::units, .kind = word,
     .formats = ALL_BUT_CUTPATH, .harmless = "in",
     .set = [](o_t& o, const v_t& v) { o.unit = chosen<length_unit>(v); }},
    {.names = "--step-x", .type_name = "DX", .help = text::HELP_STEP_X, .id = option::step_x, .kind = number, .rule = positive,
     .one_of = choice::stepping,
     .set = set_step<stepping::step_x>},
    // Without a step given, 5 degree steps.
    {.names = "--step-deg", .type_name = "A", .help = text::HELP_STEP_DEG, .id = option::step_deg, .kind = number, .rule = positive,
     .one_of = choice::stepping, .defaults = {"5", "5"},
     .set = set_step<stepping::step_deg>},
    {.names = "--cusp", .type_name = "H", .help = text::HELP_CUSP, .id = option::cusp, .kind = number, .rule = positive,
     .formats = ALL_BUT_CUTPATH, .one_of = choice::stepping,
     .set = set_step<stepping::cusp>},
    {.names = "--max-cut", .type_name = "S", .help = text::HELP_MAX_CUT, .id = option::max_cut, .kind = number, .rule = positive,
     .formats = ALL_BUT_CUTPATH, .one_of = choice::stepping,
     .set = set_step<stepping::max_cut>},
    {.names = "--fit", .help = text::HELP_FIT, .id = option::fit, .kind = flag, .formats = ALL_BUT_CUTPATH,
     .set = [](o_t& o, const v_t&) { o.fit = true; }},
    {.names = "--flanks", .type_name = "FLANKS", .words = "one,both", .help = text::HELP_FLANKS, .id = option::flanks, .kind = word,
     .formats = ALL_BUT_CUTPATH, .harmless = "one",
     .set = [](o_t& o, const v_t& v) { o.both_flanks = v.word == 1; }},
    {.names = "--from-deg", .type_name = "A", .help = text::HELP_FROM_DEG, .id = option::from_deg, .kind = number,
     .rule = number_rule::half_turn, .formats = PART_ARC_FORMATS, .needs = {text::SPAN_NEEDS_BOTH, option::to_deg},
     .set = [](o_t& o, const v_t& v) { o.span.part = true; o.span.from_deg = v.number; }},
    {.names = "--to-deg", .type_name = "B", .help = text::HELP_TO_DEG, .id = option::to_deg, .kind = number,
     .rule = number_rule::half_turn, .formats = PART_ARC_FORMATS, .needs = {text::SPAN_NEEDS_BOTH, option::from_deg},
     .set = [](o_t& o, const v_t& v) { o.span.part = true; o.span.to_deg = v.number; }},
    {.names = "--shape", .type_name = "SHAPE", .words = "groove,convex", .help = text::HELP_SHAPE, .id = option::shape, .kind = word,
     .formats = ALL_BUT_CUTPATH, .harmless = "groove",
     .set = [](o_t& o, const v_t& v) { o.convex = v.word == 1; }},
    // A ball is a convex form of its own bar: the bar is the ball's
    // diameter, its axis through the ball's centre.
    {.names = "--ball", .type_name = "D", .help = text::HELP_BALL, .id = option::ball, .kind = number, .rule = positive,
     .formats = ALL_BUT_CUTPATH,
     .set = [](o_t& o, const v_t& v) {
         o.ball = true; o.convex = true; o.ball_text = v.text;
         o.groove_radius = v.number / 2; o.radius_text = v.text;
         o.placed = true; o.where.side = geometry::groove_side::outside; o.where.diameter = v.number; o.where.centre_depth = 0; }},
    {.names = "--neck", .type_name = "N", .help = text::HELP_NECK, .id = option::neck, .kind = number, .rule = positive,
     .formats = ALL_BUT_CUTPATH, .needs = {text::NECK_NEEDS_BALL, option::ball},
     .set = [](o_t& o, const v_t& v) { o.neck = v.number; }},
    {.names = "--count", .type_name = "N", .help = text::HELP_COUNT, .id = option::groove_count, .kind = whole, .lowest = 1,
     .highest = MOST_GROOVES, .formats = ALL_BUT_CUTPATH,
     .set = [](o_t& o, const v_t& v) { o.groove_count = v.whole; }},
    {.names = "--pitch", .type_name = "P", .help = text::HELP_PITCH, .id = option::pitch, .kind = number, .rule = finite,
     .formats = ALL_BUT_CUTPATH, .needs = {text::PITCH_NEEDS_COUNT, option::groove_count},
     .set = [](o_t& o, const v_t& v) { o.pitch = v.number; o.pitch_text = v.text; }},
    {.names = "--od", .type_name = "D", .help = text::HELP_OD, .id = option::od, .kind = number, .rule = positive,
     .formats = ALL_BUT_CUTPATH, .one_of = choice::placement,
     .set = [](o_t& o, const v_t& v) { o.placed = true; o.where.diameter = v.number; }},
    {.names = "--bore", .type_name = "D", .help = text::HELP_BORE, .id = option::bore, .kind = number, .rule = positive,
     .formats = ALL_BUT_CUTPATH, .one_of = choice::placement,
     .set = [](o_t& o, const v_t& v) { o.placed = true; o.where.side = geometry::groove_side::bore; o.where.diameter = v.number; }},
    {.names = "--centre-depth", .type_name = "C", .help = text::HELP_CENTRE_DEPTH, .id = option::centre_depth, .kind = number,
     .rule = non_negative, .needs_placement = true, .formats = ALL_BUT_CUTPATH,
     .set = [](o_t& o, const v_t& v) { o.where.centre_depth = v.number; }},
    {.names = "--zc", .type_name = "Z", .help = text::HELP_ZC, .id = option::zc, .kind = number, .rule = finite, .needs_placement = true,
     .formats = ALL_BUT_CUTPATH,
     .set = [](o_t& o, const v_t& v) { o.where.centre_z = v.number; }},
    {.names = "--zref", .type_name = "POINT", .words = "centre,left,right", .help = text::HELP_ZREF, .id = option::zref, .kind = word,
     .needs_placement = true, .formats = ALL_BUT_CUTPATH,
     .set = [](o_t& o, const v_t& v) { o.where.reference = chosen<geometry::z_reference>(v); }},
    {.names = "--dial", .type_name = "DIAL", .words = "diameter,radius", .help = text::HELP_DIAL, .id = option::dial, .kind = word,
     .needs_placement = true, .formats = TABLES,
     .set = [](o_t& o, const v_t& v) { o.where.dial = chosen<geometry::dial_kind>(v); }},
    {.names = "-f,--format", .type_name = "FORMAT", .words = "table,csv,gcode,svg,cutpath,dxf", .help = text::HELP_FORMAT,
     .id = option::format, .kind = word,
     .set = [](o_t& o, const v_t& v) { o.format = chosen<output_format>(v); }},
    {.names = "-o,--output", .type_name = "FILE", .help = text::HELP_OUTPUT, .id = option::output, .kind = value_kind::file,
     .set = [](o_t& o, const v_t& v) { o.output = v.text.c_str(); }},
    {.names = "--force", .help = text::HELP_FORCE, .id = option::force, .kind = flag,
     .set = [](o_t& o, const v_t&) { o.force = true; }},
    {.names = "--decimals", .type_name = "N", .help = text::HELP_DECIMALS, .id = option::decimals, .kind = whole, .lowest = 0,
     .highest = MAX_DECIMALS, .formats = ALL_BUT_CUTPATH, .defaults = {"4", "3"},
     .set = [](o_t& o, const v_t& v) { o.decimals = v.whole; }},
    {.names = "--dialect", .type_name = "DIALECT", .words = "fanuc,linuxcnc,g1", .help = text::HELP_DIALECT, .id = option::dialect,
     .kind = word, .formats = GCODE_ONLY,
     .set = [](o_t& o, const v_t& v) { o.dialect = chosen<gcode_dialect>(v); }},
    {.names = "--feed", .type_name = "F", .help = text::HELP_FEED, .id = option::feed, .kind = number, .rule = positive,
     .needs_placement = true, .formats = TIMED, .one_of = choice::feed,
     // The largest per-revolution feed taken: above it a feed is surely
     // meant per minute (the feed per minute of earlier versions).
     .defaults = {"0.002", "0.05"}, .most = {{"0.02", "0.5"}, text::FEED_TOO_HIGH},
     .set = [](o_t& o, const v_t& v) { o.feed = v.number; }},
    {.names = "--feed-per-min", .type_name = "F", .help = text::HELP_FEED_PER_MIN, .id = option::feed_per_minute, .kind = number,
     .rule = positive, .needs_placement = true, .formats = TIMED, .one_of = choice::feed,
     .set = [](o_t& o, const v_t& v) { o.feed = v.number; o.feed_by = feed_mode::per_minute; }},
    {.names = "--rpm", .type_name = "N", .help = text::HELP_RPM, .id = option::rpm, .kind = whole, .needs_placement = true, .lowest = 1,
     .highest = MOST_RPM, .formats = TIMED, .one_of = choice::speed, .defaults = {"300", "300"},
     .set = [](o_t& o, const v_t& v) { o.speed = v.whole; o.speed_given = v.given; }},
    {.names = "--css", .type_name = "V", .help = text::HELP_CSS, .id = option::css, .kind = whole, .needs_placement = true, .lowest = 1,
     .highest = MOST_RPM, .formats = TIMED, .dialects = WITH_ARCS, .one_of = choice::speed,
     .needs = {text::CSS_NEEDS_MAX, option::max_rpm},
     .set = [](o_t& o, const v_t& v) { o.speed = v.whole; o.speed_by = spindle_speed::surface; o.speed_given = true; }},
    {.names = "--max-rpm", .type_name = "N", .help = text::HELP_MAX_RPM, .id = option::max_rpm, .kind = whole, .needs_placement = true,
     .lowest = 1, .highest = MOST_RPM, .formats = TIMED, .dialects = WITH_ARCS, .needs = {text::MAX_RPM_NEEDS_CSS, option::css},
     .set = [](o_t& o, const v_t& v) { o.max_rpm = v.whole; }},
    {.names = "--spindle", .type_name = "DIRECTION", .words = "cw,ccw", .help = text::HELP_SPINDLE, .id = option::spindle, .kind = word,
     .formats = GCODE_ONLY,
     .set = [](o_t& o, const v_t& v) { o.spindle_reverse = v.word == 1; }},
    {.names = "--tool-number", .type_name = "N", .help = text::HELP_TOOL_NUMBER, .id = option::tool_number, .kind = whole, .lowest = 1,
     .highest = MOST_TOOL, .formats = GCODE_ONLY,
     .set = [](o_t& o, const v_t& v) { o.tool_number = v.whole; }},
    {.names = "--coolant", .type_name = "COOLANT", .words = "off,flood,mist", .help = text::HELP_COOLANT, .id = option::coolant,
     .kind = word, .formats = GCODE_ONLY,
     .set = [](o_t& o, const v_t& v) { o.coolant = chosen<coolant_kind>(v); }},
    {.names = "--program-number", .type_name = "N", .help = text::HELP_PROGRAM_NUMBER, .id = option::program_number, .kind = whole,
     .lowest = 1, .highest = MOST_PROGRAM, .formats = GCODE_ONLY, .dialects = FANUC_ONLY,
     .set = [](o_t& o, const v_t& v) { o.program_number = v.whole; }},
    {.names = "--end", .type_name = "END", .words = "home,stay", .help = text::HELP_END, .id = option::end, .kind = word,
     .formats = GCODE_ONLY,
     .set = [](o_t& o, const v_t& v) { o.end_home = v.word == 0; }},
    {.names = "--index", .type_name = "X Z", .help = text::HELP_INDEX, .id = option::index, .kind = value_kind::pair, .rule = finite,
     .formats = GCODE_ONLY, .dialects = WITH_ARCS,
     .set = [](o_t& o, const v_t& v) { o.index_given = true; o.index_x = v.number; o.index_z = v.second; }},
    // G54 to G59: the number after the G.
    {.names = "--work-offset", .type_name = "OFFSET", .words = "G54,G55,G56,G57,G58,G59", .help = text::HELP_WORK_OFFSET,
     .id = option::work_offset, .kind = word, .formats = GCODE_ONLY, .dialects = WITH_ARCS,
     .set = [](o_t& o, const v_t& v) { o.work_offset = 54 + static_cast<int>(v.word); }},
    {.names = "--optional-stop", .help = text::HELP_OPTIONAL_STOP, .id = option::optional_stop, .kind = flag, .formats = GCODE_ONLY,
     .set = [](o_t& o, const v_t&) { o.optional_stop = true; }},
    {.names = "--face", .type_name = "Z", .help = text::HELP_FACE, .id = option::face, .kind = number, .rule = finite,
     .needs_placement = true, .formats = TIMED,
     .set = [](o_t& o, const v_t& v) { o.face_given = true; o.face_z = v.number; }},
    {.names = "--stock", .type_name = "D", .help = text::HELP_STOCK, .id = option::stock, .kind = number, .rule = positive,
     .needs_placement = true, .formats = TIMED,
     .set = [](o_t& o, const v_t& v) { o.stock = v.number; }},
    {.names = "--reach", .type_name = "L", .help = text::HELP_REACH, .id = option::reach, .kind = number, .rule = positive,
     .needs_placement = true, .formats = TIMED,
     .set = [](o_t& o, const v_t& v) { o.reach = v.number; o.reach_text = v.text; }},
    {.names = "--clearance", .type_name = "C", .help = text::HELP_CLEARANCE, .id = option::clearance, .kind = number, .rule = positive,
     .needs_placement = true, .formats = TIMED, .defaults = {"0.05", "1"},
     .set = [](o_t& o, const v_t& v) { o.clearance = v.number; }},
    {.names = "--rapid", .type_name = "R", .help = text::HELP_RAPID, .id = option::rapid, .kind = number, .rule = positive,
     .needs_placement = true, .formats = TIMED, .defaults = {"100", "2500"},
     .set = [](o_t& o, const v_t& v) { o.rapid = v.number; }},
    {.names = "--finish", .type_name = "FINISH", .words = "arc,none", .help = text::HELP_FINISH, .id = option::finish, .kind = word,
     .needs_placement = true, .formats = TIMED,
     .set = [](o_t& o, const v_t& v) { o.finish_arc = v.word == 0; }},
    // One default for every format, so that the table and the picture
    // state the time of the program the same options write.
    {.names = "--strategy", .type_name = "STRATEGY", .words = "plunge,rough-finish", .help = text::HELP_STRATEGY, .id = option::strategy,
     .kind = word, .formats = CUTTING, .defaults = {"rough-finish", "rough-finish"},
     .set = [](o_t& o, const v_t& v) { o.strategy = chosen<cut_strategy>(v); o.strategy_given = v.given; }},
    {.names = "--stepover", .type_name = "S", .help = text::HELP_STEPOVER, .id = option::stepover, .kind = number, .rule = positive,
     .needs_placement = true, .formats = CUTTING,
     .set = [](o_t& o, const v_t& v) { o.stepover = v.number; o.stepover_given = true; }},
    {.names = "--allowance", .type_name = "A", .help = text::HELP_ALLOWANCE, .id = option::allowance, .kind = number, .rule = non_negative,
     .needs_placement = true, .formats = CUTTING, .defaults = {"0.01", "0.25"},
     .set = [](o_t& o, const v_t& v) { o.allowance = v.number; }},
    {.names = "--peck", .type_name = "P", .help = text::HELP_PECK, .id = option::peck, .kind = number, .rule = positive,
     .needs_placement = true, .formats = CUTTING,
     .set = [](o_t& o, const v_t& v) { o.peck = v.number; }},
    {.names = "--peck-retract", .type_name = "Q", .help = text::HELP_PECK_RETRACT, .id = option::peck_retract, .kind = number,
     .rule = positive, .needs_placement = true, .formats = CUTTING, .needs = {text::RETRACT_NEEDS_PECK, option::peck},
     .set = [](o_t& o, const v_t& v) { o.peck_retract = v.number; }},
    {.names = "--dwell", .type_name = "T", .help = text::HELP_DWELL, .id = option::dwell, .kind = number, .rule = non_negative,
     .needs_placement = true, .formats = CUTTING,
     .set = [](o_t& o, const v_t& v) { o.dwell = v.number; }},
    {.names = "--approach", .type_name = "G", .help = text::HELP_APPROACH, .id = option::approach, .kind = number, .rule = non_negative,
     .needs_placement = true, .formats = CUTTING, .defaults = {"0.005", "0.1"},
     .set = [](o_t& o, const v_t& v) { o.approach = v.number; }},
    {.names = "--finish-feed", .type_name = "F", .help = text::HELP_FINISH_FEED, .id = option::finish_feed, .kind = number,
     .rule = positive, .needs_placement = true, .formats = CUTTING,
     .set = [](o_t& o, const v_t& v) { o.finish_feed = v.number; }},
    {.names = "--max-finish", .type_name = "M", .help = text::HELP_MAX_FINISH, .id = option::max_finish, .kind = number, .rule = positive,
     .needs_placement = true, .formats = CUTTING, .defaults = {"0.03", "0.75"},
     .set = [](o_t& o, const v_t& v) { o.max_finish = v.number; }},
};
// clang-format on
static_assert(std::size(OPTIONS) == OPTION_COUNT, "one row per option");

constexpr bool rows_in_order() {
    for (std::size_t index = 0; index < OPTION_COUNT; ++index) {
        if (static_cast<std::size_t>(OPTIONS[index].id) != index) return false;
    }
    return true;
}
static_assert(rows_in_order(), "the rows in the order of the options");

// The refusals the rows hold, as they are formatted: a largest's with the
// option's name, its value and the largest, a requirement's with the
// name and the value.
using limit_refusal = conio::format_text<const char*, const char*, const char*>;
using requirement_refusal = conio::format_text<const char*, const char*>;

// Every refusal of the rows checked against its values, as a format given
// where it is used would be: one that does not fit them does not compile.
consteval bool refusals_fit_their_values() {
    for (const option_spec& row : OPTIONS) {
        if (row.most.refusal != nullptr) static_cast<void>(limit_refusal(row.most.refusal));
        if (row.needs.refusal != nullptr) static_cast<void>(requirement_refusal(row.needs.refusal));
    }
    return true;
}
// GCC cannot fold an object's address against null where -fsanitize=null
// keeps null checks, as in the sanitizer build: the other builds check them.
#ifndef __SANITIZE_ADDRESS__
static_assert(refusals_fit_their_values());
#endif

constexpr const option_spec& spec(option id) { return OPTIONS[static_cast<std::size_t>(id)]; }

// The long name, as messages and CLI11's count give it: "--radius".
constexpr const char* name(option id) {
    const char* names = spec(id).names;
    const char* at = names;
    for (const char* scan = names; *scan != '\0'; ++scan) {
        if (*scan == ',') at = scan + 1;
    }
    return at;
}

static_assert(OPTION_COUNT == OPTION_ROWS, "the parser's rows are the options");

// The command line as parsed: what was given, and as what text.
struct command_line {
    const raw_options& raw;
    bool given(option id) const { return raw.given[static_cast<std::size_t>(id)]; }
    const std::string& text(option id) const { return raw.texts[static_cast<std::size_t>(id)]; }
    bool flag(option id) const { return raw.flags[static_cast<std::size_t>(id)]; }
    bool is(option id, const char* word) const { return text(id) == word; }
    // The option as it was given, for a refusal: its name, and its value
    // when it takes one (a flag has none).
    std::string words(option id, const char* name) const {
        return text(id).empty() ? std::string(name) : std::string(name) + " " + text(id);
    }
    const std::vector<std::string>& pair(option id) const {
        return raw.pairs[static_cast<std::size_t>(id)];
    }
};

// Reads one number of an option by its rule; false (and the refusal
// written) when the text does not hold one.
bool read_number_text(const char* name, number_rule rule, const char* start, double& value,
                      int& status) {
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(start, &end);
    if (end == start || *end != '\0') {
        status = refuse_with(EXIT_USAGE, text::NOT_A_NUMBER, name, start);
        return false;
    }
    // strtod reads hexadecimal too ("0x1.8p1" is 3); a length is only ever
    // read from decimal digits. The whole text is the number, so an x in
    // it is the hexadecimal prefix.
    if (std::strpbrk(start, "xX") != nullptr) {
        status = refuse_with(EXIT_USAGE, text::NOT_DECIMAL, name, start);
        return false;
    }
    const auto refuse_number = [&](conio::format_text<const char*, const char*> refusal) {
        status = refuse_with(EXIT_USAGE, refusal, name, start);
        return false;
    };
    if (rule == number_rule::positive && !(parsed > 0 && std::isfinite(parsed))) {
        return refuse_number(text::NOT_POSITIVE);
    }
    if (rule == number_rule::non_negative && !(parsed >= 0 && std::isfinite(parsed))) {
        return refuse_number(text::NEGATIVE);
    }
    if (!std::isfinite(parsed)) return refuse_number(text::NOT_FINITE);
    if (std::fabs(parsed) >= SIZE_LIMIT) return refuse_number(text::TOO_LARGE);
    if (rule == number_rule::half_turn && (parsed < 0.0 || parsed > 180.0)) {
        return refuse_number(text::SPAN_OUTSIDE);
    }
    value = parsed;
    return true;
}

// Reads a whole number from lowest to highest; false (and the refusal
// written) otherwise.
bool read_whole_text(const char* name, const char* start, long lowest, long highest, int& value,
                     int& status) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(start, &end, 10);
    if (end == start || *end != '\0' || errno != 0 || parsed < lowest || parsed > highest) {
        status = refuse_with(EXIT_USAGE, text::NOT_WHOLE, name, start, lowest, highest);
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// A length as the refusals give it: "0.02 in".
std::string with_unit(const char* length, bool metric) {
    return std::string(length) + " " + (metric ? text::UNIT_MM : text::UNIT_INCH);
}

// A word's place among its row's comma-separated words; NOT_A_WORD when it
// is none of them.
constexpr unsigned NOT_A_WORD = ~0U;
unsigned word_place(const char* words, const std::string& word) {
    unsigned place = 0;
    const char* start = words;
    for (const char* at = words;; ++at) {
        if (*at != ',' && *at != '\0') continue;
        if (word.compare(0, std::string::npos, start, static_cast<std::size_t>(at - start)) == 0) {
            return place;
        }
        if (*at == '\0') return NOT_A_WORD;
        ++place;
        start = at + 1;
    }
}

// Reads one option's value by its row and maps it; false (and the
// refusal written) when it does not hold one.
bool read_row(const command_line& line, const option_spec& row, const std::string& given_text,
              bool given, plan_options& options, int& status) {
    option_value value{given_text, given, 0, 0, 0, 0};
    const char* long_name = name(row.id);
    switch (row.kind) {
        case value_kind::flag:
        case value_kind::file: break;
        case value_kind::number:
            if (!read_number_text(long_name, row.rule, given_text.c_str(), value.number, status)) {
                return false;
            }
            if (row.most.most.inch != nullptr) {
                const bool metric = line.is(option::units, "mm");
                const char* most = metric ? row.most.most.mm : row.most.most.inch;
                if (value.number > std::strtod(most, nullptr)) {
                    // Checked with the rows, above.
                    const limit_refusal refusal = conio::runtime_format(row.most.refusal);
                    status = refuse_with(EXIT_USAGE, refusal, long_name, given_text.c_str(),
                                         with_unit(most, metric).c_str());
                    return false;
                }
            }
            break;
        case value_kind::whole:
            if (!read_whole_text(long_name, given_text.c_str(), row.lowest, row.highest,
                                 value.whole, status)) {
                return false;
            }
            break;
        case value_kind::word: value.word = word_place(row.words, given_text); break;
        case value_kind::pair: {
            const std::vector<std::string>& pair = line.pair(row.id);
            if (pair.size() != 2) {
                status = refuse_with(EXIT_USAGE, text::PAIR_NEEDS_TWO, long_name,
                                     given_text.c_str(), row.type_name);
                return false;
            }
            if (!read_number_text(long_name, row.rule, pair[0].c_str(), value.number, status) ||
                !read_number_text(long_name, row.rule, pair[1].c_str(), value.second, status)) {
                return false;
            }
            break;
        }
    }
    row.set(options, value);
    return true;
}

// Maps every row: first the defaults of those not given (by the units),
// then each given value in the order of the rows.
int read_rows(const command_line& line, plan_options& options) {
    int status = EXIT_WRITTEN;
    const bool metric = line.is(option::units, "mm");
    for (const option_spec& row : OPTIONS) {
        if (line.given(row.id) || row.defaults.inch == nullptr) continue;
        const std::string given_text = metric ? row.defaults.mm : row.defaults.inch;
        // A default is a value of its row: it is always read.
        if (!read_row(line, row, given_text, false, options, status)) return status;
    }
    for (const option_spec& row : OPTIONS) {
        const bool given = row.kind == value_kind::flag ? line.flag(row.id) : line.given(row.id);
        if (given && !read_row(line, row, line.text(row.id), true, options, status)) {
            return status;
        }
    }
    return EXIT_WRITTEN;
}

// At most one option of each choice, and each option with the one it
// needs.
int check_choices_and_needs(const command_line& line) {
    std::array<const char*, static_cast<std::size_t>(choice::count)> chosen{};
    for (const option_spec& row : OPTIONS) {
        if (row.one_of == choice::none || !line.given(row.id)) continue;
        const char*& first = chosen[static_cast<std::size_t>(row.one_of)];
        if (first != nullptr) {
            return refuse_with(EXIT_USAGE, choice_refusal(row.one_of), first, name(row.id));
        }
        first = name(row.id);
    }
    for (const option_spec& row : OPTIONS) {
        if (row.needs.other != option::count && line.given(row.id) &&
            !line.given(row.needs.other)) {
            // Checked with the rows, above.
            const requirement_refusal refusal = conio::runtime_format(row.needs.refusal);
            return refuse_with(EXIT_USAGE, refusal, name(row.id), line.text(row.id).c_str());
        }
    }
    return EXIT_WRITTEN;
}

// The feed and the end a dialect makes; a status when refused.
int map_dialect(const command_line& line, plan_options& options) {
    const bool without_arcs = options.dialect == gcode_dialect::g1;
    // A control without a spindle encoder feeds per minute only.
    if (options.format == output_format::gcode && without_arcs &&
        !line.given(option::feed_per_minute)) {
        if (line.given(option::feed)) {
            return refuse_with(EXIT_USAGE, text::G1_FEED, line.text(option::feed).c_str());
        }
        return refuse(EXIT_USAGE, text::G1_NEEDS_FEED_PER_MIN);
    }
    // A control without arcs has no reference return of its own.
    if (!line.given(option::end)) options.end_home = !without_arcs;
    return EXIT_WRITTEN;
}

// What only a program needs: a placement, a face in a bore, decimals and
// options its dialect takes.
int check_program_options(const command_line& line, const plan_options& options) {
    if (!options.placed) return refuse(EXIT_USAGE, text::GCODE_NEEDS_PLACEMENT);
    if (options.where.side == geometry::groove_side::bore && !options.face_given) {
        return refuse_with(EXIT_USAGE, text::BORE_NEEDS_FACE, line.text(option::bore).c_str());
    }
    const bool metric = options.unit == length_unit::millimetre;
    const char* dialect = line.text(option::dialect).c_str();
    if (options.dialect != gcode_dialect::linuxcnc) {
        const int most = metric ? MOST_FANUC_DECIMALS_MM : MOST_FANUC_DECIMALS_INCH;
        if (options.decimals > most) {
            return refuse_with(EXIT_USAGE, text::TOO_MANY_DECIMALS,
                               line.text(option::decimals).c_str(), dialect, most,
                               metric ? "millimetres" : "inches");
        }
    }
    for (const option_spec& row : OPTIONS) {
        if (line.given(row.id) && (row.dialects & bit(options.dialect)) == 0) {
            return refuse_with(EXIT_USAGE, text::NOT_FOR_DIALECT,
                               line.words(row.id, name(row.id)).c_str(), dialect);
        }
    }
    // A control without arcs has no reference return: it stays.
    if (options.end_home && options.dialect == gcode_dialect::g1) {
        return refuse_with(EXIT_USAGE, text::NOT_FOR_DIALECT,
                           line.words(option::end, name(option::end)).c_str(), dialect);
    }
    return EXIT_WRITTEN;
}

// Every option given must be one its format honours (a harmless value
// excepted), and some need a placement.
int check_formats(const command_line& line, const plan_options& options) {
    for (const option_spec& row : OPTIONS) {
        const bool given = row.kind == value_kind::flag ? line.flag(row.id) : line.given(row.id);
        if (!given || (row.harmless != nullptr && line.is(row.id, row.harmless))) continue;
        if ((row.formats & bit(options.format)) == 0) {
            return refuse_with(EXIT_USAGE, text::NOT_FOR_FORMAT,
                               line.words(row.id, name(row.id)).c_str(),
                               line.text(option::format).c_str());
        }
    }
    for (const option_spec& row : OPTIONS) {
        if (row.needs_placement && line.given(row.id) && !options.placed) {
            return refuse_with(EXIT_USAGE, text::NEEDS_PLACEMENT,
                               line.words(row.id, name(row.id)).c_str());
        }
    }
    return EXIT_WRITTEN;
}

// The cutting strategy against the placement and its numbers; a status
// when refused.
int map_strategy(const command_line& line, plan_options& options) {
    const bool metric = options.unit == length_unit::millimetre;
    const bool rough = options.strategy == cut_strategy::rough_finish;
    // A ball is placed by --ball itself (map_form decides its strategy).
    if (options.strategy_given && !line.given(option::od) && !line.given(option::bore) &&
        !line.given(option::ball)) {
        return refuse_with(EXIT_USAGE, text::NEEDS_PLACEMENT,
                           line.words(option::strategy, name(option::strategy)).c_str());
    }
    for (const option id : {option::stepover, option::allowance}) {
        if (line.given(id) && !rough) {
            return refuse_with(EXIT_USAGE, text::NEEDS_ROUGH_FINISH, name(id),
                               line.text(id).c_str());
        }
    }
    if (!line.given(option::finish_feed)) options.finish_feed = options.feed;
    if (!line.given(option::peck_retract)) {
        options.peck_retract = std::max(options.peck / 4, metric ? 0.05 : 0.002);
    }
    // A finish feed per revolution is taken up to what --feed takes.
    const option_spec& feed = spec(option::feed);
    const char* most = metric ? feed.most.most.mm : feed.most.most.inch;
    if (line.given(option::finish_feed) && options.feed_by == feed_mode::per_revolution &&
        options.finish_feed > std::strtod(most, nullptr)) {
        return refuse_with(EXIT_USAGE, text::FINISH_FEED_TOO_HIGH, name(option::finish_feed),
                           line.text(option::finish_feed).c_str(), with_unit(most, metric).c_str());
    }
    return EXIT_WRITTEN;
}

// What is cut a plunge per stop refuses the rough-finish strategy and the
// roughing's numbers (each refusal's text names why), and cuts by plunges.
int cut_by_plunges(const command_line& line, plan_options& options,
                   conio::format_text<const char*> strategy_refusal,
                   conio::format_text<const char*, const char*> roughing_refusal) {
    if (line.given(option::strategy) && line.is(option::strategy, "rough-finish")) {
        return refuse_with(EXIT_USAGE, strategy_refusal, "rough-finish");
    }
    for (const option rough : {option::stepover, option::allowance}) {
        if (line.given(rough)) {
            return refuse_with(EXIT_USAGE, roughing_refusal, name(rough), line.text(rough).c_str());
        }
    }
    options.strategy = cut_strategy::plunge;
    return EXIT_WRITTEN;
}

// A part arc: its ends in order; it is one sweep of its own, with the
// surface through its shallower end.
int map_span(const command_line& line, plan_options& options) {
    if (!options.span.part) return EXIT_WRITTEN;
    if (!(options.span.from_deg < options.span.to_deg)) {
        return refuse_with(EXIT_USAGE, text::SPAN_BACKWARDS, line.text(option::from_deg).c_str(),
                           line.text(option::to_deg).c_str());
    }
    for (const option other : {option::flanks, option::centre_depth}) {
        if (line.given(other)) {
            return refuse_with(EXIT_USAGE, text::NOT_WITH_SPAN, name(other),
                               line.text(other).c_str());
        }
    }
    // A program is written for an arc that holds the centre line: beyond
    // either end the arc rises, so the nose at an end stays above the level
    // the part goes on at (a span on one side of it would leave a corner
    // the nose cannot reach beside its deeper end).
    if (options.format == output_format::gcode && !options.convex &&
        !(options.span.from_deg <= 90.0 && options.span.to_deg >= 90.0)) {
        return refuse_with(EXIT_USAGE, text::SPAN_NOT_SYMMETRIC,
                           line.text(option::from_deg).c_str(), line.text(option::to_deg).c_str());
    }
    // Its finish arcs start at a general angle, on the printed grid: coarser
    // than this the start's radius strays from the end's past what a
    // control takes.
    const bool metric = options.unit == length_unit::millimetre;
    const int fewest = metric ? FEWEST_PART_ARC_DECIMALS_MM : FEWEST_PART_ARC_DECIMALS_INCH;
    if (options.format == output_format::gcode && options.decimals < fewest) {
        return refuse_with(EXIT_USAGE, text::PART_ARC_DECIMALS, options.decimals, fewest,
                           metric ? "millimetres" : "inches");
    }
    // A part arc is cut a plunge per stop: its roughing is not laid out.
    return cut_by_plunges(line, options, text::STRATEGY_FOR_PART_ARC, text::NO_SPAN_ROUGHING);
}

// A flat-bottomed insert in place of the round nose: a corner at most half
// the width; a corner of half the width makes the round nose itself.
int map_insert(const command_line& line, plan_options& options) {
    if (!line.given(option::insert)) return EXIT_WRITTEN;
    const bool metric = options.unit == length_unit::millimetre;
    if (options.corner_radius > options.tool_diameter / 2) {
        return refuse_with(EXIT_USAGE, text::CORNER_ABOVE_HALF_WIDTH, options.corner_text.c_str(),
                           options.tool_text.c_str());
    }
    options.insert = options.corner_radius < options.tool_diameter / 2;
    if (!options.insert) return EXIT_WRITTEN;
    if (options.convex) {
        return refuse_with(EXIT_USAGE, text::INSERT_NOT_CONVEX, options.tool_text.c_str());
    }
    // Its finish arcs end at the centre stop, a general point on the grid:
    // coarser than a part arc's ends take, the end's radius strays.
    const int fewest = metric ? FEWEST_PART_ARC_DECIMALS_MM : FEWEST_PART_ARC_DECIMALS_INCH;
    if (options.format == output_format::gcode && options.decimals < fewest) {
        return refuse_with(EXIT_USAGE, text::INSERT_DECIMALS, options.decimals, fewest,
                           metric ? "millimetres" : "inches");
    }
    if (options.span.part) {
        return refuse_with(EXIT_USAGE, text::INSERT_NOT_WITH_SPAN, options.tool_text.c_str());
    }
    return EXIT_WRITTEN;
}

// A convex form (--shape convex, or a whole ball with --ball): one sweep
// over its arc, drawn and listed; its program plunges at every stop.
int map_form(const command_line& line, plan_options& options) {
    if (!options.convex) return EXIT_WRITTEN;
    const bool ball = options.ball;
    if (ball && line.given(option::shape) && !line.is(option::shape, "convex")) {
        return refuse_with(EXIT_USAGE, text::BALL_IS_CONVEX, line.text(option::shape).c_str());
    }
    const bool program = options.format == output_format::gcode;
    // Its program plunges at every stop and finishes round the arc; it has
    // no roughing, pecks or approach of its own.
    if (program && line.given(option::strategy) && !line.is(option::strategy, "plunge")) {
        return refuse_with(EXIT_USAGE, text::CONVEX_PLUNGES, line.text(option::strategy).c_str());
    }
    options.strategy = cut_strategy::plunge;
    for (const option other : {option::flanks, option::centre_depth}) {
        if (line.given(other)) {
            return refuse_with(EXIT_USAGE, text::NOT_WITH_CONVEX, name(other),
                               line.text(other).c_str());
        }
    }
    for (const option other : {option::stepover, option::allowance, option::peck,
                               option::peck_retract, option::approach}) {
        if (program && line.given(other)) {
            return refuse_with(EXIT_USAGE, text::NOT_IN_CONVEX_PROGRAM, name(other),
                               line.text(other).c_str());
        }
    }
    // Its finish arc starts at a general angle, on the printed grid.
    const bool metric = options.unit == length_unit::millimetre;
    const int fewest = metric ? FEWEST_PART_ARC_DECIMALS_MM : FEWEST_PART_ARC_DECIMALS_INCH;
    if (program && options.decimals < fewest) {
        return refuse_with(EXIT_USAGE, text::CONVEX_DECIMALS, options.decimals, fewest,
                           metric ? "millimetres" : "inches");
    }
    // The table, the CSV and the picture do not state a program's cutting
    // or time for a convex form.
    for (const option_spec& row : OPTIONS) {
        if (!program && (row.formats == TIMED || row.formats == CUTTING) && line.given(row.id)) {
            return refuse_with(EXIT_USAGE, text::CONVEX_NOT_TIMED, name(row.id),
                               line.text(row.id).c_str());
        }
    }
    if (!ball) return EXIT_WRITTEN;
    for (const option other : {option::radius, option::od, option::bore, option::from_deg,
                               option::to_deg, option::face}) {
        if (line.given(other)) {
            return refuse_with(EXIT_USAGE, text::NOT_WITH_BALL, name(other),
                               line.text(other).c_str());
        }
    }
    // A ball ends its bar: there is one.
    for (const option other : {option::groove_count, option::pitch}) {
        if (line.given(other)) {
            return refuse_with(EXIT_USAGE, text::ONE_BALL, name(other), line.text(other).c_str());
        }
    }
    const double diameter = options.where.diameter;
    if (!line.given(option::neck)) options.neck = diameter / 2;
    if (!(options.neck < diameter)) {
        return refuse_with(EXIT_GEOMETRY, text::NECK_TOO_WIDE, options.neck,
                           options.ball_text.c_str());
    }
    // A stem thinner than the nose that turns beside it.
    if (options.neck < options.tool_diameter) {
        return refuse_with(EXIT_GEOMETRY, text::NECK_BELOW_REACH, options.neck,
                           options.tool_text.c_str());
    }
    // The arc runs from the free end (toward +Z) round to the neck.
    options.form_arc = {true, 0.0,
                        180.0 - std::asin(options.neck / diameter) / geometry::RADIANS_PER_DEGREE};
    // The bar's end is faced at the ball's free end: its program comes in
    // from in front of it.
    options.face_given = program;
    options.face_z = options.where.centre_z + diameter / 2;
    return EXIT_WRITTEN;
}

// The raw stock holds the finished part: a bar no thinner, a bore no
// wider. A ball's bar is the ball's diameter unless --stock says more.
int check_stock(const command_line& line, plan_options& options) {
    if (!line.given(option::stock)) {
        options.stock = options.where.diameter;
        return EXIT_WRITTEN;
    }
    const bool bore = options.where.side == geometry::groove_side::bore;
    if (options.placed &&
        (bore ? options.stock > options.where.diameter : options.stock < options.where.diameter)) {
        const option part = options.ball ? option::ball : bore ? option::bore : option::od;
        char given[LINE_SIZE];
        conio::format(given, sizeof given, "%s %s", name(part), line.text(part).c_str());
        return refuse_with(EXIT_USAGE,
                           conio::either<text::STOCK_ABOVE_BORE, text::STOCK_BELOW_OD>(bore),
                           line.text(option::stock).c_str(), given);
    }
    return EXIT_WRITTEN;
}

// Maps the collected texts onto the options; a status when refused. Each
// option's own value by its row, then the rules between options.
int map_options(const command_line& line, plan_options& options) {
    int status = read_rows(line, options);
    if (status != EXIT_WRITTEN) return status;
    status = check_choices_and_needs(line);
    if (status != EXIT_WRITTEN) return status;
    status = map_dialect(line, options);
    if (status != EXIT_WRITTEN) return status;
    status = map_strategy(line, options);
    if (status != EXIT_WRITTEN) return status;
    // The whole groove by default; cutpath is groove's own table of one
    // flank. A part arc and a convex form sweep their own arc.
    if (!line.given(option::flanks)) {
        options.both_flanks =
            options.format != output_format::cutpath && !options.span.part && !options.convex;
    }
    status = map_form(line, options);
    if (status != EXIT_WRITTEN) return status;
    status = check_stock(line, options);
    if (status != EXIT_WRITTEN) return status;
    status = map_span(line, options);
    if (status != EXIT_WRITTEN) return status;
    if (options.groove_count > 1 && !line.given(option::pitch)) {
        return refuse_with(EXIT_USAGE, text::COUNT_NEEDS_PITCH,
                           line.text(option::groove_count).c_str());
    }
    status = map_insert(line, options);
    if (status != EXIT_WRITTEN) return status;
    status = check_formats(line, options);
    if (status != EXIT_WRITTEN) return status;
    if (options.format == output_format::gcode) return check_program_options(line, options);
    return EXIT_WRITTEN;
}

}  // namespace

namespace {

// One line on standard error, its control characters escaped.
void tell(const char* line) {
    // Each byte takes at most four to show.
    static char shown[4 * LONGEST_REFUSAL + 1];
    escape_controls(shown, sizeof shown, line);
    std::fprintf(stderr, text::REFUSAL, shown);
}

}  // namespace

int refuse(int status, const char* line) {
    tell(line);
    if (status == EXIT_USAGE) std::fputs(text::HINT, stderr);
    return status;
}

void note_unused_step(const plan_options& options) {
    // The outputs that show the program's cutting or its time.
    const bool shows_program = options.format == output_format::gcode ||
                               (options.placed && (options.format == output_format::table ||
                                                   options.format == output_format::svg)) ||
                               (options.format == output_format::csv && options.strategy_given);
    if (!options.step_given || options.strategy != cut_strategy::rough_finish || !shows_program) {
        return;
    }
    const option step = options.step_by == stepping::step_x     ? option::step_x
                        : options.step_by == stepping::step_deg ? option::step_deg
                        : options.step_by == stepping::cusp     ? option::cusp
                                                                : option::max_cut;
    char line[LINE_SIZE];
    conio::format(line, sizeof line, text::STEP_NOT_CUT, name(step), options.step_text.c_str());
    tell(line);
}

option_row row_of(std::size_t index) {
    const option_spec& row = OPTIONS[index];
    return {row.names,
            name(row.id),
            row.type_name,
            row.kind == value_kind::word ? row.words : nullptr,
            row.help,
            row.kind == value_kind::flag,
            row.kind == value_kind::pair};
}

int map_raw_options(const raw_options& raw, plan_options& options) {
    options = plan_options{};
    return map_options(command_line{raw}, options);
}

int map_request(const request_field* fields, std::size_t count, plan_options& options) {
    // Kept alive for the run: options.output points into it.
    static raw_options raw;
    raw = raw_options{};
    for (const option_spec& row : OPTIONS) {
        if (row.kind == value_kind::word) {
            raw.texts[static_cast<std::size_t>(row.id)].assign(row.words,
                                                               std::strcspn(row.words, ","));
        }
    }
    for (std::size_t field = 0; field < count; ++field) {
        const request_field& given = fields[field];
        const option_spec* found = nullptr;
        for (const option_spec& row : OPTIONS) {
            if (std::strcmp(name(row.id), given.name) == 0) found = &row;
        }
        if (found == nullptr) return refuse_with(EXIT_USAGE, text::NO_SUCH_FIELD, given.name);
        const std::size_t index = static_cast<std::size_t>(found->id);
        const std::string value = given.value == nullptr ? "" : given.value;
        raw.given[index] = true;
        switch (found->kind) {
            case value_kind::flag: raw.flags[index] = true; break;
            case value_kind::pair: {
                raw.pairs[index].clear();
                std::size_t start = 0;
                while (start < value.size()) {
                    const std::size_t end = std::min(value.find(' ', start), value.size());
                    if (end > start) raw.pairs[index].push_back(value.substr(start, end - start));
                    start = end + 1;
                }
                raw.texts[index] = value;
                break;
            }
            case value_kind::word:
                if (word_place(found->words, value) == NOT_A_WORD) {
                    return refuse_with(EXIT_USAGE, text::NOT_ONE_OF, given.name, value.c_str(),
                                       found->words);
                }
                raw.texts[index] = value;
                break;
            case value_kind::number:
            case value_kind::whole:
            case value_kind::file: raw.texts[index] = value; break;
        }
    }
    options = plan_options{};
    return map_options(command_line{raw}, options);
}

}  // namespace plan
