// The form a plan cuts (form.hpp): which form each kind of plan is, the
// stock's surface that bounds its ridges, and its deepest stop, against
// numbers worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "geometry/convex.hpp"
#include "geometry/form.hpp"
#include "geometry/part_arc.hpp"
#include "geometry/ridges.hpp"
#include "geometry/stops.hpp"

namespace {

using geometry::arc_span;
using geometry::form_side;
using geometry::groove_shape;
using geometry::step_kind;

// R 1 in, a 0.25 in nose: rho 0.875.
constexpr groove_shape GROOVE{1.0, 0.125};

TEST(GeometryForm, EachPlanNamesItsForm) {
    const struct {
        const char* name;
        geometry::stop_plan plan;
        form_side side;
        bool part;
        bool whole_groove;
        double from_deg, to_deg;
    } cases[] = {
        {"whole groove", geometry::plan_stops(GROOVE, step_kind::angular, 5.0, false, true),
         form_side::concave, false, true, 0.0, 180.0},
        {"part arc",
         geometry::plan_part_arc(GROOVE, step_kind::angular, 5.0, false, {true, 30, 150}),
         form_side::concave, true, false, 30.0, 150.0},
        {"convex", geometry::plan_convex(GROOVE, step_kind::angular, 5.0, false, {true, 20, 160}),
         form_side::convex, true, false, 20.0, 160.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const geometry::arc_form form = geometry::form_of(c.plan);
        EXPECT_EQ(form.side, c.side);
        EXPECT_EQ(form.convex(), c.side == form_side::convex);
        EXPECT_EQ(form.part, c.part);
        EXPECT_EQ(form.whole_groove(), c.whole_groove);
        // A convex form's arc is its own, not the nose's sweep.
        EXPECT_EQ(form.arc.from_deg, c.from_deg);
        EXPECT_EQ(form.arc.to_deg, c.to_deg);
    }
}

TEST(GeometryForm, TheStockBoundsAConcaveSpansRidgesThroughItsShallowerEnd) {
    const struct {
        bool convex;
        arc_span arc;
        double depth;
    } cases[] = {
        {false, {false, 0, 180}, 0.0},                 // the whole groove: O's level
        {false, {true, 30, 150}, 0.5},                 // R sin 30
        {false, {true, 60, 100}, std::sqrt(3.0) / 2},  // the shallower end at 60
        {false, {true, 0, 90}, 0.0},                   // an end at O's level
        {true, {true, 30, 150}, 0.0},                  // convex: its own surface
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.arc.from_deg << " to " << c.arc.to_deg << (c.convex ? " convex" : ""));
        const geometry::arc_form form{c.convex ? form_side::convex : form_side::concave, c.arc.part,
                                      c.arc};
        EXPECT_NEAR(geometry::ridge_surface_depth(form, GROOVE), c.depth, 1e-15);
    }
}

TEST(GeometryForm, DeepestStops) {
    const double rho = GROOVE.path_radius();
    const struct {
        const char* name;
        geometry::stop_plan plan;
        double angle_deg, doc;
    } cases[] = {
        // A flank's last stop (7 degree steps end at 84).
        {"whole groove", geometry::plan_stops(GROOVE, step_kind::angular, 7.0, false, false), 84.0,
         rho * std::sin(84.0 * 3.14159265358979323846 / 180) + 0.125},
        // A span across the centre line: its deepest point, 90 degrees.
        {"across the centre",
         geometry::plan_part_arc(GROOVE, step_kind::angular, 7.0, false, {true, 30, 150}), 90.0,
         rho + 0.125},
        // A span on one side: its end nearer the centre line.
        {"one side",
         geometry::plan_part_arc(GROOVE, step_kind::angular, 7.0, false, {true, 10, 60}), 60.0,
         rho * std::sin(60.0 * 3.14159265358979323846 / 180) + 0.125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const geometry::stop deepest = geometry::deepest_stop(c.plan);
        EXPECT_NEAR(deepest.angle_deg, c.angle_deg, 1e-12);
        EXPECT_NEAR(deepest.doc, c.doc, 1e-12);
    }
    // A convex form's: its deeper end, the tip's depth below the stock's
    // surface.
    const geometry::stop_plan bead =
        geometry::plan_convex(GROOVE, step_kind::angular, 5.0, false, {true, 20, 120});
    const geometry::stop deepest = geometry::deepest_stop(bead);
    const geometry::stop first = geometry::stop_at(bead, 0);
    const geometry::stop last = geometry::stop_at(bead, bead.stops_per_flank - 1);
    EXPECT_EQ(deepest.doc, std::fmax(first.doc, last.doc));
    EXPECT_GT(first.doc, last.doc);  // 20 degrees lies lower than 120
}

// A gap's cusp and its ridge along a direction are asked of the plan
// whatever its form: a convex form's stand outside its arc.
TEST(GeometryForm, AConvexFormsGapsAreItsOwn) {
    const geometry::stop_plan bead =
        geometry::plan_convex(GROOVE, step_kind::angular, 5.0, false, {true, 20, 160});
    for (const std::uint32_t gap : {0U, 10U, bead.stop_count() - 2}) {
        SCOPED_TRACE(testing::Message() << "gap " << gap);
        const geometry::ridge own = geometry::convex_gap_cusp(bead, gap);
        EXPECT_EQ(geometry::gap_cusp(bead, gap).height, own.height);
        EXPECT_EQ(geometry::searched_gap_cusp(bead, gap).height, own.height);
        const double between =
            (geometry::stop_at(bead, gap).angle_deg + geometry::stop_at(bead, gap + 1).angle_deg) /
            2;
        EXPECT_EQ(geometry::gap_ridge_along(bead, gap, between),
                  geometry::convex_gap_ridge_along(bead, gap, between));
        EXPECT_GT(own.height, 0.0);
    }
}

}  // namespace
