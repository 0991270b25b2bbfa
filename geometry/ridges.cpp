#include "geometry/ridges.hpp"

#include <algorithm>
#include <cmath>

namespace geometry {

namespace {

constexpr double QUARTER_TURN_DEG = 90.0;
// Below this a direction's cosine or sine counts as zero.
constexpr double AXIS_SLACK = 1e-15;
// A scan of the gap finds the bracket of the highest ridge; a golden
// section search then closes on it.
constexpr int SCAN_POINTS = 16;
constexpr int SEARCH_ROUNDS = 80;
constexpr double GOLDEN_RATIO_CONJUGATE = 0.6180339887498949;
// Equal angle steps: the bands only reach the gaps near the wall. Gaps
// whose cusp agrees with the two-nose one this closely are past them.
constexpr double SETTLED = 1e-12;

// The farthest distance from O along (cosine, sine) that a plunge of the
// stop cut, or -1 when it cut nothing there.
double farthest_cut(const groove_shape& shape, const stop& at, double cosine, double sine) {
    const double radius = shape.groove_radius;
    const double tool = shape.tool_radius;
    const double centre_depth = at.doc - tool;  // the stop's centre below O
    double farthest = -1.0;
    // The disc: |s u - c| <= r, u the unit direction.
    const double along = at.x * cosine + centre_depth * sine;
    const double across = at.x * sine - centre_depth * cosine;
    const double room = tool * tool - across * across;
    if (room >= 0.0) farthest = std::min(along + std::sqrt(room), radius);
    // The band: |s cos - x| <= r, and s sin <= the centre's depth.
    double low = 0.0;
    double high = radius;
    if (std::fabs(cosine) < AXIS_SLACK) {
        if (std::fabs(at.x) > tool) return farthest;
    } else {
        const double first = (at.x - tool) / cosine;
        const double second = (at.x + tool) / cosine;
        low = std::max(low, std::min(first, second));
        high = std::min(high, std::max(first, second));
    }
    if (sine > AXIS_SLACK) high = std::min(high, centre_depth / sine);
    if (low <= high) farthest = std::max(farthest, high);
    return farthest;
}

}  // namespace

ridge two_nose_cusp(const groove_shape& shape, double half_angle_deg) {
    const double path = shape.path_radius();
    const double radians = half_angle_deg * RADIANS_PER_DEGREE;
    const double across = path * std::sin(radians);
    const double room = shape.tool_radius * shape.tool_radius - across * across;
    if (room < 0.0) return {shape.groove_radius - path * std::cos(radians), half_angle_deg, false};
    return {shape.groove_radius - path * std::cos(radians) - std::sqrt(room), half_angle_deg, true};
}

double ridge_along(const groove_shape& shape, const stop* stops, std::uint32_t count,
                   double direction_deg) {
    const double radians = direction_deg * RADIANS_PER_DEGREE;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    double farthest = 0.0;
    for (std::uint32_t index = 0; index < count; ++index) {
        farthest = std::max(farthest, farthest_cut(shape, stops[index], cosine, sine));
    }
    return shape.groove_radius - farthest;
}

namespace {

// The gap's own stops and one more either side, for their bands.
struct gap_stops {
    stop neighbours[4];
    std::uint32_t count;
};

gap_stops stops_around(const stop_plan& plan, std::uint32_t gap) {
    gap_stops around{};
    const std::uint32_t first = gap == 0 ? 0 : gap - 1;
    const std::uint32_t last = std::min(gap + 2, plan.stop_count() - 1);
    for (std::uint32_t index = first; index <= last; ++index) {
        around.neighbours[around.count++] = stop_at(plan, index);
    }
    return around;
}

}  // namespace

double gap_ridge_along(const stop_plan& plan, std::uint32_t gap, double direction_deg) {
    const gap_stops around = stops_around(plan, gap);
    return ridge_along(plan.shape, around.neighbours, around.count, direction_deg);
}

ridge gap_cusp(const stop_plan& plan, std::uint32_t gap) {
    const gap_stops around = stops_around(plan, gap);
    const stop left = stop_at(plan, gap);
    const stop right = stop_at(plan, gap + 1);
    const auto height = [&](double direction) {
        return ridge_along(plan.shape, around.neighbours, around.count, direction);
    };
    // The ridge rises from nothing at one stop and falls to nothing at the
    // other: scan for the highest sample, then search its bracket.
    const double width = right.angle_deg - left.angle_deg;
    int best = 1;
    double best_height = -1.0;
    for (int point = 1; point < SCAN_POINTS; ++point) {
        const double value = height(left.angle_deg + width * point / SCAN_POINTS);
        if (value > best_height) {
            best_height = value;
            best = point;
        }
    }
    double low = left.angle_deg + width * (best - 1) / SCAN_POINTS;
    double high = left.angle_deg + width * (best + 1) / SCAN_POINTS;
    double inner_low = high - GOLDEN_RATIO_CONJUGATE * (high - low);
    double inner_high = low + GOLDEN_RATIO_CONJUGATE * (high - low);
    double value_low = height(inner_low);
    double value_high = height(inner_high);
    for (int round = 0; round < SEARCH_ROUNDS && high - low > 1e-13; ++round) {
        if (value_low < value_high) {
            low = inner_low;
            inner_low = inner_high;
            value_low = value_high;
            inner_high = low + GOLDEN_RATIO_CONJUGATE * (high - low);
            value_high = height(inner_high);
        } else {
            high = inner_high;
            inner_high = inner_low;
            value_high = value_low;
            inner_low = high - GOLDEN_RATIO_CONJUGATE * (high - low);
            value_low = height(inner_low);
        }
    }
    ridge found{best_height, left.angle_deg + width * best / SCAN_POINTS, true};
    if (value_low > found.height) found = {value_low, inner_low, true};
    if (value_high > found.height) found = {value_high, inner_high, true};
    const double half_angle = (right.angle_deg - left.angle_deg) / 2;
    found.noses_meet = plan.shape.path_radius() * std::sin(half_angle * RADIANS_PER_DEGREE) <=
                       plan.shape.tool_radius;
    return found;
}

worst_ridge worst_cusp(const stop_plan& plan) {
    worst_ridge result{{0.0, 0.0, true}, 0, true};
    const std::uint32_t gaps = plan.stop_count() - 1;
    for (std::uint32_t gap = 0; gap < gaps; ++gap) {
        const ridge found = gap_cusp(plan, gap);
        if (!found.noses_meet) result.every_noses_meet = false;
        if (found.height > result.worst.height) {
            result.worst = found;
            result.gap = gap;
        }
    }
    return result;
}

double largest_step_for_cusp(const groove_shape& shape, double target) {
    const double path = shape.path_radius();
    const double reach = shape.groove_radius - target;
    const double cosine =
        (reach * reach + path * path - shape.tool_radius * shape.tool_radius) / (2 * reach * path);
    return 2 * std::acos(std::clamp(cosine, -1.0, 1.0)) / RADIANS_PER_DEGREE;
}

std::uint32_t steps_for_cusp(const groove_shape& shape, double target) {
    const double path = shape.path_radius();
    if (path == 0.0) return 1;
    std::uint32_t steps = 1;
    // Two noses always meet at least rho - r from O: a target deeper than
    // that bounds no step, and the search starts from one step.
    if (shape.groove_radius - target > path - shape.tool_radius) {
        const double largest = largest_step_for_cusp(shape, target);
        if (!(largest > 0)) return MAX_STOPS + 1;
        const double needed = std::ceil(QUARTER_TURN_DEG / largest * (1.0 - STEP_TOLERANCE));
        if (!(needed < MAX_STOPS)) return MAX_STOPS + 1;
        steps = static_cast<std::uint32_t>(std::max(needed, 1.0));
    }
    // The bands lower the ridges near the wall, so a coarser step may still
    // keep every gap within the target where few gaps are left.
    const auto fits = [&shape, target](std::uint32_t candidate) {
        const stop_plan plan = plan_equal_angles(shape, candidate, false);
        const double settled = two_nose_cusp(shape, QUARTER_TURN_DEG / candidate / 2).height;
        for (std::uint32_t gap = 0; gap < candidate; ++gap) {
            const double height = gap_cusp(plan, gap).height;
            if (height > target) return false;
            // Past the bands every gap has the two-nose cusp.
            if (std::fabs(height - settled) <= SETTLED * shape.groove_radius) break;
        }
        return true;
    };
    while (steps > 1 && fits(steps - 1)) --steps;
    while (!fits(steps) && steps < MAX_STOPS) ++steps;
    return steps;
}

std::uint32_t steps_for_max_cut(const groove_shape& shape, double max_cut) {
    const double arc = shape.path_radius() * QUARTER_TURN_DEG * RADIANS_PER_DEGREE;
    const double steps = std::ceil(arc / max_cut * (1.0 - STEP_TOLERANCE));
    if (!(steps < MAX_STOPS)) return MAX_STOPS + 1;
    return static_cast<std::uint32_t>(std::max(steps, 1.0));
}

}  // namespace geometry
