// A disc seen from O (disc_silhouette.hpp): its silhouette's point and its
// crossings with an upright line, against the circle.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/disc_silhouette.hpp"
#include "geometry_test_support.hpp"

namespace {

TEST(DiscSilhouette, WorkedCases) {
    // Centre (2, 0), radius 1: the tangent from O leaves at 30 degrees (and
    // touches at (1.5, sqrt(3) / 2)), given as long as the centre's vector.
    const geometry::disc_point edge = geometry::disc_silhouette(2.0, 0.0, 1.0);
    ASSERT_TRUE(edge.found);
    EXPECT_NEAR(edge.x, std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(edge.y, 1.0, 1e-15);
    // O on or within the disc: no silhouette.
    EXPECT_FALSE(geometry::disc_silhouette(1.0, 0.0, 1.0).found);
    EXPECT_FALSE(geometry::disc_silhouette(0.2, 0.3, 1.0).found);
}

TEST(DiscSilhouette, RandomSilhouettesTouchTheCircleSquarely) {
    geometry_test::random_unit unit(41);
    for (int trial = 0; trial < 2000; ++trial) {
        const double x = 4 * unit() - 2;
        const double y = 4 * unit() - 2;
        const double radius = 0.05 + unit();
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const geometry::disc_point edge = geometry::disc_silhouette(x, y, radius);
        EXPECT_EQ(edge.found, std::hypot(x, y) > radius);
        if (!edge.found) continue;
        // As long as the centre's vector; its tangent point on the circle,
        // the radius there square to the line from O; turned from the
        // centre's direction toward +y of +x.
        const double length = std::hypot(x, y);
        EXPECT_NEAR(std::hypot(edge.x, edge.y), length, 1e-12);
        const double along = std::sqrt(length * length - radius * radius);
        const double touch_x = edge.x / length * along;
        const double touch_y = edge.y / length * along;
        EXPECT_NEAR(std::hypot(touch_x - x, touch_y - y), radius, 1e-9);
        EXPECT_NEAR((touch_x - x) * touch_x + (touch_y - y) * touch_y, 0.0, 1e-9);
        EXPECT_GT(x * edge.y - y * edge.x, 0.0);
    }
}

TEST(DiscSilhouette, UprightCrossingsLieOnTheCircleOrMiss) {
    const struct {
        double x, y, radius, side;
        bool meet;
        double low, high;
    } cases[] = {
        {0.0, 1.0, 0.5, 0.0, true, 0.5, 1.5},
        {0.0, 1.0, 0.5, 0.3, true, 0.6, 1.4},
        {0.0, 1.0, 0.5, -0.5, true, 1.0, 1.0},
        {0.0, 1.0, 0.5, 0.6, false, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side);
        const geometry::upright_crossings crossings =
            geometry::circle_crosses_upright(c.x, c.y, c.radius, c.side);
        EXPECT_EQ(crossings.meet, c.meet);
        if (!c.meet) continue;
        EXPECT_NEAR(crossings.low, c.low, 1e-12);
        EXPECT_NEAR(crossings.high, c.high, 1e-12);
    }
}

}  // namespace
