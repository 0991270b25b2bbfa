// Two discs' crossing (discs_crossing.hpp): the classic two-nose scallop's
// worked numbers, and random pairs against both circles.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/discs_crossing.hpp"
#include "geometry_test_support.hpp"

namespace {

using geometry_test::radians;

// R 1 in, a 0.25 in nose (r 0.125, rho 0.875): two noses a step apart on
// the centre path leave R - reach, the two-nose cusp.
TEST(DiscsCrossing, TwoNoseCuspsOfTheWorkedGroove) {
    constexpr double R = 1.0;
    constexpr double RHO = 0.875;
    constexpr double NOSE = 0.125;
    const struct {
        double step_deg, cusp;
    } cases[] = {
        {1.0, 0.0002668},
        {2.5, 0.0016742},
        {5.0, 0.0068022},
        {9.216, 0.0244673},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step_deg << " degree steps");
        const double first = radians(40.0);
        const double second = radians(40.0 + c.step_deg);
        const geometry::discs_crossing crossing = geometry::far_crossing_of_discs(
            RHO * std::cos(first), RHO * std::sin(first), RHO * std::cos(second),
            RHO * std::sin(second), NOSE, R);
        ASSERT_TRUE(crossing.meet);
        EXPECT_NEAR(R - crossing.reach, c.cusp, 5e-8);
        // On the bisector.
        EXPECT_NEAR(std::atan2(crossing.sine, crossing.cosine), radians(40.0 + c.step_deg / 2),
                    1e-12);
    }
}

TEST(DiscsCrossing, RandomPairsCrossOnBothCircles) {
    geometry_test::random_unit unit(31);
    int met = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const double path = 0.1 + unit();
        const double radius = 0.02 + 0.5 * unit();
        const double first = radians(180 * unit());
        const double second = radians(180 * unit());
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const double x1 = path * std::cos(first);
        const double y1 = path * std::sin(first);
        const double x2 = path * std::cos(second);
        const double y2 = path * std::sin(second);
        const geometry::discs_crossing crossing =
            geometry::far_crossing_of_discs(x1, y1, x2, y2, radius, 100.0);
        EXPECT_EQ(crossing.meet, std::hypot(x2 - x1, y2 - y1) <= 2 * radius);
        if (!crossing.meet) continue;
        ++met;
        const double px = crossing.reach * crossing.cosine;
        const double py = crossing.reach * crossing.sine;
        EXPECT_NEAR(std::hypot(px - x1, py - y1), radius, 1e-9);
        EXPECT_NEAR(std::hypot(px - x2, py - y2), radius, 1e-9);
        // The farther of the two crossings: beyond the centres' midpoint.
        EXPECT_GE(crossing.reach, std::hypot((x1 + x2) / 2, (y1 + y2) / 2) - 1e-12);
    }
    EXPECT_GT(met, 200);
}

TEST(DiscsCrossing, TheLimitBoundsTheReach) {
    const geometry::discs_crossing crossing =
        geometry::far_crossing_of_discs(0.5, 0.5, -0.5, 0.5, 1.0, 1.0);
    ASSERT_TRUE(crossing.meet);
    EXPECT_DOUBLE_EQ(crossing.reach, 1.0);  // else 0.5 + sqrt(0.75)
    EXPECT_DOUBLE_EQ(crossing.sine, 1.0);
}

}  // namespace
