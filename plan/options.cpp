#include "plan/options.hpp"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "conio/conio.hpp"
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
        clearance, decimals, output;
    std::string units = "in", flanks = "one", zref = "centre", dial = "diameter", format = "table",
                dialect = "fanuc", finish = "arc";
    bool fit = false;
};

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
    options.feed = metric ? 50.0 : 2.0;
    options.clearance = metric ? 1.0 : 0.05;
    if (given("--feed") &&
        !read_number("--feed", raw.feed, number_rule::positive, options.feed, status)) {
        return status;
    }
    if (given("--clearance") && !read_number("--clearance", raw.clearance, number_rule::positive,
                                             options.clearance, status)) {
        return status;
    }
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
        {"--feed", &raw.feed, given("--feed"), GCODE_ONLY},
        {"--clearance", &raw.clearance, given("--clearance"), GCODE_ONLY},
        {"--finish", &raw.finish, given("--finish"), GCODE_ONLY},
    };
    for (const applicability& check : checks) {
        if (check.given && (check.formats & bit(options.format)) == 0) {
            return refuse_with(EXIT_USAGE, text::NOT_FOR_FORMAT, check.name, check.value->c_str(),
                               raw.format.c_str());
        }
    }
    const char* placement_names[] = {"--centre-depth", "--zc", "--zref", "--dial"};
    const std::string* placement_values[] = {&raw.centre_depth, &raw.zc, &raw.zref, &raw.dial};
    for (int index = 0; index < 4; ++index) {
        if (given(placement_names[index]) && !options.placed) {
            return refuse_with(EXIT_USAGE, text::NEEDS_PLACEMENT, placement_names[index],
                               placement_values[index]->c_str());
        }
    }
    if (options.format == output_format::gcode && !options.placed) {
        return refuse(EXIT_USAGE, text::GCODE_NEEDS_PLACEMENT);
    }
    return EXIT_WRITTEN;
}

// CLI11's message, cut to its first line.
int refuse_parse_error(const CLI::ParseError& error) {
    char line[LINE_SIZE];
    std::snprintf(line, sizeof line, "%s", error.what());
    line[std::strcspn(line, "\n")] = '\0';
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
    std::fprintf(stderr, text::REFUSAL, line);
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
    add_value(app, "--decimals", raw.decimals, text::HELP_DECIMALS, "N");
    add_value(app, "--dialect", raw.dialect, text::HELP_DIALECT, "DIALECT")
        ->check(CLI::IsMember({"fanuc", "linuxcnc", "g1"}));
    add_value(app, "--feed", raw.feed, text::HELP_FEED, "F");
    add_value(app, "--clearance", raw.clearance, text::HELP_CLEARANCE, "C");
    add_value(app, "--finish", raw.finish, text::HELP_FINISH, "FINISH")
        ->check(CLI::IsMember({"arc", "none"}));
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
