// write_table: the header lines and one row per step of the tool's centre.
#include "cutpath_file/cutpath_file.hpp"
#include "geometry/cutpath.hpp"
#include "groove/groove.hpp"

namespace groove {

void write_table(table_file& file, const groove_inputs& inputs) {
    const double tool_radius = inputs.tool_diameter * HALF;
    const double path_radius = inputs.groove_radius - tool_radius;
    const geometry::cutpath_input input{tool_radius, path_radius, inputs.linear, inputs.increment};
    cutpath_file::write_cutpath_file(
        [&file](const auto& format, const auto&... args) {
            block_output::print(file, format, args...);
        },
        inputs.groove_radius, inputs.tool_diameter, input);
}

}  // namespace groove
