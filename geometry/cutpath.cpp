#include "geometry/cutpath.hpp"

namespace geometry {

std::uint32_t count_cutpath_rows(const cutpath_input& input, std::uint32_t limit) {
    // The running value alone decides where the walk ends: counting it
    // needs no cosine or square root, and gives exactly the rows written.
    std::uint32_t rows = 0;
    walk_running_value(input, [&rows, limit](double) { return ++rows <= limit; });
    return rows;
}

}  // namespace geometry
