// The groove program: what its dialogue gathers, its constants and its
// routines.
#pragma once

#include <cstdint>
#include <optional>

#include "geometry/cutpath.hpp"
#include "geometry/limits.hpp"
#include "groove/table_file.hpp"

namespace groove {

// The output file's name, relative to the current directory.
extern const char outfile_name[12];

// The answers of the dialogue, handed to the table writer. Lengths in
// inches; the increment is the chosen mode's, in inches or degrees.
struct groove_inputs {
    double groove_radius = 0;
    double tool_diameter = 0;
    bool linear = false;  // linear increments, else angular ones
    double increment = 0;
};

// ---- Constants. ----
inline constexpr double DEFAULT_GROOVE_RADIUS = 1.0;
inline constexpr double DEFAULT_TOOL_DIAMETER = 0.25;
inline constexpr double DEFAULT_LINEAR_INC = 0.0625;
inline constexpr double DEFAULT_ANGULAR_INC = 5.0;
inline constexpr double HALF = 0.5;
using geometry::ANGLE_UPPER_BOUND;
using geometry::DEG_TO_RAD;
using geometry::X_LOWER_BOUND;
inline constexpr std::int16_t ALERT_FREQUENCY = 440;
inline constexpr std::int32_t ALERT_DURATION = 100;
inline constexpr int EXIT_TABLE_WRITTEN = 0;
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_INFORMATION_SHOWN = 0;  // --help, --version
// The most rows a table may have (smaller increments are refused), and
// the sizes refused, as groove-plan refuses them.
using geometry::MAX_ROWS;
using geometry::SIZE_LIMIT;

// ---- Routines. ----
void screen_init();
int ask_key(const char* prompt);
// The four questions; nothing when a reply was refused and the run ends
// (the refusal has been shown).
std::optional<groove_inputs> ask_inputs();
// The whole table into `file`, which stays open.
void write_table(table_file& file, const groove_inputs& inputs);

// The whole run; gives the exit status. The arguments are read only for
// --help and --version; any other is ignored.
int groove_run(int argc = 0, const char* const* argv = nullptr);

}  // namespace groove
