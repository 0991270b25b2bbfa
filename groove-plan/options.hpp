// The command line of groove-plan, parsed by CLI11 (command_line.cpp) and
// mapped onto the program's own types; a request without a command line
// maps through the same rows. Every refusal comes back as a status and one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "conio/conio.hpp"
#include "geometry/placement.hpp"

namespace plan {

// Each choice in the order of its option's words (--format table,csv,...),
// which name their enumerators by place.
enum class output_format : std::uint8_t { table, csv, gcode, svg, cutpath, dxf };
enum class gcode_dialect : std::uint8_t { fanuc, linuxcnc, g1 };
enum class stepping : std::uint8_t { step_x, step_deg, cusp, max_cut };
enum class length_unit : std::uint8_t { inch, millimetre };
enum class feed_mode : std::uint8_t { per_revolution, per_minute };
enum class spindle_speed : std::uint8_t { rpm, surface };
enum class coolant_kind : std::uint8_t { off, flood, mist };
enum class cut_strategy : std::uint8_t { plunge, rough_finish };

inline constexpr int EXIT_WRITTEN = 0;
inline constexpr int EXIT_NOT_WRITTEN = 1;
inline constexpr int EXIT_USAGE = 2;
inline constexpr int EXIT_GEOMETRY = 3;

struct plan_options {
    double groove_radius = 0;
    double tool_diameter = 0;  // a round nose's diameter, or an insert's width
    // --insert W --corner C: a flat-bottomed insert (false: a round nose).
    bool insert = false;
    double corner_radius = 0;
    double step = 0;  // dx, degrees, the target cusp or the max cut
    double feed = 0;  // per revolution or per minute, as feed_by says
    double clearance = 0;
    double rapid = 0;   // units per minute, for the cycle time
    double face_z = 0;  // Z of the part's face, when face_given
    // The raw stock's diameter (the --od or --bore unless --stock is given):
    // an oversize bar stands above the surface the groove is measured from.
    double stock = 0;
    double reach = 0;    // --reach: the holder's largest groove depth (0: not given)
    double speed = 0;    // rpm, or the surface speed (ft/min, m/min)
    double max_rpm = 0;  // the spindle's clamp with a surface speed
    int tool_number = 1;
    int program_number = 1000;
    geometry::placement where{};
    geometry::arc_span span{};  // --from-deg and --to-deg: a part arc
    // A convex form (--shape convex or --ball): its arc is form_arc, the
    // part arc's span or the whole half circle.
    bool convex = false;
    bool ball = false;              // --ball: a whole ball on the end of a bar
    double neck = 0;                // --neck: the stem's diameter beside the ball
    geometry::arc_span form_arc{};  // a ball's arc, free end to neck
    int groove_count = 1;           // --count grooves alike, --pitch apart
    double pitch = 0;               // groove k's centre line at Z = zc - k * pitch
    const char* output = nullptr;   // nullptr or "-": standard output
    int decimals = 4;
    length_unit unit = length_unit::inch;
    stepping step_by = stepping::step_deg;
    output_format format = output_format::table;
    gcode_dialect dialect = gcode_dialect::fanuc;
    feed_mode feed_by = feed_mode::per_revolution;
    spindle_speed speed_by = spindle_speed::rpm;
    coolant_kind coolant = coolant_kind::off;
    bool spindle_reverse = false;  // M4 rather than M3
    bool end_home = true;          // return to the reference point at the end
    // --index X Z: the tool is called there (X a diameter), and the end's
    // return goes there; else both go to the reference point.
    bool index_given = false;
    double index_x = 0;
    double index_z = 0;
    int work_offset = 0;         // 54 to 59: G54 to G59 in the safety block; 0: none written
    bool optional_stop = false;  // M01 before each operation after the first
    bool face_given = false;
    bool speed_given = false;  // --rpm or --css given (else the default rpm)
    bool fit = false;
    bool both_flanks = false;
    bool placed = false;  // --od or --bore given
    bool finish_arc = true;
    bool force = false;  // --force: a read-only output file is replaced
    // How the program cuts: a plunge per stop, or balanced roughing plunges
    // and a finish pass down each flank. The approach, pecks, dwell and the
    // finish's feed and limit serve both.
    cut_strategy strategy = cut_strategy::plunge;
    bool strategy_given = false;
    bool stepover_given = false;
    double stepover = 0;      // the largest lateral step between roughing plunges
    double allowance = 0;     // left on the arc for the finish
    double peck = 0;          // 0: no pecking
    double peck_retract = 0;  // with pecks
    double dwell = 0;         // seconds at the bottom of each plunge
    double approach = 0;      // fed through air before the nose meets material
    double finish_feed = 0;   // per revolution or per minute, as feed_by says
    double max_finish = 0;    // the most the finish may take in one pass
    // The texts as given, whole, for the outputs' headers and the refusals.
    std::string radius_text;
    std::string tool_text;  // --tool's, or --insert's
    std::string corner_text;
    std::string step_text;
    bool step_given = false;  // one of the step options given (else 5 degree steps)
    std::string pitch_text;
    std::string reach_text;
    std::string ball_text;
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

// One option of a request made without a command line: its long name
// ("--radius") and its value as it would be typed (a pair's two numbers
// with a blank between; a flag's is not read).
struct request_field {
    const char* name;
    const char* value;
};

// Maps a request through the same rows and rules as the command line: the
// defaults, each value's reading and every refusal, written as parse_options
// writes it. A status: EXIT_WRITTEN when the options are ready.
int map_request(const request_field* fields, std::size_t count, plan_options& options);

// Writes a refusal line, its control characters escaped so that it stays
// one line, and the hint for usage errors; gives the status.
int refuse(int status, const char* line);

// A plan whose output shows the program's cutting, laid out by a strategy
// that does not use the step given (rough-finish roughs by its stepover),
// is told so in one note line on standard error.
void note_unused_step(const plan_options& options);

inline constexpr std::size_t REFUSAL_SIZE = 512;
// The longest line refuse shows in full: a whole path and the words round it.
inline constexpr std::size_t LONGEST_REFUSAL = 4096 + REFUSAL_SIZE;

// A refusal formatted from its message text and values.
template <typename... Args>
int refuse_with(int status, conio::format_text<Args...> format, const Args&... args) {
    char line[REFUSAL_SIZE];
    conio::format(line, sizeof line, format, args...);
    return refuse(status, line);
}

}  // namespace plan
