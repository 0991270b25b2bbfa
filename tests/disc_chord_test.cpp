// A line from O through a disc (disc_chord.hpp): worked cases, and random
// discs and directions against the circle itself and a scan of directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/disc_chord.hpp"
#include "geometry_test_support.hpp"

namespace {

using geometry_test::radians;

TEST(DiscChord, WorkedCases) {
    const struct {
        double x, y, radius, direction_deg;
        bool meets;
        double entry, exit;
    } cases[] = {
        {0.0, 1.0, 0.5, 90.0, true, 0.5, 1.5},     // straight through the centre
        {0.0, 1.0, 0.5, 270.0, true, -1.5, -0.5},  // the line behind O
        {0.0, 0.2, 0.5, 90.0, true, -0.3, 0.7},    // O within the disc
        {3.0, 4.0, 1.0, 0.0, false, 0.0, 0.0},     // 4 across, radius 1: missed
        {3.0, 4.0, 4.0, 0.0, true, 3.0, 3.0},      // touched at one point
        {3.0, 4.0, 5.0, 0.0, true, 0.0, 6.0},      // through O
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") r " << c.radius << " at "
                                        << c.direction_deg);
        const double angle = radians(c.direction_deg);
        const geometry::disc_chord chord =
            geometry::chord_through_disc(c.x, c.y, c.radius, std::cos(angle), std::sin(angle));
        EXPECT_EQ(chord.meets, c.meets);
        if (!c.meets) continue;
        EXPECT_NEAR(chord.entry, c.entry, 1e-12);
        EXPECT_NEAR(chord.exit, c.exit, 1e-12);
    }
}

TEST(DiscChord, ReachIsTheExitUpToTheLimitOrMinusOne) {
    const double up = radians(90.0);
    EXPECT_DOUBLE_EQ(geometry::disc_reach(0.0, 1.0, 0.5, 2.0, std::cos(up), std::sin(up)), 1.5);
    EXPECT_DOUBLE_EQ(geometry::disc_reach(0.0, 1.0, 0.5, 1.2, std::cos(up), std::sin(up)), 1.2);
    EXPECT_EQ(geometry::disc_reach(3.0, 4.0, 1.0, 9.0, 1.0, 0.0), -1.0);
}

TEST(DiscChord, RandomChordsEndOnTheCircleAndMissesPassOutside) {
    geometry_test::random_unit unit(11);
    for (int trial = 0; trial < 2000; ++trial) {
        const double x = 4 * unit() - 2;
        const double y = 4 * unit() - 2;
        const double radius = 0.05 + unit();
        const double angle = radians(360 * unit());
        const double cosine = std::cos(angle);
        const double sine = std::sin(angle);
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const geometry::disc_chord chord = geometry::chord_through_disc(x, y, radius, cosine, sine);
        // The line's closest approach to the centre decides whether it meets.
        const double across = std::fabs(x * sine - y * cosine);
        EXPECT_EQ(chord.meets, across <= radius);
        if (!chord.meets) continue;
        EXPECT_LE(chord.entry, chord.exit);
        for (const double along : {chord.entry, chord.exit}) {
            EXPECT_NEAR(std::hypot(along * cosine - x, along * sine - y), radius, 1e-9);
        }
        const double middle = (chord.entry + chord.exit) / 2;
        EXPECT_LE(std::hypot(middle * cosine - x, middle * sine - y), radius + 1e-12);
    }
}

TEST(DiscChord, ReachWithinASectorIsTheFarthestOfEveryDirection) {
    geometry_test::random_unit unit(12);
    for (int trial = 0; trial < 300; ++trial) {
        const double x = 2 * unit() - 1;
        const double y = 0.2 + unit();
        const double radius = 0.05 + 0.3 * unit();
        const double low = 180 * unit();
        const double high = std::min(180.0, low + 40 * unit());
        const double limit = 0.5 + 1.5 * unit();
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const double scanned = geometry_test::scanned_reach(
            [&](double cosine, double sine) {
                return geometry::disc_reach(x, y, radius, limit, cosine, sine);
            },
            low, high, 4000);
        const double within = geometry::disc_reach_within(x, y, radius, limit, low, high);
        geometry_test::expect_farthest_of_scan(within, scanned, 1e-4);
    }
}

}  // namespace
