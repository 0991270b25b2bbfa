// The rows of the cut path as the groove table walks them: the running X
// (linear steps) or the running angle (angular steps) is accumulated, each
// row adding to or subtracting from the stored double of the row before, so
// the rounding of every step decides where the table ends. Pure arithmetic:
// no I/O, no formatting.
#pragma once

#include <cmath>
#include <cstdint>

namespace geometry {

// The double nearest to 3.1415926535898 / 180, not the correctly rounded
// pi / 180: the printed tables depend on it.
inline constexpr double DEG_TO_RAD = 0.017453292519943334;
// Linear steps: a row while X is at least this.
inline constexpr double X_LOWER_BOUND = 0.0;
// Angular steps: a row while the angle is at most this.
inline constexpr double ANGLE_UPPER_BOUND = 90.0;

struct cutpath_input {
    double tool_radius;  // half the tool diameter
    double path_radius;  // groove radius less the tool radius
    bool linear;         // equal X steps (inches) rather than equal angle steps (degrees)
    double increment;    // the step of the chosen kind
};

struct cutpath_row {
    double x_pos;      // lateral position of the tool's centre
    double angle_deg;  // the running angle (angular steps; 0 for linear ones)
    double doc;        // depth of the tool's tip below the level of the arc's centre
};

// Calls visit(value) with the running X (linear steps) or the running
// angle (angular steps) of each row, in order, while it returns true: the
// one walk that decides where the table ends.
template <typename Visit>
void walk_running_value(const cutpath_input& input, Visit&& visit) {
    if (input.linear) {
        for (double x = input.path_radius; x >= X_LOWER_BOUND; x = x - input.increment) {
            if (!visit(x)) return;
        }
        return;
    }
    for (double angle = 0.0; angle <= ANGLE_UPPER_BOUND; angle = angle + input.increment) {
        if (!visit(angle)) return;
    }
}

// Calls visit(row) for each row, in order, while it returns true. The
// caller guarantees that the table ends (a positive increment large enough
// to change the running value); count_cutpath_rows tells how long it is.
template <typename Visit>
void walk_cutpath(const cutpath_input& input, Visit&& visit) {
    const double path_squared = input.path_radius * input.path_radius;
    if (input.linear) {
        walk_running_value(input, [&](double x) {
            return visit(cutpath_row{x, 0.0, std::sqrt(path_squared - x * x) + input.tool_radius});
        });
        return;
    }
    walk_running_value(input, [&](double angle) {
        const double x = input.path_radius * std::cos(angle * DEG_TO_RAD);
        return visit(cutpath_row{x, angle, std::sqrt(path_squared - x * x) + input.tool_radius});
    });
}

// The number of rows the walk gives, counted up to limit + 1 (so a caller
// can tell "more than limit" without walking an endless table: a step that
// is not positive, or too small to change the running value, counts as
// more than limit).
std::uint32_t count_cutpath_rows(const cutpath_input& input, std::uint32_t limit);

}  // namespace geometry
