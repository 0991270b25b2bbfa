// Convex forms against numbers worked apart from the code: the ends worked
// by hand, and every gap's cusp against a brute-force march along dense
// directions through the regions the plunges swept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/convex.hpp"
#include "geometry/placement.hpp"
#include "geometry/ridges.hpp"

namespace {

using geometry::arc_span;
using geometry::groove_shape;
using geometry::step_kind;

constexpr double PI = 3.14159265358979323846;
double radians(double degrees) { return degrees * PI / 180; }
double degrees(double radians) { return radians * 180 / PI; }

// A 0.5 in ball with a 0.0625 in nose; its neck 0.25 in, where the ball
// meets the stem at 150 degrees (R sin 150 = 0.125).
constexpr groove_shape SMALL_BALL{0.25, 0.03125};
constexpr arc_span BALL_ARC{true, 0.0, 150.0};

// True when a plunge of the nose centred at (cx, cy) passed through the
// point: its disc at the stop, or the band of its width above the centre.
bool swept(double r, double cx, double cy, double px, double py) {
    const double dx = px - cx;
    const double dy = py - cy;
    return dx * dx + dy * dy <= r * r || (std::fabs(dx) <= r && py >= cy);
}

// The material left along one direction: marched out from the arc in small
// steps to the first point any plunge swept, then closed on by bisection;
// the stock's surface at height `top` bounds it.
double marched_ridge(const groove_shape& shape, double top, const std::vector<double>& xs,
                     const std::vector<double>& ys, double direction_deg) {
    const double c = std::cos(radians(direction_deg));
    const double s = std::sin(radians(direction_deg));
    const double r = shape.tool_radius;
    const auto cut = [&](double t) {
        if (t * s >= top) return true;
        for (std::size_t k = 0; k < xs.size(); ++k) {
            if (swept(r, xs[k], ys[k], t * c, t * s)) return true;
        }
        return false;
    };
    const double step = r / 100;
    double inside = shape.groove_radius;
    double t = inside;
    while (!cut(t)) {
        inside = t;
        t += step;
    }
    if (t == shape.groove_radius) return 0.0;
    for (int round = 0; round < 40; ++round) {
        const double middle = (inside + t) / 2;
        (cut(middle) ? t : inside) = middle;
    }
    return t - shape.groove_radius;
}

// Every gap's cusp of the plan against the march over 400 directions in
// the gap, with every stop of the plan taking part; the tolerance grows
// with the ridge (a sharp peak between samples).
void expect_cusps_match_the_march(const geometry::stop_plan& plan, double tolerance) {
    const double top = geometry::convex_surface_height(plan.shape, plan.arc);
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<geometry::stop> stops;
    for (std::uint32_t k = 0; k < plan.stop_count(); ++k) {
        const geometry::stop at = geometry::stop_at(plan, k);
        stops.push_back(at);
        xs.push_back(at.x);
        ys.push_back(top - at.doc + plan.shape.tool_radius);
    }
    const geometry::gap_cusps cusps(plan);
    for (std::uint32_t gap = 0; gap + 1 < plan.stop_count(); ++gap) {
        SCOPED_TRACE(testing::Message() << "gap " << gap);
        const double from = stops[gap].angle_deg;
        const double to = stops[gap + 1].angle_deg;
        // 400 directions, then 400 more about the highest of them.
        const double spacing = (to - from) / 400;
        double highest = 0.0;
        double at = from;
        for (int sample = 1; sample < 400; ++sample) {
            const double ridge = marched_ridge(plan.shape, top, xs, ys, from + spacing * sample);
            if (ridge > highest) {
                highest = ridge;
                at = from + spacing * sample;
            }
        }
        for (int sample = -200; sample <= 200; ++sample) {
            highest = std::fmax(
                highest, marched_ridge(plan.shape, top, xs, ys, at + spacing * sample / 200));
        }
        EXPECT_NEAR(cusps.height(gap), highest, tolerance * (1 + 10 * highest));
    }
}

TEST(GeometryConvex, BallEndsTouchTheAxisAndTheStem) {
    const geometry::stop_plan plan =
        geometry::plan_convex(SMALL_BALL, step_kind::angular, 5.0, false, BALL_ARC);
    // The nose centre on the circle of 0.28125 about the ball's centre: at
    // the free end its tip on the axis (centre 0.03125 up, asin(1/9)), at
    // the neck its tip on the stem (centre 0.15625 up, 180 - asin(5/9)).
    const double first = degrees(std::asin(1.0 / 9));
    const double last = 180 - degrees(std::asin(5.0 / 9));
    EXPECT_NEAR(first, 6.37937, 1e-5);
    EXPECT_NEAR(last, 146.25101, 1e-5);
    // 5 degree steps from the first end, a shorter one into the neck.
    const auto stops = static_cast<std::uint32_t>(std::floor((last - first) / 5)) + 2;
    ASSERT_EQ(plan.stop_count(), stops);
    const geometry::stop free_end = geometry::stop_at(plan, 0);
    const geometry::stop neck = geometry::stop_at(plan, stops - 1);
    EXPECT_NEAR(free_end.angle_deg, first, 1e-9);
    EXPECT_NEAR(free_end.x, std::sqrt(0.28125 * 0.28125 - 0.03125 * 0.03125), 1e-12);
    EXPECT_DOUBLE_EQ(free_end.doc, 0.25);  // the ball's radius: exactly on the axis
    EXPECT_NEAR(neck.angle_deg, last, 1e-9);
    EXPECT_DOUBLE_EQ(neck.doc, 0.125);                         // the stem's radius below the crown
    const geometry::stop crown = geometry::stop_at(plan, 17);  // 6.379 + 85 = 91.379
    EXPECT_NEAR(crown.doc, 0.28125 * (1 - std::sin(radians(first + 85))), 1e-12);
    // On a 0.5 in bar, the tip at the free end reads diameter 0.
    const geometry::placement bar{
        geometry::groove_side::outside, 0.5, 0.0, 0.0, geometry::z_reference::centre,
        geometry::dial_kind::diameter};
    EXPECT_TRUE(geometry::placement_fits(bar, plan, 0.0));
    EXPECT_DOUBLE_EQ(geometry::tip_diameter(bar, free_end.doc), 0.0);
    EXPECT_DOUBLE_EQ(geometry::tip_diameter(bar, neck.doc), 0.25);
    // The first nose, centred 0.03125 up and sqrt(0.078125) = 0.2795085
    // along the axis, meets the pole's column (0.25) 0.0209635 up.
    EXPECT_NEAR(geometry::convex_pole_pip(SMALL_BALL), 0.0209635, 1e-7);
}

TEST(GeometryConvex, BallRidgesAtFiveDegrees) {
    const geometry::stop_plan plan =
        geometry::plan_convex(SMALL_BALL, step_kind::angular, 5.0, false, BALL_ARC);
    // By hand, two noses 2.5 degrees either side: 0.28125 cos 2.5 -
    // sqrt(0.03125^2 - (0.28125 sin 2.5)^2) - 0.25 = 0.0022411 in. The
    // full steps of the flanks stand that high; nearer the free end the
    // bands of the plunges below cut into them, and about the crown the
    // stock's surface lies lower.
    EXPECT_NEAR(geometry::convex_two_nose_cusp(SMALL_BALL, 2.5).height, 0.0022411, 1e-7);
    const geometry::gap_cusps cusps(plan);
    for (const std::uint32_t gap : {3U, 8U, 14U, 18U, 26U}) {
        EXPECT_NEAR(cusps.height(gap), 0.0022411, 1e-7) << "gap " << gap;
    }
    for (const std::uint32_t gap : {0U, 1U, 2U, 15U, 16U, 17U}) {
        EXPECT_LT(cusps.height(gap), 0.0022411 - 4e-5) << "gap " << gap;
    }
    // The short last step into the neck, 4.8716 degrees: two noses
    // 2.4358 either side.
    const double half = radians((146.25101140411 - (6.37937020844 + 135)) / 2);
    const double across = 0.28125 * std::sin(half);
    EXPECT_NEAR(cusps.height(27),
                0.28125 * std::cos(half) - std::sqrt(0.03125 * 0.03125 - across * across) - 0.25,
                1e-9);
    EXPECT_NEAR(cusps.worst().worst.height, 0.0022411, 1e-7);
    expect_cusps_match_the_march(plan, 2e-6);
}

TEST(GeometryConvex, CuspsOfOtherPlansMatchTheMarch) {
    const groove_shape bead{1.0, 0.125};
    const struct {
        const char* name;
        groove_shape shape;
        step_kind kind;
        double step;
        arc_span arc;
    } cases[] = {
        // The noses apart at the sides: the bands decide.
        {"bead, 0.1 in steps", bead, step_kind::linear, 0.1, {false, 0.0, 180.0}},
        {"bead, 20 degree steps", bead, step_kind::angular, 20.0, {false, 0.0, 180.0}},
        {"a corner radius, past the crown", bead, step_kind::angular, 7.0, {true, 30.0, 120.0}},
        {"one side of the crown", bead, step_kind::linear, 0.05, {true, 100.0, 170.0}},
        {"ball, 0.02 in steps", SMALL_BALL, step_kind::linear, 0.02, BALL_ARC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_cusps_match_the_march(geometry::plan_convex(c.shape, c.kind, c.step, false, c.arc),
                                     2e-6);
    }
}

TEST(GeometryConvex, StepsForATargetCusp) {
    for (const double target : {0.001, 0.0002}) {
        SCOPED_TRACE(target);
        const std::uint32_t steps =
            geometry::convex_steps_for_cusp(SMALL_BALL, target, BALL_ARC, nullptr);
        // The two-nose bound: cos a = (d^2 + rho^2 - r^2) / (2 d rho), d =
        // R + target, over the nose's 139.87 degree sweep.
        const double d = 0.25 + target;
        const double half =
            std::acos((d * d + 0.28125 * 0.28125 - 0.03125 * 0.03125) / (2 * d * 0.28125));
        const double sweep = 146.25101140411 - 6.37937020844;
        const auto bound = static_cast<std::uint32_t>(std::ceil(sweep / degrees(2 * half)));
        EXPECT_LE(steps, bound);
        const auto worst = [](std::uint32_t count) {
            return geometry::gap_cusps(geometry::plan_convex_steps(SMALL_BALL, count, BALL_ARC))
                .worst()
                .worst.height;
        };
        EXPECT_LE(worst(steps), target);
        EXPECT_GT(worst(steps - 1), target);
    }
}

}  // namespace
