// write_table: the header lines and one row per step of the tool's centre.
#include "app/groove.hpp"
#include "app/messages.hpp"
#include "geometry/cutpath.hpp"

void write_table() {
    // The row format is parsed once for the whole table.
    const conio::prepared_format row(messages::FILE_ROW);
    table_print(outfile, messages::FILE_GROOVE_RADIUS, groove_radius);
    table_print(outfile, messages::FILE_TOOL_DIAMETER, tool_diameter);
    table_print(outfile, messages::FILE_HEADINGS, messages::HEADING_X, messages::HEADING_DOC);
    const geometry::cutpath_input input{tool_radius, path_radius, linear_mode != 0,
                                        linear_mode != 0 ? linear_inc : angular_inc};
    geometry::walk_cutpath(input, [&row](const geometry::cutpath_row& step) {
        x_pos = step.x_pos;
        angle_deg = step.angle_deg;
        table_print(outfile, row, x_pos, step.doc);
        return true;
    });
}
