// The command line of groove-plan, parsed by CLI11 and mapped onto the
// program's own types. Every refusal comes back as a status and one line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "conio/conio.hpp"
#include "geometry/placement.hpp"

namespace plan {

enum class output_format : std::uint8_t { table, csv, gcode, svg, cutpath };
enum class gcode_dialect : std::uint8_t { fanuc, linuxcnc, g1 };
enum class stepping : std::uint8_t { step_x, step_deg, cusp, max_cut };
enum class length_unit : std::uint8_t { inch, millimetre };

inline constexpr int EXIT_WRITTEN = 0;
inline constexpr int EXIT_NOT_WRITTEN = 1;
inline constexpr int EXIT_USAGE = 2;
inline constexpr int EXIT_GEOMETRY = 3;

struct plan_options {
    double groove_radius = 0;
    double tool_diameter = 0;
    double step = 0;  // dx, degrees, the target cusp or the max cut
    double feed = 0;
    double clearance = 0;
    geometry::placement where{};
    const char* output = nullptr;  // nullptr or "-": standard output
    int decimals = 4;
    length_unit unit = length_unit::inch;
    stepping step_by = stepping::step_deg;
    output_format format = output_format::table;
    gcode_dialect dialect = gcode_dialect::fanuc;
    bool fit = false;
    bool both_flanks = false;
    bool placed = false;  // --od or --bore given
    bool finish_arc = true;
    // The texts as given, for the outputs' headers and the refusals.
    char radius_text[32];
    char tool_text[32];
    char step_text[32];
};

// What parsing decided: run with the options, or stop with a status
// (0 after --help or --version, else a refusal already written).
struct parse_outcome {
    bool run;
    int status;
};

// Parses argv. Help and version go to standard output; a refusal is one
// line (and the hint) on standard error.
parse_outcome parse_options(int argc, const char* const* argv, plan_options& options);

// Writes a refusal line, and the hint for usage errors; gives the status.
int refuse(int status, const char* line);

inline constexpr std::size_t REFUSAL_SIZE = 512;

// A refusal formatted from its message text and values.
template <typename... Args>
int refuse_with(int status, const char* format, const Args&... args) {
    char line[REFUSAL_SIZE];
    conio::format(line, sizeof line, format, args...);
    return refuse(status, line);
}

}  // namespace plan
