// A line from O through an upright band (band_reach.hpp): worked cases,
// and random bands and directions against a march along the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/band_reach.hpp"
#include "geometry_test_support.hpp"

namespace {

using geometry_test::radians;

// Whether (lateral, depth) lies in the band |x - middle| <= half, from
// O's level down to bottom.
bool in_band_below(double middle, double half, double bottom, double lateral, double depth) {
    return std::fabs(lateral - middle) <= half && depth <= bottom && depth >= 0.0;
}

TEST(BandReach, WorkedCases) {
    const struct {
        double x, half, bottom, direction_deg, limit, reach;
    } cases[] = {
        {0.0, 0.1, 0.5, 90.0, 2.0, 0.5},             // straight down the band to its bottom
        {0.0, 0.1, 0.5, 90.0, 0.3, 0.3},             // the limit first
        {1.0, 0.1, 0.5, 0.0, 2.0, 1.1},              // along O's level through its far side
        {1.0, 0.1, 0.5, 45.0, 2.0, -1.0},            // out past its bottom before reaching it
        {0.5, 0.5, 1.0, 45.0, 5.0, std::sqrt(2.0)},  // out through the far side
        {2.0, 0.1, 0.5, 90.0, 5.0, -1.0},            // straight down beside it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " at " << c.direction_deg);
        const double angle = radians(c.direction_deg);
        EXPECT_NEAR(
            geometry::band_reach(c.limit, c.x, c.half, c.bottom, std::cos(angle), std::sin(angle)),
            c.reach, 1e-12);
    }
}

TEST(BandReach, RandomBandsAgreeWithAMarchAlongTheLine) {
    geometry_test::random_unit unit(21);
    for (int trial = 0; trial < 1000; ++trial) {
        const double x = 2 * unit() - 1;
        const double half = 0.02 + 0.3 * unit();
        const double bottom = 0.1 + unit();
        const double limit = 0.5 + unit();
        const double angle = radians(180 * unit());
        const double cosine = std::cos(angle);
        const double sine = std::sin(angle);
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        constexpr int POINTS = 20000;
        const double marched = geometry_test::marched_reach(
            [&](double lateral, double depth) {
                return in_band_below(x, half, bottom, lateral, depth);
            },
            limit, cosine, sine, POINTS);
        const double reach = geometry::band_reach(limit, x, half, bottom, cosine, sine);
        if (marched < 0.0) {
            // A line that only grazes the band between two marched points.
            if (reach >= 0.0) {
                EXPECT_LT(reach, 1e-3 + limit);
            }
            continue;
        }
        geometry_test::expect_within_a_step(reach, marched, limit / POINTS);
    }
}

TEST(BandReach, ReachWithinASectorIsTheFarthestOfEveryDirection) {
    geometry_test::random_unit unit(22);
    for (int trial = 0; trial < 300; ++trial) {
        const double x = 2 * unit() - 1;
        const double half = 0.02 + 0.3 * unit();
        const double bottom = 0.1 + unit();
        const double limit = 0.5 + 1.5 * unit();
        const double low = 180 * unit();
        const double high = std::min(180.0, low + 40 * unit());
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const double scanned = geometry_test::scanned_reach(
            [&](double cosine, double sine) {
                return geometry::band_reach(limit, x, half, bottom, cosine, sine);
            },
            low, high, 4000);
        const double within = geometry::band_reach_within(limit, x, half, bottom, low, high);
        geometry_test::expect_farthest_of_scan(within, scanned, 2e-3);
    }
}

TEST(BandReach, EntryAboveAHeightAgreesWithAMarch) {
    geometry_test::random_unit unit(23);
    for (int trial = 0; trial < 1000; ++trial) {
        const double x = 2 * unit() - 1;
        const double half = 0.02 + 0.3 * unit();
        const double height = 0.1 + unit();
        const double angle = radians(180 * unit());
        const double cosine = std::cos(angle);
        const double sine = std::sin(angle);
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        constexpr double FAR = 20.0;
        constexpr int POINTS = 200000;
        double marched = -1.0;
        for (int point = 0; point <= POINTS && marched < 0.0; ++point) {
            const double along = FAR * point / POINTS;
            if (std::fabs(along * cosine - x) <= half && along * sine >= height) marched = along;
        }
        const geometry::band_entry entry =
            geometry::band_entry_above(x, half, height, cosine, sine);
        if (marched < 0.0) {
            // None within the march's reach: any entry lies beyond it.
            if (entry.meets) {
                EXPECT_GT(entry.distance, FAR - FAR / POINTS);
            }
            continue;
        }
        ASSERT_TRUE(entry.meets);
        EXPECT_LE(entry.distance, marched + 1e-12);
        EXPECT_GE(entry.distance, marched - FAR / POINTS - 1e-12);
    }
}

}  // namespace
