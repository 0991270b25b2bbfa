// The angle constants the geometry shares. Pure: no I/O.
#pragma once

namespace geometry {

// The correctly rounded pi / 180, for everything but the groove table's
// own accumulated walk (cutpath.hpp keeps the table's constant).
inline constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;

// Below this a direction's cosine or sine counts as zero.
inline constexpr double AXIS_SLACK = 1e-15;

}  // namespace geometry
