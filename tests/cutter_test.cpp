// A cutter as its outline (cutter.hpp): a plunge's reach against a march
// through the region its pieces sweep, for round noses and flat inserts,
// and where a flank ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/cutter.hpp"
#include "geometry_test_support.hpp"

namespace {

using geometry_test::radians;

// Whether a plunge of the cutter to (middle, tip) cleared the point
// (lateral, depth below O), worked out from the tool's own shape: the band
// of its width above its corners' centres, the strip between the corners
// down to its bottom, or a corner's disc.
bool cleared(const geometry::cutter& tool, double middle, double tip, double lateral,
             double depth) {
    const double corner_depth = tip - tool.corner_radius;
    const double across = std::fabs(lateral - middle);
    if (across <= tool.corner_radius + tool.flat_half && depth <= corner_depth) return true;
    if (across <= tool.flat_half && depth <= tip) return true;
    const double off = across - tool.flat_half;
    return off * off + (depth - corner_depth) * (depth - corner_depth) <=
           tool.corner_radius * tool.corner_radius;
}

TEST(Cutter, OutlineOfARoundNoseAndAnInsert) {
    const geometry::cutter nose{0.125};
    EXPECT_FALSE(nose.has_flat());
    EXPECT_EQ(nose.disc_count(), 1U);
    EXPECT_EQ(nose.disc_offset(0), 0.0);
    EXPECT_EQ(nose.half_width(), 0.125);
    const geometry::cutter insert{0.03, 0.095};
    EXPECT_TRUE(insert.has_flat());
    EXPECT_EQ(insert.disc_count(), 2U);
    EXPECT_EQ(insert.disc_offset(0), -0.095);
    EXPECT_EQ(insert.disc_offset(1), 0.095);
    EXPECT_DOUBLE_EQ(insert.half_width(), 0.125);
}

TEST(Cutter, WhereAFlankEnds) {
    const struct {
        geometry::cutter tool;
        double path, end_deg, span;
    } cases[] = {
        {{0.125}, 0.875, 90.0, 0.875},
        {{0.03, 0.095}, 0.97, std::acos(0.095 / 0.97) * 180 / geometry_test::PI, 0.875},
        {{0.03, 0.5}, 0.5, 0.0, 0.0},  // as wide as the path allows
        {{0.03, 0.6}, 0.5, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "f " << c.tool.flat_half << " path " << c.path);
        EXPECT_NEAR(c.tool.flank_end_deg(c.path), c.end_deg, 1e-12);
        EXPECT_NEAR(c.tool.flank_lateral_span(c.path), c.span, 1e-15);
    }
}

TEST(Cutter, PlungeReachAgreesWithAMarchThroughTheSweptRegion) {
    geometry_test::random_unit unit(51);
    for (int trial = 0; trial < 1000; ++trial) {
        const bool insert = trial % 2 == 1;
        const geometry::cutter tool{0.02 + 0.2 * unit(), insert ? 0.01 + 0.3 * unit() : 0.0};
        const double middle = 2 * unit() - 1;
        const double tip = 0.2 + unit();
        const double limit = 0.6 + unit();
        const double angle = radians(180 * unit());
        const double cosine = std::cos(angle);
        const double sine = std::sin(angle);
        SCOPED_TRACE(testing::Message() << "trial " << trial << " r " << tool.corner_radius << " f "
                                        << tool.flat_half);
        constexpr int POINTS = 20000;
        const double marched = geometry_test::marched_reach(
            [&](double lateral, double depth) {
                return cleared(tool, middle, tip, lateral, depth);
            },
            limit, cosine, sine, POINTS);
        const double reach = tool.plunge_reach(middle, tip, limit, cosine, sine);
        if (marched < 0.0) {
            // Missed, or only grazed between two marched points.
            if (reach >= 0.0) {
                EXPECT_FALSE(cleared(tool, middle, tip, (reach + limit / POINTS) * cosine,
                                     (reach + limit / POINTS) * sine));
            }
            continue;
        }
        geometry_test::expect_within_a_step(reach, marched, limit / POINTS);
    }
}

TEST(Cutter, PlungeReachWithinASectorIsTheFarthestOfEveryDirection) {
    geometry_test::random_unit unit(52);
    for (int trial = 0; trial < 400; ++trial) {
        const bool insert = trial % 2 == 1;
        const geometry::cutter tool{0.02 + 0.2 * unit(), insert ? 0.01 + 0.3 * unit() : 0.0};
        const double middle = 2 * unit() - 1;
        const double tip = 0.2 + unit();
        const double limit = 0.6 + unit();
        const double low = 180 * unit();
        const double high = std::min(180.0, low + 30 * unit());
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const double scanned = geometry_test::scanned_reach(
            [&](double cosine, double sine) {
                return tool.plunge_reach(middle, tip, limit, cosine, sine);
            },
            low, high, 4000);
        const double within = tool.plunge_reach_within(middle, tip, limit, low, high);
        geometry_test::expect_farthest_of_scan(within, scanned, 2e-3);
    }
}

}  // namespace
