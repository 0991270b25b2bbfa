// The groove program: its state, its constants and its routines.
#pragma once

#include <cstdint>

#include "app/table_file.hpp"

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
inline constexpr double X_LOWER_BOUND = 0.0;
inline constexpr double ANGLE_UPPER_BOUND = 90.0;
// The double nearest to 3.1415926535898 / 180, not the correctly rounded
// pi / 180: the printed tables depend on it.
inline constexpr double DEG_TO_RAD = 0.017453292519943334;
inline constexpr std::int16_t ALERT_FREQUENCY = 440;
inline constexpr std::int32_t ALERT_DURATION = 100;
inline constexpr int EXIT_TABLE_WRITTEN = 0;
inline constexpr int EXIT_FAILED = 1;
// The most rows a table may have; smaller increments are refused.
inline constexpr double MAX_ROWS = 1000000.0;
// Sizes from here on could overflow the square of the path radius.
inline constexpr double SIZE_LIMIT = 1e154;

// ---- Routines. ----
void screen_init();
int ask_key(const char* prompt);
void write_table();

// The whole run; gives the exit status.
int groove_run();
