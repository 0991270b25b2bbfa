// The moves of a convex form's program (convex_moves.cpp): a plunge per
// stop, then one finish pass round the arc.
#pragma once

#include "groove-plan/program_moves.hpp"

namespace plan {

// The moves of a placed convex plan, from the clearance diameter at
// start_z; gives the Z where they leave the tool.
double generate_convex_moves(const groove_plan& plan, double start_z, move_sink& sink);

}  // namespace plan
