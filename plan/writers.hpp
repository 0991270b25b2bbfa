// One writer per output format, each over the same plan. A writer only
// writes: the plan was checked when it was made, and the output's own
// failures are kept in the output file.
#pragma once

#include "block_output/block_output.hpp"
#include "plan/groove_plan.hpp"

namespace plan {

void write_table(const groove_plan& plan, block_output::file& out);
void write_csv(const groove_plan& plan, block_output::file& out);
void write_gcode(const groove_plan& plan, block_output::file& out);
void write_svg(const groove_plan& plan, block_output::file& out);
void write_cutpath(const groove_plan& plan, block_output::file& out);

// The step line of a header, shared by the table, the G-code and the
// picture: how the stops were laid out.
void describe_steps(const groove_plan& plan, char* text, std::size_t size);

}  // namespace plan
