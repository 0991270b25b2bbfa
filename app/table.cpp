// write_table: the header lines and one row per step of the tool's centre.
#include <cmath>

#include "app/groove.hpp"
#include "app/messages.hpp"

namespace {

// The row format is parsed once for the whole table.
void write_row(const conio::prepared_format& row, double doc) {
    table_print(outfile, row, x_pos, doc);
}

}  // namespace

void write_table() {
    const conio::prepared_format row(messages::FILE_ROW);
    table_print(outfile, messages::FILE_GROOVE_RADIUS, groove_radius);
    table_print(outfile, messages::FILE_TOOL_DIAMETER, tool_diameter);
    table_print(outfile, messages::FILE_HEADINGS, messages::HEADING_X, messages::HEADING_DOC);
    const double path_squared = path_radius * path_radius;
    if (linear_mode != 0) {
        // The running X is accumulated: each row subtracts from the last.
        for (x_pos = path_radius; x_pos >= X_LOWER_BOUND; x_pos = x_pos - linear_inc) {
            write_row(row, std::sqrt(path_squared - x_pos * x_pos) + tool_radius);
        }
        return;
    }
    for (angle_deg = 0.0; angle_deg <= ANGLE_UPPER_BOUND; angle_deg = angle_deg + angular_inc) {
        const double radians = angle_deg * DEG_TO_RAD;
        x_pos = path_radius * std::cos(radians);
        write_row(row, std::sqrt(path_squared - x_pos * x_pos) + tool_radius);
    }
}
