#include "geometry/cutpath.hpp"

namespace geometry {

std::uint32_t count_cutpath_rows(const cutpath_input& input, std::uint32_t limit) {
    // The walk itself decides the count; the square root and cosine of an
    // angular walk are the price of counting exactly the rows that are written.
    std::uint32_t rows = 0;
    walk_cutpath(input, [&rows, limit](const cutpath_row&) { return ++rows <= limit; });
    return rows;
}

}  // namespace geometry
