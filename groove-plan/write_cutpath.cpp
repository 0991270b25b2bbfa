// The cutpath format: groove's own CUTPATH.OUT, through the one writer
// both programs link.
#include "cutpath_file/cutpath_file.hpp"
#include "groove-plan/writers.hpp"

namespace plan {

void write_cutpath(const groove_plan& plan, block_output::file& out) {
    cutpath_file::write_cutpath_file(
        [&out](const auto& format, const auto&... args) {
            block_output::print(out, format, args...);
        },
        plan.options.groove_radius, plan.options.tool_diameter, plan.cutpath);
}

}  // namespace plan
