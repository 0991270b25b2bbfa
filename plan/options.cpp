#include "plan/options.hpp"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "conio/conio.hpp"
#include "plan/completion.hpp"
#include "plan/escaped_text.hpp"
#include "plan/messages.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

constexpr double SIZE_LIMIT = 1e154;
constexpr int MAX_DECIMALS = 9;
constexpr std::size_t LINE_SIZE = REFUSAL_SIZE;

enum class number_rule : std::uint8_t { positive, non_negative, finite };

// The raw texts CLI11 collected, one per numeric option.
struct raw_options {
    std::string radius, tool, step_x, step_deg, cusp, max_cut, od, bore, centre_depth, zc, feed,
        feed_per_minute, clearance, decimals, output, rpm, css, max_rpm, tool_number,
        program_number, face, rapid;
    std::string units = "in", flanks = "one", zref = "centre", dial = "diameter", format = "table",
                dialect = "fanuc", finish = "arc", spindle = "cw", coolant = "off", end = "home";
    bool fit = false;
    bool force = false;
};

// The largest per-revolution feed taken: above it a feed is surely meant
// per minute (the feed per minute of earlier versions).
constexpr double MOST_FEED_PER_REV_INCH = 0.02;
constexpr double MOST_FEED_PER_REV_MM = 0.5;
constexpr int MOST_RPM = 99999;
constexpr int MOST_TOOL = 99;
constexpr int MOST_PROGRAM = 9999;
// The decimals a Fanuc-type control reads (and a control without arcs is
// given no more).
constexpr int MOST_FANUC_DECIMALS_INCH = 4;
constexpr int MOST_FANUC_DECIMALS_MM = 3;
constexpr double DEFAULT_RPM = 300;

// Reads one number of a rule; false (and the refusal written) when the
// text does not hold one.
bool read_number(const char* name, const std::string& given, number_rule rule, double& value,
                 int& status) {
    const char* start = given.c_str();
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(start, &end);
    if (end == start || *end != '\0') {
        status = refuse_with(EXIT_USAGE, text::NOT_A_NUMBER, name, start);
        return false;
    }
    const char* refusal = nullptr;
    if (rule == number_rule::positive && !(parsed > 0 && std::isfinite(parsed))) {
        refusal = text::NOT_POSITIVE;
    } else if (rule == number_rule::non_negative && !(parsed >= 0 && std::isfinite(parsed))) {
        refusal = text::NEGATIVE;
    } else if (!std::isfinite(parsed)) {
        refusal = text::NOT_FINITE;
    } else if (std::fabs(parsed) >= SIZE_LIMIT) {
        refusal = text::TOO_LARGE;
    }
    if (refusal != nullptr) {
        status = refuse_with(EXIT_USAGE, refusal, name, start);
        return false;
    }
    value = parsed;
    return true;
}

// Reads a whole number from lowest to highest; false (and the refusal
// written) otherwise.
bool read_whole(const char* name, const std::string& given, long lowest, long highest, int& value,
                int& status) {
    const char* start = given.c_str();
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

void copy_text(char (&to)[32], const std::string& from) {
    std::snprintf(to, sizeof to, "%s", from.c_str());
}

// One option given for a format that cannot use it.
struct applicability {
    const char* name;
    const std::string* value;
    bool given;
    unsigned formats;  // bit per output_format
};

constexpr unsigned bit(output_format format) { return 1U << static_cast<unsigned>(format); }
constexpr unsigned ALL_BUT_CUTPATH = bit(output_format::table) | bit(output_format::csv) |
                                     bit(output_format::gcode) | bit(output_format::svg);
constexpr unsigned GCODE_ONLY = bit(output_format::gcode);
constexpr unsigned TABLES = bit(output_format::table) | bit(output_format::csv);
// The options that change the cycle time, shown by the table and the picture too.
constexpr unsigned TIMED = bit(output_format::table) | bit(output_format::svg) | GCODE_ONLY;

// The feed, the spindle, the tool and the program's frame; a status when
// refused.
template <typename Given>
int map_feed_and_speed(const raw_options& raw, const Given& given, plan_options& options) {
    int status = EXIT_WRITTEN;
    const bool metric = options.unit == length_unit::millimetre;
    const bool without_arcs = options.dialect == gcode_dialect::g1;
    if (given("--feed") && given("--feed-per-min")) return refuse(EXIT_USAGE, text::TWO_FEEDS);
    if (given("--rpm") && given("--css")) return refuse(EXIT_USAGE, text::TWO_SPEEDS);
    // A control without a spindle encoder feeds per minute only.
    if (options.format == output_format::gcode && without_arcs && !given("--feed-per-min")) {
        if (given("--feed")) return refuse_with(EXIT_USAGE, text::G1_FEED, raw.feed.c_str());
        return refuse(EXIT_USAGE, text::G1_NEEDS_FEED_PER_MIN);
    }
    options.feed = metric ? 0.05 : 0.002;
    options.feed_by = feed_mode::per_revolution;
    if (given("--feed-per-min")) {
        options.feed_by = feed_mode::per_minute;
        if (!read_number("--feed-per-min", raw.feed_per_minute, number_rule::positive, options.feed,
                         status)) {
            return status;
        }
    } else if (given("--feed")) {
        if (!read_number("--feed", raw.feed, number_rule::positive, options.feed, status)) {
            return status;
        }
        const double most = metric ? MOST_FEED_PER_REV_MM : MOST_FEED_PER_REV_INCH;
        if (options.feed > most) {
            return refuse_with(EXIT_USAGE, text::FEED_TOO_HIGH, raw.feed.c_str(),
                               metric ? "0.5 mm" : "0.02 in");
        }
    }
    options.speed = DEFAULT_RPM;
    options.speed_by = spindle_speed::rpm;
    options.speed_given = given("--rpm") || given("--css");
    int whole = 0;
    if (given("--rpm")) {
        if (!read_whole("--rpm", raw.rpm, 1, MOST_RPM, whole, status)) return status;
        options.speed = whole;
    }
    if (given("--css")) {
        if (!read_whole("--css", raw.css, 1, MOST_RPM, whole, status)) return status;
        options.speed = whole;
        options.speed_by = spindle_speed::surface;
        if (!given("--max-rpm"))
            return refuse_with(EXIT_USAGE, text::CSS_NEEDS_MAX, raw.css.c_str());
    }
    if (given("--max-rpm")) {
        if (!given("--css")) {
            return refuse_with(EXIT_USAGE, text::MAX_RPM_NEEDS_CSS, raw.max_rpm.c_str());
        }
        if (!read_whole("--max-rpm", raw.max_rpm, 1, MOST_RPM, whole, status)) return status;
        options.max_rpm = whole;
    }
    if (given("--tool-number") &&
        !read_whole("--tool-number", raw.tool_number, 1, MOST_TOOL, options.tool_number, status)) {
        return status;
    }
    if (given("--program-number") && !read_whole("--program-number", raw.program_number, 1,
                                                 MOST_PROGRAM, options.program_number, status)) {
        return status;
    }
    options.spindle_reverse = raw.spindle == "ccw";
    options.coolant = raw.coolant == "flood"  ? coolant_kind::flood
                      : raw.coolant == "mist" ? coolant_kind::mist
                                              : coolant_kind::off;
    // A control without arcs has no reference return of its own.
    options.end_home = given("--end") ? raw.end == "home" : !without_arcs;
    return EXIT_WRITTEN;
}

// What only a program needs: a placement, a face in a bore, decimals and
// options its dialect takes.
template <typename Given>
int check_program_options(const raw_options& raw, const Given& given, const plan_options& options) {
    if (!options.placed) return refuse(EXIT_USAGE, text::GCODE_NEEDS_PLACEMENT);
    if (options.where.side == geometry::groove_side::bore && !options.face_given) {
        return refuse_with(EXIT_USAGE, text::BORE_NEEDS_FACE, raw.bore.c_str());
    }
    const bool metric = options.unit == length_unit::millimetre;
    if (options.dialect != gcode_dialect::linuxcnc) {
        const int most = metric ? MOST_FANUC_DECIMALS_MM : MOST_FANUC_DECIMALS_INCH;
        if (options.decimals > most) {
            return refuse_with(EXIT_USAGE, text::TOO_MANY_DECIMALS, raw.decimals.c_str(),
                               raw.dialect.c_str(), most, metric ? "millimetres" : "inches");
        }
    }
    // The options a dialect cannot honour.
    const struct {
        const char* name;
        const std::string* value;
        bool refused;
    } dialect_checks[] = {
        {"--program-number", &raw.program_number,
         given("--program-number") && options.dialect != gcode_dialect::fanuc},
        {"--css", &raw.css, given("--css") && options.dialect == gcode_dialect::g1},
        {"--max-rpm", &raw.max_rpm, given("--max-rpm") && options.dialect == gcode_dialect::g1},
        {"--end", &raw.end, options.end_home && options.dialect == gcode_dialect::g1},
    };
    for (const auto& check : dialect_checks) {
        if (check.refused) {
            return refuse_with(EXIT_USAGE, text::NOT_FOR_DIALECT, check.name, check.value->c_str(),
                               raw.dialect.c_str());
        }
    }
    return EXIT_WRITTEN;
}

// Maps the collected texts onto the options; a status when refused.
int map_options(const raw_options& raw, const CLI::App& app, plan_options& options) {
    const auto given = [&app](const char* name) { return app.count(name) > 0; };
    int status = EXIT_WRITTEN;
    options.unit = raw.units == "mm" ? length_unit::millimetre : length_unit::inch;
    const bool metric = options.unit == length_unit::millimetre;
    options.format = raw.format == "csv"       ? output_format::csv
                     : raw.format == "gcode"   ? output_format::gcode
                     : raw.format == "svg"     ? output_format::svg
                     : raw.format == "cutpath" ? output_format::cutpath
                                               : output_format::table;

    const char* stepping_names[] = {"--step-x", "--step-deg", "--cusp", "--max-cut"};
    const stepping steppings[] = {stepping::step_x, stepping::step_deg, stepping::cusp,
                                  stepping::max_cut};
    const std::string* stepping_values[] = {&raw.step_x, &raw.step_deg, &raw.cusp, &raw.max_cut};
    const char* chosen = nullptr;
    for (int index = 0; index < 4; ++index) {
        if (!given(stepping_names[index])) continue;
        if (chosen != nullptr) {
            return refuse_with(EXIT_USAGE, text::TWO_STEPPINGS, chosen, stepping_names[index]);
        }
        chosen = stepping_names[index];
        options.step_by = steppings[index];
        if (!read_number(chosen, *stepping_values[index], number_rule::positive, options.step,
                         status)) {
            return status;
        }
        copy_text(options.step_text, *stepping_values[index]);
    }
    if (chosen == nullptr) {
        options.step_by = stepping::step_deg;
        options.step = 5.0;
        copy_text(options.step_text, "5");
    }

    options.groove_radius = metric ? 25.0 : 1.0;
    options.tool_diameter = metric ? 6.0 : 0.25;
    copy_text(options.radius_text, given("--radius") ? raw.radius : (metric ? "25" : "1"));
    copy_text(options.tool_text, given("--tool") ? raw.tool : (metric ? "6" : "0.25"));
    if (given("--radius") && !read_number("--radius", raw.radius, number_rule::positive,
                                          options.groove_radius, status)) {
        return status;
    }
    if (given("--tool") &&
        !read_number("--tool", raw.tool, number_rule::positive, options.tool_diameter, status)) {
        return status;
    }

    if (given("--od") && given("--bore")) return refuse(EXIT_USAGE, text::OD_AND_BORE);
    options.placed = given("--od") || given("--bore");
    options.where = {
        given("--bore") ? geometry::groove_side::bore : geometry::groove_side::outside,
        0.0,
        0.0,
        0.0,
        raw.zref == "left"    ? geometry::z_reference::left
        : raw.zref == "right" ? geometry::z_reference::right
                              : geometry::z_reference::centre,
        raw.dial == "radius" ? geometry::dial_kind::radius : geometry::dial_kind::diameter};
    if (given("--od") &&
        !read_number("--od", raw.od, number_rule::positive, options.where.diameter, status)) {
        return status;
    }
    if (given("--bore") &&
        !read_number("--bore", raw.bore, number_rule::positive, options.where.diameter, status)) {
        return status;
    }
    if (given("--centre-depth") &&
        !read_number("--centre-depth", raw.centre_depth, number_rule::non_negative,
                     options.where.centre_depth, status)) {
        return status;
    }
    if (given("--zc") &&
        !read_number("--zc", raw.zc, number_rule::finite, options.where.centre_z, status)) {
        return status;
    }

    options.dialect = raw.dialect == "linuxcnc" ? gcode_dialect::linuxcnc
                      : raw.dialect == "g1"     ? gcode_dialect::g1
                                                : gcode_dialect::fanuc;
    options.finish_arc = raw.finish == "arc";
    options.clearance = metric ? 1.0 : 0.05;
    options.rapid = metric ? 2500.0 : 100.0;
    if (given("--clearance") && !read_number("--clearance", raw.clearance, number_rule::positive,
                                             options.clearance, status)) {
        return status;
    }
    if (given("--rapid") &&
        !read_number("--rapid", raw.rapid, number_rule::positive, options.rapid, status)) {
        return status;
    }
    options.face_given = given("--face");
    if (options.face_given &&
        !read_number("--face", raw.face, number_rule::finite, options.face_z, status)) {
        return status;
    }
    status = map_feed_and_speed(raw, given, options);
    if (status != EXIT_WRITTEN) return status;
    options.decimals = metric ? 3 : 4;
    if (given("--decimals")) {
        const char* start = raw.decimals.c_str();
        char* end = nullptr;
        const long decimals = std::strtol(start, &end, 10);
        if (end == start || *end != '\0' || decimals < 0 || decimals > MAX_DECIMALS) {
            return refuse_with(EXIT_USAGE, text::BAD_DECIMALS, "--decimals", start);
        }
        options.decimals = static_cast<int>(decimals);
    }
    options.both_flanks = raw.flanks == "both";
    options.fit = raw.fit;
    options.force = raw.force;
    options.output = given("--output") ? raw.output.c_str() : nullptr;

    // Every option given must be one its format honours.
    const std::string fit_text;
    const applicability checks[] = {
        {"--units", &raw.units, given("--units") && metric, ALL_BUT_CUTPATH},
        {"--cusp", &raw.cusp, given("--cusp"), ALL_BUT_CUTPATH},
        {"--max-cut", &raw.max_cut, given("--max-cut"), ALL_BUT_CUTPATH},
        {"--fit", &fit_text, raw.fit, ALL_BUT_CUTPATH},
        {"--flanks", &raw.flanks, options.both_flanks, ALL_BUT_CUTPATH},
        {"--od", &raw.od, given("--od"), ALL_BUT_CUTPATH},
        {"--bore", &raw.bore, given("--bore"), ALL_BUT_CUTPATH},
        {"--centre-depth", &raw.centre_depth, given("--centre-depth"), ALL_BUT_CUTPATH},
        {"--zc", &raw.zc, given("--zc"), ALL_BUT_CUTPATH},
        {"--zref", &raw.zref, given("--zref"), ALL_BUT_CUTPATH},
        {"--dial", &raw.dial, given("--dial"), TABLES},
        {"--decimals", &raw.decimals, given("--decimals"), ALL_BUT_CUTPATH},
        {"--dialect", &raw.dialect, given("--dialect"), GCODE_ONLY},
        {"--feed", &raw.feed, given("--feed"), TIMED},
        {"--feed-per-min", &raw.feed_per_minute, given("--feed-per-min"), TIMED},
        {"--rpm", &raw.rpm, given("--rpm"), TIMED},
        {"--css", &raw.css, given("--css"), TIMED},
        {"--max-rpm", &raw.max_rpm, given("--max-rpm"), TIMED},
        {"--rapid", &raw.rapid, given("--rapid"), TIMED},
        {"--clearance", &raw.clearance, given("--clearance"), TIMED},
        {"--face", &raw.face, given("--face"), TIMED},
        {"--finish", &raw.finish, given("--finish"), TIMED},
        {"--spindle", &raw.spindle, given("--spindle"), GCODE_ONLY},
        {"--tool-number", &raw.tool_number, given("--tool-number"), GCODE_ONLY},
        {"--coolant", &raw.coolant, given("--coolant"), GCODE_ONLY},
        {"--program-number", &raw.program_number, given("--program-number"), GCODE_ONLY},
        {"--end", &raw.end, given("--end"), GCODE_ONLY},
    };
    for (const applicability& check : checks) {
        if (check.given && (check.formats & bit(options.format)) == 0) {
            return refuse_with(EXIT_USAGE, text::NOT_FOR_FORMAT, check.name, check.value->c_str(),
                               raw.format.c_str());
        }
    }
    const char* placement_names[] = {"--centre-depth", "--zc",      "--zref",         "--dial",
                                     "--face",         "--feed",    "--feed-per-min", "--rpm",
                                     "--css",          "--max-rpm", "--rapid",        "--clearance",
                                     "--finish"};
    const std::string* placement_values[] = {
        &raw.centre_depth,    &raw.zc,  &raw.zref, &raw.dial,    &raw.face,  &raw.feed,
        &raw.feed_per_minute, &raw.rpm, &raw.css,  &raw.max_rpm, &raw.rapid, &raw.clearance,
        &raw.finish};
    for (std::size_t index = 0; index < std::size(placement_names); ++index) {
        if (given(placement_names[index]) && !options.placed) {
            return refuse_with(EXIT_USAGE, text::NEEDS_PLACEMENT, placement_names[index],
                               placement_values[index]->c_str());
        }
    }
    if (options.format == output_format::gcode) return check_program_options(raw, given, options);
    return EXIT_WRITTEN;
}

// CLI11's message; a value in it with a line end is escaped by refuse.
int refuse_parse_error(const CLI::ParseError& error) {
    char line[LINE_SIZE];
    std::snprintf(line, sizeof line, "%s", error.what());
    return refuse(EXIT_USAGE, line);
}

// An option that takes a value shown as `type_name` in the help; given
// more than once, the last one counts.
template <typename Value>
CLI::Option* add_value(CLI::App& app, const char* names, Value& value, const char* help,
                       const char* type_name) {
    return app.add_option(names, value, help)
        ->type_name(type_name)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

}  // namespace

int refuse(int status, const char* line) {
    // Each byte takes at most four to show.
    static char shown[4 * LONGEST_REFUSAL + 1];
    escape_controls(shown, sizeof shown, line);
    std::fprintf(stderr, text::REFUSAL, shown);
    if (status == EXIT_USAGE) std::fputs(text::HINT, stderr);
    return status;
}

parse_outcome parse_options(int argc, const char* const* argv, plan_options& options) {
    // Kept alive for the run: options.output points into it.
    static raw_options raw;
    raw = raw_options{};
    CLI::App app{text::DESCRIPTION, text::PROGRAM};
    app.set_version_flag("--version", text::VERSION_LINE, text::HELP_VERSION);
    add_value(app, "-R,--radius", raw.radius, text::HELP_RADIUS, "R");
    add_value(app, "-d,--tool", raw.tool, text::HELP_TOOL, "D");
    add_value(app, "-u,--units", raw.units, text::HELP_UNITS, "UNITS")
        ->check(CLI::IsMember({"in", "mm"}));
    add_value(app, "--step-x", raw.step_x, text::HELP_STEP_X, "DX");
    add_value(app, "--step-deg", raw.step_deg, text::HELP_STEP_DEG, "A");
    add_value(app, "--cusp", raw.cusp, text::HELP_CUSP, "H");
    add_value(app, "--max-cut", raw.max_cut, text::HELP_MAX_CUT, "S");
    app.add_flag("--fit", raw.fit, text::HELP_FIT);
    add_value(app, "--flanks", raw.flanks, text::HELP_FLANKS, "FLANKS")
        ->check(CLI::IsMember({"one", "both"}));
    add_value(app, "--od", raw.od, text::HELP_OD, "D");
    add_value(app, "--bore", raw.bore, text::HELP_BORE, "D");
    add_value(app, "--centre-depth", raw.centre_depth, text::HELP_CENTRE_DEPTH, "C");
    add_value(app, "--zc", raw.zc, text::HELP_ZC, "Z");
    add_value(app, "--zref", raw.zref, text::HELP_ZREF, "POINT")
        ->check(CLI::IsMember({"centre", "left", "right"}));
    add_value(app, "--dial", raw.dial, text::HELP_DIAL, "DIAL")
        ->check(CLI::IsMember({"diameter", "radius"}));
    add_value(app, "-f,--format", raw.format, text::HELP_FORMAT, "FORMAT")
        ->check(CLI::IsMember({"table", "csv", "gcode", "svg", "cutpath"}));
    add_value(app, "-o,--output", raw.output, text::HELP_OUTPUT, "FILE");
    app.add_flag("--force", raw.force, text::HELP_FORCE);
    add_value(app, "--decimals", raw.decimals, text::HELP_DECIMALS, "N");
    add_value(app, "--dialect", raw.dialect, text::HELP_DIALECT, "DIALECT")
        ->check(CLI::IsMember({"fanuc", "linuxcnc", "g1"}));
    add_value(app, "--feed", raw.feed, text::HELP_FEED, "F");
    add_value(app, "--feed-per-min", raw.feed_per_minute, text::HELP_FEED_PER_MIN, "F");
    add_value(app, "--rpm", raw.rpm, text::HELP_RPM, "N");
    add_value(app, "--css", raw.css, text::HELP_CSS, "V");
    add_value(app, "--max-rpm", raw.max_rpm, text::HELP_MAX_RPM, "N");
    add_value(app, "--spindle", raw.spindle, text::HELP_SPINDLE, "DIRECTION")
        ->check(CLI::IsMember({"cw", "ccw"}));
    add_value(app, "--tool-number", raw.tool_number, text::HELP_TOOL_NUMBER, "N");
    add_value(app, "--coolant", raw.coolant, text::HELP_COOLANT, "COOLANT")
        ->check(CLI::IsMember({"off", "flood", "mist"}));
    add_value(app, "--program-number", raw.program_number, text::HELP_PROGRAM_NUMBER, "N");
    add_value(app, "--end", raw.end, text::HELP_END, "END")->check(CLI::IsMember({"home", "stay"}));
    add_value(app, "--face", raw.face, text::HELP_FACE, "Z");
    add_value(app, "--clearance", raw.clearance, text::HELP_CLEARANCE, "C");
    add_value(app, "--rapid", raw.rapid, text::HELP_RAPID, "R");
    add_value(app, "--finish", raw.finish, text::HELP_FINISH, "FINISH")
        ->check(CLI::IsMember({"arc", "none"}));
    add_completion_option(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return {false, EXIT_WRITTEN};
    } catch (const CLI::CallForVersion&) {
        std::fputs(text::VERSION_LINE, stdout);
        return {false, EXIT_WRITTEN};
    } catch (const CLI::ParseError& error) {
        return {false, refuse_parse_error(error)};
    }
    const int status = map_options(raw, app, options);
    return {status == EXIT_WRITTEN, status};
}

}  // namespace plan
