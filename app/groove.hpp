// The groove program: its state, its constants and its routines.
#pragma once

#include <cstdint>

#include "app/table_file.hpp"
#include "geometry/cutpath.hpp"

// ---- Program state: global, living for the whole run. ----
extern const char outfile_name[12];
extern table_file outfile;
extern double groove_radius;
extern double tool_diameter;
extern int linear_mode;
extern double linear_inc;
extern double angular_inc;
extern double tool_radius;
extern double path_radius;
extern double x_pos;
extern double angle_deg;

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
// The most rows a table may have; smaller increments are refused.
inline constexpr std::uint32_t MAX_ROWS = 1000000;
// Sizes from here on could overflow the square of the path radius.
inline constexpr double SIZE_LIMIT = 1e154;

// ---- Routines. ----
void screen_init();
int ask_key(const char* prompt);
void write_table();

// The whole run; gives the exit status. The arguments are read only for
// --help and --version; any other is ignored.
int groove_run(int argc = 0, const char* const* argv = nullptr);
