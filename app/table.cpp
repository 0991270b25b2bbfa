// write_table: the header lines and one row per step of the tool's centre.
#include "app/groove.hpp"
#include "cutpath_file/cutpath_file.hpp"
#include "geometry/cutpath.hpp"

void write_table() {
    const geometry::cutpath_input input{tool_radius, path_radius, linear_mode != 0,
                                        linear_mode != 0 ? linear_inc : angular_inc};
    cutpath_file::write_cutpath_file(
        [](const auto& format, const auto&... args) {
            block_output::print(outfile, format, args...);
        },
        groove_radius, tool_diameter, input,
        [](const geometry::cutpath_row& step) {
            x_pos = step.x_pos;
            angle_deg = step.angle_deg;
        });
}
