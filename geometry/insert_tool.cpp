#include "geometry/insert_tool.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/golden_section.hpp"

namespace geometry {

namespace {

constexpr double QUARTER_TURN_DEG = 90.0;
constexpr double HALF_TURN_DEG = 180.0;
// The staircase's ridges peak where a bottom meets the next stop's side:
// a scan finds the bracket, a golden section search closes on it.
constexpr int SCAN_POINTS = 48;
constexpr int SEARCH_ROUNDS = 80;
// The gap's own ridge, so found, is taken this share higher when it bounds
// the points other plunges could reach.
constexpr double OWN_MARGIN = 0.01;

double squared(double value) { return value * value; }

// The centre stop: the insert centred, both corners on the arc.
stop centre_stop(const groove_shape& shape) {
    const double path = shape.path_radius();
    const double depth = std::sqrt(std::max(squared(path) - squared(shape.flat_half), 0.0));
    return {QUARTER_TURN_DEG, 0.0, depth + shape.tool_radius};
}

// The first flank's stop with its +x corner's centre at lateral corner_x.
stop stop_at_corner_x(const groove_shape& shape, double corner_x) {
    const double path = shape.path_radius();
    const double depth = std::sqrt(std::max((path - corner_x) * (path + corner_x), 0.0));
    return {std::atan2(depth, corner_x) / RADIANS_PER_DEGREE, corner_x - shape.flat_half,
            depth + shape.tool_radius};
}

// The highest ridge left by `stops` over the directions low_deg..high_deg.
ridge highest_between(const groove_shape& shape, const std::vector<stop>& stops, double low_deg,
                      double high_deg) {
    const auto height = [&](double direction) {
        return ridge_along(shape, stops.data(), static_cast<std::uint32_t>(stops.size()),
                           direction);
    };
    const peak top = scanned_peak(height, low_deg, high_deg, SCAN_POINTS, SEARCH_ROUNDS);
    ridge found{top.value, top.at, true};
    // The centre line's ridge peaks at 90 degrees itself.
    if (low_deg < QUARTER_TURN_DEG && QUARTER_TURN_DEG < high_deg) {
        const double centre = height(QUARTER_TURN_DEG);
        if (centre > found.height) found = {centre, QUARTER_TURN_DEG, true};
    }
    return found;
}

}  // namespace

double flank_end_deg(const groove_shape& shape) {
    return shape.tool().flank_end_deg(shape.path_radius());
}

double flank_lateral_span(const groove_shape& shape) {
    return shape.tool().flank_lateral_span(shape.path_radius());
}

stop insert_stop_at_angle(const groove_shape& shape, double angle_deg) {
    const double end = flank_end_deg(shape);
    if (angle_deg >= end && angle_deg <= HALF_TURN_DEG - end) return centre_stop(shape);
    const bool far_flank = angle_deg > QUARTER_TURN_DEG;
    const double theta = (far_flank ? HALF_TURN_DEG - angle_deg : angle_deg) * RADIANS_PER_DEGREE;
    const double path = shape.path_radius();
    const stop near{angle_deg, path * std::cos(theta) - shape.flat_half,
                    path * std::sin(theta) + shape.tool_radius};
    if (!far_flank) return near;
    return {angle_deg, -near.x, near.doc};
}

stop insert_flank_stop(const stop_plan& plan, std::uint32_t index) {
    const groove_shape& shape = plan.shape;
    const bool last = index + 1 >= plan.stops_per_flank;
    if ((last && plan.centre_reached) || flank_lateral_span(shape) == 0.0) {
        return centre_stop(shape);
    }
    if (plan.kind == step_kind::angular) {
        return insert_stop_at_angle(shape, std::fmin(index * plan.step, flank_end_deg(shape)));
    }
    const double x = std::fmax(flank_lateral_span(shape) - index * plan.step, 0.0);
    if (x == 0.0) return centre_stop(shape);
    return stop_at_corner_x(shape, x + shape.flat_half);
}

double centre_line_ridge(const groove_shape& shape) {
    return shape.groove_radius - centre_stop(shape).doc;
}

namespace {

// A stop's contact angle from its own flank's wall, in radians (the
// centre stop's is where the flanks end).
double flank_angle(const groove_shape& shape, const stop& at) {
    const double degrees = at.angle_deg < QUARTER_TURN_DEG   ? at.angle_deg
                           : at.angle_deg > QUARTER_TURN_DEG ? HALF_TURN_DEG - at.angle_deg
                                                             : flank_end_deg(shape);
    return degrees * RADIANS_PER_DEGREE;
}

// Bounds on how far from O a plunge to a stop of the gap's own flank cuts
// within the gap's directions low..high (flank angles), each of which only
// falls as the walk goes on away from the gap, so that once it is below
// the points that matter no later stop of the walk can reach them either.
//
// Nearer the centre (contact angle t >= high): only the leading corner's
// disc and the band above the corners lie at directions below t; the
// disc reaches at most rho cos(t - high) + r there, the band's points at
// most its outer bottom corner's distance or where the direction high
// leaves its side. The centre stop is this at the flanks' end, and a stop
// of the other flank cuts nothing on this side of the centre line that
// the centre stop does not.
double reach_bound_nearer_centre(const groove_shape& shape, double t, double high) {
    const double rho = shape.path_radius();
    const double r = shape.tool_radius;
    const double corner = rho * std::cos(t - high) + r;
    const double side = rho * std::cos(t) + r;
    const double band = std::min(std::hypot(side, rho * std::sin(t)), side / std::cos(high));
    return std::max(corner, band);
}

// Nearer the wall (t <= low): the leading corner's disc as above; the
// trailing corner's disc, at most its centre's distance plus r; the flat
// bottom, at most its end nearest the wall within the directions from low
// on (none once the whole of it lies below low); the band never beyond
// its depth over sin(low), which is below rho.
double reach_bound_nearer_wall(const groove_shape& shape, double t, double low) {
    if (!(std::sin(low) > 0.0)) return shape.groove_radius;
    const double rho = shape.path_radius();
    const double r = shape.tool_radius;
    const double f = shape.flat_half;
    const double leading = rho * std::cos(low - t) + r;
    const double trailing =
        std::sqrt(std::max(squared(rho) - 4 * f * rho * std::cos(t) + 4 * f * f, 0.0)) + r;
    const double bottom_depth = rho * std::sin(t) + r;
    const double reach_x = bottom_depth / std::tan(low);
    const double bottom = reach_x < rho * std::cos(t) - 2 * f
                              ? -1.0
                              : std::hypot(std::min(rho * std::cos(t), reach_x), bottom_depth);
    const double band = rho * std::sin(t) / std::sin(low);
    return std::max({leading, trailing, bottom, band});
}

// The gap's own two stops, then every other whose plunge reaches the gap.
// The gap's own two plunges bound the ridge: only points within that
// height of the arc (and between the two stops' directions) can be cut by
// any other, so only the plunges that reach those points laterally and
// go as deep as the shallowest of them take part (a plunge cuts nothing
// below its bottom), and of those the ones that reach that far from O
// between the two directions. own_ridge: the two's ridge.
std::vector<stop> stops_reaching(const stop_plan& plan, std::uint32_t gap, ridge& own_ridge) {
    const groove_shape& shape = plan.shape;
    const std::uint32_t count = plan.stop_count();
    const stop left = stop_at(plan, gap);
    const stop right = stop_at(plan, gap + 1);
    std::vector<stop> stops{left, right};
    const ridge own = highest_between(shape, stops, left.angle_deg, right.angle_deg);
    own_ridge = own;
    // (With a margin for the search's closing on the peak.)
    const double inner = shape.groove_radius - std::max(own.height, 0.0) * (1 + OWN_MARGIN);
    const double radii[] = {inner, shape.groove_radius};
    double lowest = shape.groove_radius;
    double highest = -shape.groove_radius;
    for (const double angle : {left.angle_deg, right.angle_deg}) {
        for (const double radius : radii) {
            const double lateral = radius * std::cos(angle * RADIANS_PER_DEGREE);
            lowest = std::min(lowest, lateral);
            highest = std::max(highest, lateral);
        }
    }
    const double shallowest = inner * std::min(std::sin(left.angle_deg * RADIANS_PER_DEGREE),
                                               std::sin(right.angle_deg * RADIANS_PER_DEGREE));
    // Stops run from +x to -x: walk out either way while a plunge's width
    // still reaches the gap's lateral range; toward a wall the stops only
    // get shallower, so the first too shallow there ends the walk. Within
    // the gap's own flank the bounds above end it as soon as they allow.
    const double half = shape.half_width();
    const bool first_flank =
        left.angle_deg < QUARTER_TURN_DEG && right.angle_deg < QUARTER_TURN_DEG;
    const bool far_flank = left.angle_deg > QUARTER_TURN_DEG && right.angle_deg > QUARTER_TURN_DEG;
    const double low = std::min(flank_angle(shape, left), flank_angle(shape, right));
    const double high = std::max(flank_angle(shape, left), flank_angle(shape, right));
    // How far from O a plunge to a stop cut within the gap's directions.
    const cutter tool = shape.tool();
    const auto reach_within = [&](const stop& other) {
        return tool.plunge_reach_within(other.x, other.doc, shape.groove_radius, left.angle_deg,
                                        right.angle_deg);
    };
    // Whether no stop past `other` (on the walk toward +x or -x) can reach
    // the points that matter.
    const auto walk_ends = [&](const stop& other, bool toward_plus_x) {
        const bool same_flank = first_flank ? other.angle_deg < QUARTER_TURN_DEG
                                            : far_flank && other.angle_deg > QUARTER_TURN_DEG;
        if (!same_flank) return false;
        const double t = flank_angle(shape, other);
        // Toward +x is toward the first wall: nearer the wall on the first
        // flank, nearer the centre on the far one.
        const bool nearer_wall = toward_plus_x == first_flank;
        return (nearer_wall ? reach_bound_nearer_wall(shape, t, low)
                            : reach_bound_nearer_centre(shape, t, high)) < inner;
    };
    for (std::uint32_t index = gap; index-- > 0;) {
        const stop other = stop_at(plan, index);
        if (other.x - half > highest) break;
        if (other.doc < shallowest) {
            if (other.x >= 0.0) break;
            continue;
        }
        if (reach_within(other) >= inner) {
            stops.push_back(other);
        } else if (walk_ends(other, true)) {
            break;
        }
    }
    for (std::uint32_t index = gap + 2; index < count; ++index) {
        const stop other = stop_at(plan, index);
        if (other.x + half < lowest) break;
        if (other.doc < shallowest) {
            if (other.x <= 0.0) break;
            continue;
        }
        if (reach_within(other) >= inner) {
            stops.push_back(other);
        } else if (walk_ends(other, false)) {
            break;
        }
    }
    return stops;
}

}  // namespace

ridge insert_gap_cusp(const stop_plan& plan, std::uint32_t gap) {
    ridge own{};
    const std::vector<stop> stops = stops_reaching(plan, gap, own);
    if (stops.size() == 2) return own;
    return highest_between(plan.shape, stops, stops[0].angle_deg, stops[1].angle_deg);
}

double insert_gap_ridge_along(const stop_plan& plan, std::uint32_t gap, double direction_deg) {
    ridge own{};
    const std::vector<stop> stops = stops_reaching(plan, gap, own);
    return ridge_along(plan.shape, stops.data(), static_cast<std::uint32_t>(stops.size()),
                       direction_deg);
}

std::uint32_t insert_steps_for_cusp(const groove_shape& shape, double target, bool both_flanks,
                                    gap_cusps* cusps) {
    if (flank_lateral_span(shape) == 0.0) return 1;
    if (target < centre_line_ridge(shape)) return MAX_STOPS + 1;
    const auto fits = [&](std::uint32_t steps, gap_cusps& found) {
        found = gap_cusps(plan_cusp_steps(shape, steps, both_flanks));
        return found.worst().worst.height <= target;
    };
    // The counts first * k + offset, k from 1; with both flanks a stop at
    // the centre changes the ridges there, so odd and even counts are
    // searched apart.
    const auto fewest = [&fits](std::uint32_t first, std::uint32_t offset, gap_cusps& kept) {
        const std::uint32_t most = (MAX_STOPS - 1 - offset) / first;
        std::uint32_t too_few = 0;
        std::uint32_t enough = 1;
        gap_cusps found;
        while (!fits(first * enough + offset, found)) {
            if (enough == most) return MAX_STOPS + 1;
            too_few = enough;
            enough = std::min(most, 2 * enough);
        }
        kept = std::move(found);
        while (enough - too_few > 1) {
            const std::uint32_t middle = too_few + (enough - too_few) / 2;
            if (fits(first * middle + offset, found)) {
                enough = middle;
                kept = std::move(found);
            } else {
                too_few = middle;
            }
        }
        return first * enough + offset;
    };
    gap_cusps chosen;
    std::uint32_t steps = 0;
    if (both_flanks) {
        gap_cusps odd;
        const std::uint32_t even_steps = fewest(2, 0, chosen);
        const std::uint32_t odd_steps = fewest(2, 1, odd);
        steps = even_steps;
        if (odd_steps < even_steps) {
            steps = odd_steps;
            chosen = std::move(odd);
        }
    } else {
        steps = fewest(1, 0, chosen);
    }
    if (cusps != nullptr && steps <= MAX_STOPS) *cusps = std::move(chosen);
    return steps;
}

}  // namespace geometry
