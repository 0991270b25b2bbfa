#include "geometry/placement.hpp"

#include <algorithm>

#include "geometry/part_arc.hpp"

namespace geometry {

double tip_diameter(const placement& where, double doc) {
    const double depth = 2 * (where.centre_depth + doc);
    return where.side == groove_side::outside ? where.diameter - depth : where.diameter + depth;
}

double clearance_diameter(const placement& where, double clearance) {
    return where.side == groove_side::outside ? where.diameter + 2 * clearance
                                              : where.diameter - 2 * clearance;
}

double stop_z(const placement& where, double tool_radius, double x) {
    switch (where.reference) {
        case z_reference::left: return where.centre_z + x - tool_radius;
        case z_reference::right: return where.centre_z + x + tool_radius;
        case z_reference::centre: break;
    }
    return where.centre_z + x;
}

lathe_position position_of(const placement& where, double tool_radius, const stop& at) {
    const double diameter = tip_diameter(where, at.doc);
    return {stop_z(where, tool_radius, at.x), diameter,
            where.dial == dial_kind::diameter ? diameter : diameter / 2};
}

double dial_infeed(const placement& where, double deeper_by) {
    return where.dial == dial_kind::diameter ? 2 * deeper_by : deeper_by;
}

bool placement_fits(const placement& where, const stop_plan& plan, double clearance) {
    const stop deepest = deepest_stop(plan);
    const double deepest_diameter = tip_diameter(where, std::max(deepest.doc, 0.0));
    const double tip_low = std::min(tip_diameter(where, 0.0), deepest_diameter);
    return tip_low >= 0.0 && clearance_diameter(where, clearance) >= 0.0;
}

}  // namespace geometry
