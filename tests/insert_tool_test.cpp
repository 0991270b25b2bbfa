// A flat grooving insert's stops and the staircase its plunges leave,
// against numbers worked here another way: the staircase's steps by hand
// (where a stop's bottom meets the next stop's side or corner) and every
// ridge by marching in from the arc against a point-in-cut test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/insert_tool.hpp"
#include "geometry/ridges.hpp"
#include "geometry/stops.hpp"

namespace {

using geometry::groove_shape;
using geometry::step_kind;

constexpr double PI = 3.14159265358979323846;
// R 1 in, a 0.25 in insert with 0.03 in corners: f = 0.095, rho = 0.97.
constexpr double R = 1.0;
constexpr double WIDTH = 0.25;
constexpr double CORNER = 0.03;
constexpr double FLAT_HALF = WIDTH / 2 - CORNER;
constexpr double RHO = R - CORNER;
constexpr groove_shape INSERT{R, CORNER, FLAT_HALF};

// True when a plunge to the stop cut the point (lateral, depth below O):
// the band of the insert's width above its corners' centres, the strip
// between the corners down to its bottom, or a corner's disc.
bool cut_by(const groove_shape& shape, const geometry::stop& at, double lateral, double depth) {
    const double corner_depth = at.doc - shape.tool_radius;
    const double across = std::fabs(lateral - at.x);
    if (across <= shape.half_width() && depth <= corner_depth) return true;
    if (across <= shape.flat_half && depth <= at.doc) return true;
    const double off = across - shape.flat_half;
    return off * off + (depth - corner_depth) * (depth - corner_depth) <=
           shape.tool_radius * shape.tool_radius;
}

// The ridge along a direction: marched in from the arc until some plunge
// cut, then closed on by bisection.
double marched_ridge(const geometry::stop_plan& plan, double direction_deg) {
    const double cosine = std::cos(direction_deg * PI / 180);
    const double sine = std::sin(direction_deg * PI / 180);
    const auto cut = [&](double reach) {
        for (std::uint32_t index = 0; index < plan.stop_count(); ++index) {
            if (cut_by(plan.shape, geometry::stop_at(plan, index), reach * cosine, reach * sine)) {
                return true;
            }
        }
        return false;
    };
    const double radius = plan.shape.groove_radius;
    const double step = 1e-3 * radius;
    double uncut = radius;
    if (cut(uncut)) return 0.0;
    double reach = radius - step;
    while (reach > 0 && !cut(reach)) {
        uncut = reach;
        reach -= step;
    }
    for (int round = 0; round < 50; ++round) {
        const double middle = (uncut + reach) / 2;
        (cut(middle) ? reach : uncut) = middle;
    }
    return radius - uncut;
}

TEST(InsertStops, CornerOnTheArcAndBothAtTheCentre) {
    const double end = std::acos(FLAT_HALF / RHO) * 180 / PI;
    EXPECT_NEAR(geometry::flank_end_deg(INSERT), end, 1e-12);
    EXPECT_NEAR(geometry::flank_lateral_span(INSERT), RHO - FLAT_HALF, 1e-15);
    // The round nose is the insert with no flat.
    EXPECT_EQ(geometry::flank_end_deg(groove_shape{1.0, 0.125}), 90.0);
    for (const double angle : {0.0, 10.0, 45.0, end - 1e-3, 120.0, 180.0}) {
        SCOPED_TRACE(angle);
        const geometry::stop at = geometry::stop_at_angle(INSERT, angle);
        // The leading corner's centre (+x corner on the first flank, -x on
        // the far one) lies on the corner path at the stop's angle.
        const double corner_x = at.x + (angle < 90 ? FLAT_HALF : -FLAT_HALF);
        EXPECT_NEAR(corner_x, RHO * std::cos(angle * PI / 180), 1e-12);
        EXPECT_NEAR(at.doc - CORNER, RHO * std::sin(angle * PI / 180), 1e-12);
    }
    const geometry::stop centre = geometry::stop_at_angle(INSERT, 90.0);
    EXPECT_EQ(centre.x, 0.0);
    EXPECT_NEAR(centre.doc, std::sqrt(RHO * RHO - FLAT_HALF * FLAT_HALF) + CORNER, 1e-15);
    EXPECT_NEAR(geometry::centre_line_ridge(INSERT), 0.0046633, 1e-7);
}

TEST(InsertRidges, StaircaseOfLinearStepsByHand) {
    // Middles at 0.875, 0.75, ... 0.125 and the centre: the ridge of gap k
    // peaks where stop k's bottom (depth d) meets stop k + 1's side (its
    // corner, or the wall above the corner's centre).
    const geometry::stop_plan plan =
        geometry::plan_stops(INSERT, step_kind::linear, 0.125, false, false);
    ASSERT_EQ(plan.stop_count(), 8u);
    ASSERT_TRUE(plan.centre_reached);
    const auto corner_depth = [](double middle) {
        const double corner_x = middle + FLAT_HALF;
        return std::sqrt(RHO * RHO - corner_x * corner_x);
    };
    for (std::uint32_t gap = 0; gap < 7; ++gap) {
        SCOPED_TRACE(gap);
        const double middle = 0.875 - 0.125 * gap;
        const double next = middle - 0.125;
        const double bottom = corner_depth(middle) + CORNER;
        const double next_centre =
            next == 0.0 ? std::sqrt(RHO * RHO - FLAT_HALF * FLAT_HALF) : corner_depth(next);
        const double below = bottom - next_centre;
        const double side = below <= 0 ? CORNER : std::sqrt(CORNER * CORNER - below * below);
        double expected = R - std::hypot(next + FLAT_HALF + side, bottom);
        // The last gap holds half the centre line's ridge too.
        if (gap == 6) expected = std::max(expected, geometry::centre_line_ridge(INSERT));
        EXPECT_NEAR(geometry::gap_cusp(plan, gap).height, expected, 1e-9);
    }
    // Worked once more by hand: gap 0 peaks at (0.875, 0.03), the edge's
    // bottom meeting the next stop's wall.
    EXPECT_NEAR(geometry::gap_cusp(plan, 0).height, 1 - std::hypot(0.875, 0.03), 1e-9);
}

TEST(InsertRidges, GapCuspsAgainstTheMarchedRidge) {
    const struct {
        groove_shape shape;
        step_kind kind;
        double step;
        bool both;
    } cases[] = {
        {INSERT, step_kind::angular, 5.0, true},
        {INSERT, step_kind::linear, 0.03, false},          // steps finer than the corner
        {INSERT, step_kind::angular, 7.0, false},          // the flank short of the centre
        {{25.0, 0.4, 1.1}, step_kind::linear, 1.5, true},  // 3 mm insert, 0.4 mm corners
    };
    constexpr int SAMPLES = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape.groove_radius << " " << c.step);
        const geometry::stop_plan plan =
            geometry::plan_stops(c.shape, c.kind, c.step, false, c.both);
        const geometry::gap_cusps cusps(plan);
        const double radius = c.shape.groove_radius;
        for (std::uint32_t gap = 0; gap + 1 < plan.stop_count(); ++gap) {
            SCOPED_TRACE(gap);
            const double from = geometry::stop_at(plan, gap).angle_deg;
            const double to = geometry::stop_at(plan, gap + 1).angle_deg;
            double marched = 0.0;
            for (int sample = 1; sample < SAMPLES; ++sample) {
                const double along = from + (to - from) * sample / SAMPLES;
                marched = std::max(marched, marched_ridge(plan, along));
            }
            // Never below the march, and the height the march finds where
            // the cusp is said to stand.
            const geometry::ridge found = geometry::gap_cusp(plan, gap);
            EXPECT_GE(found.height, marched - 1e-9 * radius);
            EXPECT_NEAR(marched_ridge(plan, found.at_deg), found.height, 1e-9 * radius);
            EXPECT_NEAR(cusps.height(gap), found.height, 1e-12 * radius);
        }
        if (!c.both && !plan.centre_reached) {
            // One flank short of the centre: its gap to the mirror image
            // holds the centre line's ridge.
            EXPECT_TRUE(cusps.worst().at_centre_line ||
                        cusps.worst().worst.height >= geometry::centre_line_gap_cusp(plan).height);
            EXPECT_GE(geometry::centre_line_gap_cusp(plan).height,
                      geometry::centre_line_ridge(c.shape));
        }
    }
}

// Fine steps put hundreds of plunges within the insert's width of each
// gap: the ridge a gap's own walk measures is the ridge against every
// plunge of the plan.
TEST(InsertRidges, AGapsRidgeIsTheRidgeAgainstEveryPlunge) {
    const struct {
        groove_shape shape;
        step_kind kind;
        double step;
    } cases[] = {
        {INSERT, step_kind::angular, 0.25},
        {INSERT, step_kind::linear, 0.002},
        {{0.3, 0.2, 0.05}, step_kind::angular, 0.3},  // corners wider than the flat
        {{0.5, 0.01, 0.4}, step_kind::angular, 0.2},  // a wide flat, small corners
    };
    constexpr int SAMPLES = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape.groove_radius << " " << c.step);
        const geometry::stop_plan plan = geometry::plan_stops(c.shape, c.kind, c.step, false, true);
        std::vector<geometry::stop> every;
        for (std::uint32_t index = 0; index < plan.stop_count(); ++index) {
            every.push_back(geometry::stop_at(plan, index));
        }
        for (std::uint32_t gap = 0; gap + 1 < plan.stop_count(); ++gap) {
            for (int sample = 1; sample < SAMPLES; ++sample) {
                const double along =
                    every[gap].angle_deg +
                    (every[gap + 1].angle_deg - every[gap].angle_deg) * sample / SAMPLES;
                ASSERT_EQ(geometry::insert_gap_ridge_along(plan, gap, along),
                          geometry::ridge_along(c.shape, every.data(),
                                                static_cast<std::uint32_t>(every.size()), along))
                    << "gap " << gap << " at " << along;
            }
        }
    }
}

TEST(InsertRidges, FewestStepsForATargetCusp) {
    EXPECT_GT(geometry::steps_for_cusp(INSERT, 0.004, false), geometry::MAX_STOPS);
    for (const bool both : {false, true}) {
        for (const double target : {0.005, 0.01, 0.03}) {
            SCOPED_TRACE(testing::Message() << target << (both ? " both" : ""));
            const std::uint32_t steps = geometry::steps_for_cusp(INSERT, target, both);
            ASSERT_LT(steps, 10000u);
            const auto worst = [&](std::uint32_t count) {
                return geometry::worst_cusp(geometry::plan_cusp_steps(INSERT, count, both))
                    .worst.height;
            };
            EXPECT_LE(worst(steps), target);
            // Neither one step fewer nor (both flanks: odd and even apart) two.
            EXPECT_GT(worst(steps - 1), target);
            if (both && steps > 2) {
                EXPECT_GT(worst(steps - 2), target);
            }
        }
    }
}

}  // namespace
