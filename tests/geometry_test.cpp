// The planned groove's geometry against the worked numbers: stops, ridges,
// steps for a target cusp, and placement on the lathe's axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "geometry/part_arc.hpp"
#include "geometry/placement.hpp"
#include "geometry/ridges.hpp"
#include "geometry/stops.hpp"

namespace {

using geometry::groove_shape;
using geometry::step_kind;

constexpr groove_shape INCH_GROOVE{1.0, 0.125};
constexpr groove_shape METRIC_GROOVE{25.0, 3.0};

TEST(GeometryStops, CountsLandOnTheEdgeAndTheCentre) {
    const struct {
        step_kind kind;
        double step;
        bool fit;
        bool both;
        std::uint32_t stops;
        bool centre;
        double last_x;
    } cases[] = {
        {step_kind::linear, 0.0625, false, false, 15, true, 0.0},
        {step_kind::linear, 0.1, false, false, 9, false, 0.075},
        {step_kind::linear, 0.1, true, false, 10, true, 0.0},
        {step_kind::linear, 0.1, false, true, 18, false, -0.875},
        {step_kind::linear, 1.0, false, false, 1, false, 0.875},
        {step_kind::angular, 5.0, false, false, 19, true, 0.0},
        {step_kind::angular, 5.0, false, true, 37, true, -0.875},
        {step_kind::angular, 7.0, false, false, 13, false, 0.875 * 0.10452846326765347},
        {step_kind::angular, 7.0, true, false, 14, true, 0.0},
        {step_kind::angular, 0.1, false, false, 901, true, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.step << (c.fit ? " fit" : "") << (c.both ? " both" : ""));
        const geometry::stop_plan plan =
            geometry::plan_stops(INCH_GROOVE, c.kind, c.step, c.fit, c.both);
        EXPECT_EQ(plan.stop_count(), c.stops);
        EXPECT_EQ(plan.centre_reached, c.centre);
        const geometry::stop first = geometry::stop_at(plan, 0);
        EXPECT_DOUBLE_EQ(first.x, 0.875);
        EXPECT_DOUBLE_EQ(first.doc, 0.125);
        EXPECT_NEAR(geometry::stop_at(plan, plan.stop_count() - 1).x, c.last_x, 1e-12);
    }
}

TEST(GeometryStops, RowsAreComputedNotAccumulated) {
    // 0.1 degree steps accumulated fall short of 90; computed, stop 900 is
    // the centre itself.
    const geometry::stop_plan plan =
        geometry::plan_stops(INCH_GROOVE, step_kind::angular, 0.1, false, false);
    const geometry::stop centre = geometry::stop_at(plan, 900);
    EXPECT_EQ(centre.angle_deg, 90.0);
    EXPECT_EQ(centre.x, 0.0);
    EXPECT_EQ(centre.doc, 1.0);
    const geometry::stop thirty = geometry::stop_at(plan, 300);
    EXPECT_NEAR(thirty.doc, 0.5625, 1e-15);  // 0.875 sin 30 + 0.125
}

TEST(GeometryStops, SecondFlankMirrorsTheFirst) {
    const geometry::stop_plan plan =
        geometry::plan_stops(INCH_GROOVE, step_kind::linear, 0.0625, false, true);
    ASSERT_EQ(plan.stop_count(), 29u);
    for (std::uint32_t index = 0; index < 14; ++index) {
        SCOPED_TRACE(index);
        const geometry::stop near = geometry::stop_at(plan, index);
        const geometry::stop far = geometry::stop_at(plan, 28 - index);
        EXPECT_DOUBLE_EQ(far.x, -near.x);
        EXPECT_DOUBLE_EQ(far.doc, near.doc);
        EXPECT_NEAR(far.angle_deg, 180.0 - near.angle_deg, 1e-12);
    }
}

TEST(GeometryStops, ZeroPathRadiusIsOneStopAtTheMiddle) {
    const groove_shape tight{1.0, 1.0};
    for (const step_kind kind : {step_kind::linear, step_kind::angular}) {
        const geometry::stop_plan plan = geometry::plan_stops(tight, kind, 0.5, false, true);
        ASSERT_EQ(plan.stop_count(), 1u);
        const geometry::stop only = geometry::stop_at(plan, 0);
        EXPECT_EQ(only.angle_deg, 90.0);
        EXPECT_EQ(only.x, 0.0);
        EXPECT_EQ(only.doc, 1.0);
    }
}

TEST(GeometryStops, TooManyStopsAreCountedPastTheLimit) {
    EXPECT_EQ(geometry::stops_over_span(90.0, 90.0 / 999999), geometry::MAX_STOPS);
    EXPECT_GT(geometry::stops_over_span(90.0, 90.0 / 1000000), geometry::MAX_STOPS);
    EXPECT_GT(geometry::stops_over_span(1.0, 1e-300), geometry::MAX_STOPS);
}

TEST(GeometryRidges, TwoNoseCuspOfTheWorkedSteps) {
    const struct {
        double step_deg;
        double cusp;
    } cases[] = {{1.0, 0.0002668}, {2.5, 0.0016742}, {5.0, 0.0068022}, {9.216, 0.0244673}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step_deg);
        const geometry::ridge found = geometry::two_nose_cusp(INCH_GROOVE, c.step_deg / 2);
        EXPECT_TRUE(found.noses_meet);
        EXPECT_NEAR(found.height, c.cusp, 5e-8);
    }
}

TEST(GeometryRidges, PlungeRidgesOfFiveDegreeSteps) {
    const geometry::stop_plan plan =
        geometry::plan_stops(INCH_GROOVE, step_kind::angular, 5.0, false, false);
    const double expected[] = {0.00292, 0.00539, 0.00648, 0.00680, 0.00680, 0.00680};
    for (std::uint32_t gap = 0; gap < 6; ++gap) {
        SCOPED_TRACE(gap);
        EXPECT_NEAR(geometry::gap_cusp(plan, gap).height, expected[gap], 5e-6);
    }
    // Past the bands every gap has the two-nose cusp.
    EXPECT_NEAR(geometry::gap_cusp(plan, 17).height, 0.0068022, 1e-6);
}

TEST(GeometryRidges, PlungeRidgesOfTheDefaultLinearTable) {
    const geometry::stop_plan plan =
        geometry::plan_stops(INCH_GROOVE, step_kind::linear, 0.0625, false, false);
    const struct {
        std::uint32_t gap;
        double cusp;
        bool meet;
    } cases[] = {{0, 0.05627, false}, {1, 0.02372, true}, {2, 0.01449, true}, {13, 0.00453, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        const geometry::ridge found = geometry::gap_cusp(plan, c.gap);
        EXPECT_NEAR(found.height, c.cusp, 5e-6);
        EXPECT_EQ(found.noses_meet, c.meet);
    }
    const geometry::worst_ridge worst = geometry::worst_cusp(plan);
    EXPECT_EQ(worst.gap, 0u);
    EXPECT_FALSE(worst.every_noses_meet);
    EXPECT_NEAR(worst.worst.height, 0.05627, 5e-6);
}

TEST(GeometryRidges, GapCuspIsTheHighestRidgeOfADenseScan) {
    const struct {
        groove_shape shape;
        step_kind kind;
        double step;
        bool both;
    } cases[] = {
        {INCH_GROOVE, step_kind::linear, 0.0625, false},
        {INCH_GROOVE, step_kind::linear, 0.1, true},
        {INCH_GROOVE, step_kind::angular, 5.0, true},
        {INCH_GROOVE, step_kind::angular, 30.0, false},
        {METRIC_GROOVE, step_kind::linear, 2.5, true},
        {{1.0, 0.45}, step_kind::angular, 45.0, true},
        {{0.206, 0.125}, step_kind::angular, 9.0, true},    // the tool wider than the path radius
        {{10.0, 0.0025}, step_kind::angular, 0.05, false},  // noses apart: the bands decide
    };
    constexpr int SAMPLES = 20000;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape.groove_radius << " " << c.step);
        const geometry::stop_plan plan =
            geometry::plan_stops(c.shape, c.kind, c.step, false, c.both);
        const double slack = 1e-12 * c.shape.groove_radius;
        // Dense scans are slow: the gaps at the walls, the middle and the centre.
        for (std::uint32_t gap = 0; gap + 1 < plan.stop_count(); ++gap) {
            if (gap > 40 && gap + 40 < plan.stop_count() && gap != plan.stop_count() / 2) continue;
            SCOPED_TRACE(gap);
            const double from = geometry::stop_at(plan, gap).angle_deg;
            const double to = geometry::stop_at(plan, gap + 1).angle_deg;
            double scanned = 0.0;
            for (int sample = 1; sample < SAMPLES; ++sample) {
                const double direction = from + (to - from) * sample / SAMPLES;
                scanned = std::max(scanned, geometry::gap_ridge_along(plan, gap, direction));
            }
            // Never below the scan, and a height the ridge really has there
            // (the peak is a sharp crossing the scan only comes near); the
            // closed form where it applies gives the search's height.
            const geometry::ridge searched = geometry::searched_gap_cusp(plan, gap);
            const geometry::ridge found = geometry::gap_cusp(plan, gap);
            for (const geometry::ridge& each : {searched, found}) {
                EXPECT_GE(each.height, scanned - slack);
                EXPECT_LE(each.height - scanned, 1e-4 * c.shape.groove_radius);
                EXPECT_GT(each.at_deg, from);
                EXPECT_LT(each.at_deg, to);
                EXPECT_NEAR(geometry::gap_ridge_along(plan, gap, each.at_deg), each.height, slack);
            }
            EXPECT_NEAR(found.height, searched.height, slack);
            EXPECT_EQ(found.noses_meet, searched.noses_meet);
        }
    }
}

// The ridge along a direction given in radians, worked afresh in extended
// precision from the stops around a gap: R less the farthest point of each
// plunge's disc and band along it.
long double extended_ridge(const geometry::stop_plan& plan, std::uint32_t gap,
                           long double radians) {
    const long double tool = plan.shape.tool_radius;
    const long double radius = plan.shape.groove_radius;
    const long double cosine = std::cos(radians);
    const long double sine = std::sin(radians);
    long double farthest = 0.0L;
    const std::uint32_t last = std::min(gap + 2, plan.stop_count() - 1);
    for (std::uint32_t index = gap == 0 ? 0 : gap - 1; index <= last; ++index) {
        const geometry::stop at = geometry::stop_at(plan, index);
        const long double x = at.x;
        const long double depth = at.doc - tool;
        const long double across = x * sine - depth * cosine;
        if (across * across <= tool * tool) {
            const long double exit =
                x * cosine + depth * sine + std::sqrt(tool * tool - across * across);
            farthest = std::max(farthest, std::min(exit, radius));
        }
        long double low = 0.0L;
        long double high = std::min(radius, depth / sine);
        if (std::fabs(cosine) > 1e-18L) {
            low = std::max(low, std::min((x - tool) / cosine, (x + tool) / cosine));
            high = std::min(high, std::max((x - tool) / cosine, (x + tool) / cosine));
        } else if (std::fabs(x) > tool) {
            continue;
        }
        if (low <= high) farthest = std::max(farthest, high);
    }
    return radius - farthest;
}

// The highest ridge round a direction (degrees) in extended precision, at
// a spacing far finer than any double direction, and how far the ridge
// falls over 4e-16 radians beside it: a double names a direction only to
// about 1e-16 radians, so no figure of a ridge that steep can be closer.
struct extended_peak {
    long double height;
    long double fall;
};

constexpr long double RADIANS_PER_DEGREE_EXTENDED = 0.017453292519943295769L;

extended_peak peak_round(const geometry::stop_plan& plan, std::uint32_t gap, double at_deg) {
    constexpr long double SPACING = 2e-19L;
    const long double named = at_deg * RADIANS_PER_DEGREE_EXTENDED;
    long double height = 0.0L;
    for (int sample = -20000; sample <= 20000; ++sample) {
        height = std::max(height, extended_ridge(plan, gap, named + sample * SPACING));
    }
    return {height, std::fabs(extended_ridge(plan, gap, named + 2e-16L) -
                              extended_ridge(plan, gap, named + 6e-16L))};
}

// A gap's cusp is the full search's, or stands above it where the search
// falls short of the peak: then it is the peak, as extended precision
// finds it round the direction the gap's cusp names.
void expect_searched_or_peak(const geometry::stop_plan& plan, std::uint32_t gap, double cusp) {
    const double radius = plan.shape.groove_radius;
    const double searched = geometry::searched_gap_cusp(plan, gap).height;
    if (std::fabs(cusp - searched) <= 1e-12 * radius) return;
    EXPECT_GT(cusp, searched) << "gap " << gap;
    const extended_peak peak = peak_round(plan, gap, geometry::gap_cusp(plan, gap).at_deg);
    EXPECT_NEAR(cusp, static_cast<double>(peak.height),
                static_cast<double>(peak.fall) + 1e-14 * radius)
        << "gap " << gap;
}

// Where the noses do not meet, the bands decide, and near the centre line
// the ridge falls from its peak by up to 1e6 R per radian of direction:
// there the search of a gap comes to within some 1e-10 R of the peak. The
// cusp is the peak itself: the highest ridge of a scan over the whole gap
// in extended precision stands at the direction it names, and it is that
// peak within the ridge's fall over 4e-16 radians (and 1e-14 R); never
// below the search, and the plan's own figure.
TEST(GeometryRidges, BandCuspIsThePeakOfTheRidge) {
    const struct {
        groove_shape shape;
        std::uint32_t steps;
        bool both;
        geometry::arc_span span;
    } cases[] = {
        {{1.0, 5e-6}, 157078, false, {}},                   // -d 0.00001 --cusp 0.00002
        {{1.0, 5e-6}, 314157, true, {}},                    // both flanks, no stop at the centre
        {{1.0, 1e-6}, 785397, false, {}},                   // -d 0.000002 --cusp 0.000003
        {{25.0, 2e-5}, 981746, false, {}},                  // -u mm -R 25 -d 0.00004 --cusp 0.0001
        {{1.0, 5e-6}, 209000, false, {true, 30.0, 150.0}},  // a part arc over the centre line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape.tool_radius << " " << c.steps);
        const geometry::stop_plan plan =
            c.span.part ? geometry::plan_part_arc_steps(c.shape, c.steps, c.span)
                        : geometry::plan_cusp_steps(c.shape, c.steps, c.both);
        const geometry::gap_cusps cusps(plan);
        const std::uint32_t gaps = plan.stop_count() - 1;
        const double radius = c.shape.groove_radius;
        for (std::uint32_t gap = 0; gap < gaps; ++gap) {
            // Those at the walls, the middle and every gap near the centre.
            const std::uint32_t centre = gaps / 2;
            if (gap > 3 && gap != gaps / 4 && (gap + 12 < centre || gap > centre + 12) &&
                gap + 4 < gaps) {
                continue;
            }
            SCOPED_TRACE(gap);
            const geometry::ridge found = geometry::gap_cusp(plan, gap);
            EXPECT_EQ(cusps.height(gap), found.height);
            EXPECT_GE(found.height, geometry::searched_gap_cusp(plan, gap).height - 1e-15 * radius);
            EXPECT_FALSE(found.noses_meet);
            const long double from =
                geometry::stop_at(plan, gap).angle_deg * RADIANS_PER_DEGREE_EXTENDED;
            const long double to =
                geometry::stop_at(plan, gap + 1).angle_deg * RADIANS_PER_DEGREE_EXTENDED;
            long double scanned = 0.0L;
            for (int sample = 1; sample < 2000; ++sample) {
                scanned = std::max(scanned,
                                   extended_ridge(plan, gap, from + (to - from) * sample / 2000));
            }
            const extended_peak peak = peak_round(plan, gap, found.at_deg);
            EXPECT_GE(peak.height, scanned - 1e-15L * radius);
            EXPECT_NEAR(found.height, static_cast<double>(peak.height),
                        static_cast<double>(peak.fall) + 1e-14 * radius);
        }
    }
}

// The plan's cusps, shared and kept, against the full search of every gap
// over random plans (fixed seed): every shape from a fine tool to one wider
// than the path radius, both kinds of step, fitted or not, one or both
// flanks; and plans where the bands decide.
TEST(GeometryRidges, PlanCuspsAreTheSearchedOnesOverRandomPlans) {
    std::mt19937_64 random(20261224);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 300; ++trial) {
        const double radius = 0.5 + 50 * unit(random);
        const double tool = radius * (0.005 + 0.995 * unit(random));
        const groove_shape shape{radius, tool};
        const bool linear = unit(random) < 0.4;
        const double step = linear ? shape.path_radius() * (0.003 + 0.5 * unit(random))
                                   : 0.05 + 30 * unit(random) * unit(random);
        const bool fit = unit(random) < 0.3;
        const bool both = unit(random) < 0.5;
        SCOPED_TRACE(testing::Message()
                     << "R " << radius << " r " << tool << " step " << step
                     << (linear ? " x" : " deg") << (fit ? " fit" : "") << (both ? " both" : ""));
        const geometry::stop_plan plan = geometry::plan_stops(
            shape, linear ? step_kind::linear : step_kind::angular, step, fit, both);
        if (!geometry::leaves_gaps(plan)) continue;
        const geometry::gap_cusps cusps(plan);
        const double slack = 1e-12 * radius;
        double highest = 0.0;
        for (std::uint32_t gap = 0; gap + 1 < plan.stop_count(); ++gap) {
            const double searched = geometry::searched_gap_cusp(plan, gap).height;
            highest = std::max(highest, searched);
            ASSERT_NEAR(cusps.height(gap), searched, slack) << "gap " << gap;
        }
        if (!both && !plan.centre_reached) {
            highest = std::max(highest, geometry::centre_line_gap_cusp(plan).height);
        }
        EXPECT_NEAR(cusps.worst().worst.height, highest, slack);
    }
    // Plans whose noses do not meet, or hardly, so that the bands decide:
    // a tool of 2e-5 to 2e-3 of the groove radius, 0.3 to 1.05 times the
    // count of equal steps at which the noses meet, over one flank, both or
    // a part arc.
    for (int trial = 0; trial < 40; ++trial) {
        const double radius = 0.5 + 50 * unit(random);
        const groove_shape shape{radius, radius * std::pow(10.0, -4.7 + 2 * unit(random))};
        const int kind = trial % 3;
        geometry::arc_span span{};
        if (kind == 2) {
            const double ends[] = {180 * unit(random), 180 * unit(random)};
            span = {true, std::min(ends[0], ends[1]), std::max(ends[0], ends[1])};
            if (span.to_deg - span.from_deg < 1.0) continue;
        }
        const double sweep = kind == 0 ? 90.0 : kind == 1 ? 180.0 : span.to_deg - span.from_deg;
        const double meet =
            sweep * geometry::RADIANS_PER_DEGREE * shape.path_radius() / (2 * shape.tool_radius);
        const auto steps = static_cast<std::uint32_t>(
            std::clamp(meet * (0.3 + 0.75 * unit(random)), 2.0, 20000.0));
        SCOPED_TRACE(testing::Message() << "R " << radius << " r " << shape.tool_radius << " steps "
                                        << steps << " kind " << kind);
        const geometry::stop_plan plan = kind == 2
                                             ? geometry::plan_part_arc_steps(shape, steps, span)
                                             : geometry::plan_cusp_steps(shape, steps, kind == 1);
        const geometry::gap_cusps cusps(plan);
        double highest = 0.0;
        for (std::uint32_t gap = 0; gap + 1 < plan.stop_count(); ++gap) {
            highest = std::max(highest, cusps.height(gap));
            expect_searched_or_peak(plan, gap, cusps.height(gap));
        }
        EXPECT_NEAR(cusps.worst().worst.height, highest, 1e-13 * radius);
    }
}

// Both flanks mirror each other stop for stop: a far flank's gap has the
// cusp of its mirror image on the first, to the last bit (the search's
// directions either side of 90 degrees round apart; near the centre line
// where the bands decide its peak is steep, and a cusp there once printed
// a digit apart at 9 decimals). Shapes and steps as -R 10 -d 0.005
// --cusp 0.01 gives, and a few others.
TEST(GeometryRidges, FarFlankGapsAreTheirMirrorImages) {
    const struct {
        groove_shape shape;
        std::uint32_t steps;
    } cases[] = {
        {{10.0, 0.0025}, 6280}, {{10.0, 0.0025}, 6281}, {{1.0, 0.125}, 19},
        {{0.206, 0.125}, 20},   {{5.0, 0.001}, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "R " << c.shape.groove_radius << " r "
                                        << c.shape.tool_radius << " steps " << c.steps);
        const geometry::stop_plan plan = geometry::plan_cusp_steps(c.shape, c.steps, true);
        const std::uint32_t count = plan.stop_count();
        // The gaps nearest the centre line, where the peaks are steepest.
        for (std::uint32_t gap = plan.stops_per_flank;
             gap + 1 < count && gap < plan.stops_per_flank + 40; ++gap) {
            const geometry::ridge far = geometry::searched_gap_cusp(plan, gap);
            const geometry::ridge near = geometry::searched_gap_cusp(plan, count - 2 - gap);
            ASSERT_EQ(far.height, near.height) << "gap " << gap;
            EXPECT_NEAR(far.at_deg, 180.0 - near.at_deg, 1e-9) << "gap " << gap;
        }
    }
}

TEST(GeometryRidges, CentreGapOfUnfittedBothFlanks) {
    const geometry::stop_plan plan =
        geometry::plan_stops(INCH_GROOVE, step_kind::linear, 0.1, false, true);
    EXPECT_NEAR(geometry::gap_cusp(plan, 8).height, 0.028, 5e-4);  // 0.150 wide
    EXPECT_NEAR(geometry::gap_cusp(plan, 7).height, 0.012, 5e-4);
    const geometry::stop_plan fitted =
        geometry::plan_stops(INCH_GROOVE, step_kind::linear, 0.1, true, true);
    // Fitted, a stop lands on the centre and its two gaps are alike.
    const double centre_gap = geometry::gap_cusp(fitted, 9).height;
    EXPECT_LT(centre_gap, 0.012);
    EXPECT_NEAR(centre_gap, geometry::gap_cusp(fitted, 8).height, 1e-12);
}

// One flank that stops short of the centre leaves the gap from its last
// stop to that stop's mirror image, and the worst cusp counts it.
TEST(GeometryRidges, WorstCuspCountsTheCentreLineGapOfOneFlank) {
    const struct {
        step_kind kind;
        double step;
        bool at_centre_line;
        std::uint32_t gap;  // the worst's
        double worst;
    } cases[] = {
        // 7 degrees: the last stop at 84, 12 degrees from its mirror image.
        {step_kind::angular, 7.0, true, 12, 0.0445899},
        // One stop at the edge: nothing is cut straight below O.
        {step_kind::angular, 91.0, true, 0, 1.0},
        // A stop on the centre: no such gap.
        {step_kind::angular, 5.0, false, 4, 0.0068022},
        // 0.1 in linear: the 0.150 in centre gap stays below the wall's ridge.
        {step_kind::linear, 0.1, false, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const geometry::stop_plan plan =
            geometry::plan_stops(INCH_GROOVE, c.kind, c.step, false, false);
        ASSERT_TRUE(geometry::leaves_gaps(plan));
        const geometry::worst_ridge worst = geometry::worst_cusp(plan);
        EXPECT_EQ(worst.at_centre_line, c.at_centre_line);
        EXPECT_EQ(worst.gap, c.gap);
        if (c.worst > 0) {
            EXPECT_NEAR(worst.worst.height, c.worst, 5e-7);
        }
        if (!worst.at_centre_line) {  // the direction lies in its gap
            EXPECT_GT(worst.worst.at_deg, geometry::stop_at(plan, worst.gap).angle_deg);
            EXPECT_LT(worst.worst.at_deg, geometry::stop_at(plan, worst.gap + 1).angle_deg);
        }
        if (!plan.centre_reached) {
            const double centre = geometry::centre_line_gap_cusp(plan).height;
            EXPECT_LE(centre, worst.worst.height);
            // The same gap as the mirrored plan's middle one.
            geometry::stop_plan both = plan;
            both.both_flanks = true;
            EXPECT_NEAR(centre, geometry::searched_gap_cusp(both, plan.stops_per_flank - 1).height,
                        1e-12);
        }
    }
    // The two-nose figure of 7 degrees' centre gap, 12 degrees wide.
    EXPECT_NEAR(geometry::two_nose_cusp(INCH_GROOVE, 6.0).height, 0.0445899, 5e-7);
    // A tool on the path's centre leaves no gap at all.
    EXPECT_FALSE(geometry::leaves_gaps(
        geometry::plan_stops({1.0, 1.0}, step_kind::angular, 91.0, false, false)));
}

TEST(GeometryRidges, StepsForATargetCusp) {
    const struct {
        groove_shape shape;
        double target;
        bool both;
        std::uint32_t steps;  // per flank, or over both with `both`
        double cusp;          // the worst, where worked independently
    } cases[] = {
        {INCH_GROOVE, 0.001, false, 47, 0.00098},
        {INCH_GROOVE, 0.0005, false, 66, -1},
        {METRIC_GROOVE, 0.02, false, 54, 0.0194},
        // Over both flanks: 93.07 steps of the largest 1.934 degrees.
        {INCH_GROOVE, 0.001, true, 94, 0.00098},
        // 20 stops of 9.4737 degrees, no stop at the centre: 0.000456.
        {{0.206, 0.125}, 0.0005, true, 19, 0.000456},
        // Targets past where two noses can meet: the bands decide.
        {INCH_GROOVE, 0.3, false, 5, -1},
        {INCH_GROOVE, 5.0, false, 1, -1},
        // A target that any step meets: the fewest stops.
        {{0.5, 0.375}, 0.6, false, 1, -1},
        {{0.5, 0.375}, 0.6, true, 1, -1},
        {{0.5, 0.375}, 0.5, false, 1, -1},
        // Noses apart, the bands decide every ridge (the slowest searches).
        {{10.0, 0.0025}, 0.01, false, 3140, -1},
        {{1.91034, 0.0001258505}, 0.0213229, true, 23710, -1},
        // Targets far above the tool: counts well below where the noses meet
        // (7853 and 15707 steps).
        {{1.0, 0.0001}, 0.003, false, 7842, -1},
        {{1.0, 0.0001}, 0.01, true, 15630, -1},
        {{25.0, 0.0025}, 0.1, false, 7838, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.shape.groove_radius << " " << c.target << (c.both ? " both" : ""));
        geometry::gap_cusps searched;
        const std::uint32_t steps = geometry::steps_for_cusp(c.shape, c.target, c.both, &searched);
        EXPECT_EQ(steps, c.steps);
        const geometry::stop_plan plan = geometry::plan_cusp_steps(c.shape, steps, c.both);
        EXPECT_EQ(plan.stop_count(), steps + 1);
        const double worst = geometry::worst_cusp(plan).worst.height;
        // The cusps the search worked out are the plan's own.
        if (searched.worked_out()) {
            const geometry::gap_cusps fresh(plan);
            EXPECT_EQ(searched.worst().worst.height, worst);
            for (std::uint32_t gap = 0; gap < steps; gap += 97) {
                EXPECT_EQ(searched.height(gap), fresh.height(gap));
            }
        }
        EXPECT_LE(worst, c.target);
        if (c.cusp > 0) {
            EXPECT_NEAR(worst, c.cusp, 5e-5 * c.shape.groove_radius);
        }
        // One step fewer (and over both flanks two, the other parity too)
        // leaves a ridge above the target: found by a dense scan of the
        // gap the plan names as its worst.
        for (std::uint32_t fewer = 1; fewer <= (c.both ? 2u : 1u) && fewer < steps; ++fewer) {
            SCOPED_TRACE(fewer);
            const geometry::stop_plan coarser =
                geometry::plan_cusp_steps(c.shape, steps - fewer, c.both);
            const geometry::worst_ridge coarse = geometry::worst_cusp(coarser);
            const double from = geometry::stop_at(coarser, coarse.gap).angle_deg;
            const double to = geometry::stop_at(coarser, coarse.gap + 1).angle_deg;
            double scanned = 0.0;
            for (int sample = 1; sample < 100000; ++sample) {
                scanned = std::max(scanned,
                                   geometry::gap_ridge_along(coarser, coarse.gap,
                                                             from + (to - from) * sample / 100000));
            }
            EXPECT_GT(scanned, c.target);
        }
    }
    EXPECT_NEAR(geometry::largest_step_for_cusp(INCH_GROOVE, 0.001), 1.934, 5e-4);
    EXPECT_NEAR(90.0 / 66, 1.3636, 5e-5);
    EXPECT_NEAR(180.0 / 19, 9.4737, 5e-5);
    // Past the row limit, with either flanks.
    EXPECT_GT(geometry::steps_for_cusp(INCH_GROOVE, 1e-13, false), geometry::MAX_STOPS);
    EXPECT_GT(geometry::steps_for_cusp(INCH_GROOVE, 1e-13, true), geometry::MAX_STOPS);
}

TEST(GeometryStops, EqualStepsOverBothFlanks) {
    const struct {
        std::uint32_t steps;
        std::uint32_t per_flank;
        bool centre;
    } cases[] = {{19, 10, false}, {20, 11, true}, {1, 1, false}, {2, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const geometry::stop_plan plan = geometry::plan_equal_sweep(INCH_GROOVE, c.steps);
        EXPECT_EQ(plan.stops_per_flank, c.per_flank);
        EXPECT_EQ(plan.centre_reached, c.centre);
        ASSERT_EQ(plan.stop_count(), c.steps + 1);
        for (std::uint32_t index = 0; index <= c.steps; ++index) {
            EXPECT_NEAR(geometry::stop_at(plan, index).angle_deg, 180.0 * index / c.steps, 1e-12);
        }
    }
}

TEST(GeometryRidges, StepsForAMaxCut) {
    // The centre path's quarter arc: 0.875 pi / 2 = 1.3744 in.
    const struct {
        double max_cut;
        std::uint32_t steps;
    } cases[] = {{0.1, 14}, {1.3744, 2}, {1.3745, 1}, {0.01, 138}, {1.0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max_cut);
        EXPECT_EQ(geometry::steps_for_max_cut(INCH_GROOVE, c.max_cut), c.steps);
    }
}

TEST(GeometryPlacement, OutsideGrooveOnTheLatheAxes) {
    const geometry::placement where{
        geometry::groove_side::outside, 4.0, 0.0, -1.5, geometry::z_reference::centre,
        geometry::dial_kind::diameter};
    const geometry::stop_plan plan =
        geometry::plan_stops(INCH_GROOVE, step_kind::linear, 0.0625, false, false);
    const struct {
        std::uint32_t index;
        double z;
        double diameter;
        double radius_move;
    } cases[] = {{0, -0.625, 3.75, 0},
                 {1, -0.6875, 3.1005, 0.3248},
                 {2, -0.75, 2.8486, 0.1259},
                 {14, -1.5, 2.0, 0.0022}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const geometry::stop at = geometry::stop_at(plan, c.index);
        const geometry::lathe_position position = geometry::position_of(where, 0.125, at);
        EXPECT_NEAR(position.z, c.z, 1e-12);
        EXPECT_NEAR(position.tip_diameter, c.diameter, 5e-5);
        EXPECT_EQ(position.dial_x, position.tip_diameter);
        if (c.index == 0) continue;
        const double deeper = at.doc - geometry::stop_at(plan, c.index - 1).doc;
        EXPECT_NEAR(deeper, c.radius_move, 5e-5);
        EXPECT_NEAR(geometry::dial_infeed(where, deeper), 2 * deeper, 1e-15);
    }
}

TEST(GeometryPlacement, BoreReferencesAndFit) {
    geometry::placement where{
        geometry::groove_side::bore, 1.0, 0.1, 2.0, geometry::z_reference::left,
        geometry::dial_kind::radius};
    const geometry::stop edge{0.0, 0.875, 0.125};
    const geometry::lathe_position position = geometry::position_of(where, 0.125, edge);
    EXPECT_DOUBLE_EQ(position.z, 2.75);
    EXPECT_DOUBLE_EQ(position.tip_diameter, 1.45);
    EXPECT_DOUBLE_EQ(position.dial_x, 0.725);
    EXPECT_DOUBLE_EQ(geometry::dial_infeed(where, 0.1), 0.1);
    where.reference = geometry::z_reference::right;
    EXPECT_DOUBLE_EQ(geometry::stop_z(where, 0.125, 0.875), 3.0);
    EXPECT_DOUBLE_EQ(geometry::clearance_diameter(where, 0.05), 0.9);

    const geometry::stop_plan plan =
        geometry::plan_stops(INCH_GROOVE, step_kind::angular, 5.0, false, false);
    geometry::placement outside{
        geometry::groove_side::outside, 2.0, 0.0, 0.0, geometry::z_reference::centre,
        geometry::dial_kind::diameter};
    EXPECT_TRUE(geometry::placement_fits(outside, plan, 0.05));  // the tip reaches the axis
    outside.centre_depth = 0.001;
    EXPECT_FALSE(geometry::placement_fits(outside, plan, 0.05));
    where.diameter = 0.05;
    EXPECT_FALSE(geometry::placement_fits(where, plan, 0.05));  // the clearance is past the axis
}

}  // namespace
