// Roughing plunges against numbers worked by hand and against dense scans
// of the material written here: the first contact of a plunge after
// earlier cuts, the plunges' order and steps, the ridges they leave above
// the rough arc, the default stepover and the pecks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "geometry/roughing.hpp"

namespace {

using geometry::groove_shape;
using geometry::plunge_cut;

constexpr double TOOL_RADIUS = 0.125;

// The depth down to which the cuts cleared a column: the deepest disc
// bottom among the cuts whose band covers it, else the stock's top.
double cleared_at(const std::vector<plunge_cut>& cuts, const geometry::stock_bounds& stock,
                  double radius, double column) {
    double deepest = geometry::stock_level_at(stock, column).left;
    for (const plunge_cut& cut : cuts) {
        const double offset = column - cut.x;
        if (std::fabs(offset) < radius) {
            deepest = std::max(deepest, cut.depth + std::sqrt(radius * radius - offset * offset));
        }
    }
    return deepest;
}

// The contact found by sliding the nose down over a fine grid of columns.
double scanned_contact(const std::vector<plunge_cut>& cuts, const geometry::stock_bounds& surface,
                       double radius, double x) {
    constexpr int COLUMNS = 200000;
    double contact = 1e300;
    for (int column = 0; column <= COLUMNS; ++column) {
        const double offset = radius * (2.0 * column / COLUMNS - 1.0);
        const double below = std::sqrt(std::max(radius * radius - offset * offset, 0.0));
        contact = std::min(contact, cleared_at(cuts, surface, radius, x + offset) - below);
    }
    return contact;
}

TEST(RoughingContact, WorkedByHand) {
    const struct {
        const char* name;
        std::vector<plunge_cut> cuts;
        double surface;
        double x;
        double contact;
    } cases[] = {
        // Nothing cut: the tip meets the surface.
        {"fresh surface", {}, 0.0, 0.3, -0.125},
        {"surface above O", {}, -0.1, 0.0, -0.225},
        // A cut 0.05 to one side: the nose meets the top corner of its
        // wall, 0.075 from the nose centre: sqrt(r^2 - 0.075^2) = 0.1 above.
        {"wall 0.05 beside", {{0.0, 0.5}}, 0.0, 0.05, -0.1},
        {"wall 0.05 beside, other side", {{0.0, 0.5}}, 0.0, -0.05, -0.1},
        // Farther than the radius: the surface under the tip is untouched.
        {"cut 0.2 beside", {{0.0, 0.5}}, 0.0, 0.2, -0.125},
        {"cut out of reach", {{0.0, 0.5}}, 0.0, 0.3, -0.125},
        // The same place again: nothing until the earlier bottom.
        {"same place", {{0.1, 0.5}}, 0.0, 0.1, 0.5},
        // Between two cuts 0.2 apart at depth 0.5: their discs cross at
        // 0.5 + sqrt(r^2 - 0.1^2) = 0.575 under the nose's tip.
        {"ridge between two cuts", {{-0.1, 0.5}, {0.1, 0.5}}, 0.0, 0.0, 0.45},
        // The nearest cut decides; one farther on the same side does not.
        {"two cuts on one side", {{-0.1, 0.8}, {0.0, 0.7}}, 0.0, 0.05, -0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(geometry::first_contact(TOOL_RADIUS, c.surface, c.cuts.data(),
                                            static_cast<std::uint32_t>(c.cuts.size()), c.x),
                    c.contact, 1e-12);
    }
}

TEST(RoughingContact, AgreesWithADenseScanOfRandomCuts) {
    std::mt19937 random(20261224);
    std::uniform_real_distribution<double> lateral(-0.3, 0.3);
    std::uniform_real_distribution<double> depth(-0.2, 0.9);
    std::uniform_int_distribution<int> how_many(1, 5);
    for (int trial = 0; trial < 60; ++trial) {
        std::vector<plunge_cut> cuts(static_cast<std::size_t>(how_many(random)));
        for (plunge_cut& cut : cuts) cut = {lateral(random), depth(random)};
        geometry::stock_bounds stock{trial % 3 == 0 ? -0.05 : 0.0};
        // Now and then a level beyond a part arc's end, toward either side.
        const double end = lateral(random) / 2;
        const double level = 0.05 + 0.3 * std::fabs(lateral(random));
        if (trial % 4 == 1) {
            stock.first_end_x = end;
            stock.first_level = level;
        } else if (trial % 4 == 3) {
            stock.far_end_x = end;
            stock.far_level = level;
        }
        const double x = lateral(random) / 2;
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const auto count = static_cast<std::uint32_t>(cuts.size());
        const double exact =
            geometry::first_contact_within(TOOL_RADIUS, stock, cuts.data(), count, x).depth;
        if (trial % 2 == 0) {
            EXPECT_EQ(exact, geometry::first_contact(TOOL_RADIUS, stock.surface_depth, cuts.data(),
                                                     count, x));
        }
        const double scanned = scanned_contact(cuts, stock, TOOL_RADIUS, x);
        // The grid can only miss the lowest point, never go below it.
        EXPECT_LE(exact, scanned + 1e-12);
        EXPECT_NEAR(exact, scanned, 2e-4);
    }
}

// Beyond a part arc's deeper end the part goes on at a level below the
// surface: the nose meets the level's edge, the level itself, or a cut's
// wall standing on it, and what it meets there is the stock's own.
TEST(RoughingContact, LevelsBeyondAnEndWorkedByHand) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    // The surface at 0; past x 0.05 (toward +x) a level at 0.2, or the
    // same toward -x past -0.05.
    const geometry::stock_bounds first{0.0, INF, 0.05, 0.2};
    const geometry::stock_bounds far{0.0, INF, INF, 0.0, -0.05, 0.2};
    // sqrt(r^2 - 0.075^2) = 0.1: the edge 0.075 from the nose's centre.
    const struct {
        const char* name;
        geometry::stock_bounds stock;
        std::vector<plunge_cut> cuts;
        double x;
        double contact;
        bool on_stock;
    } cases[] = {
        {"the surface under the tip", first, {}, -0.1, -0.125, true},
        {"the level's edge beside the tip", first, {}, 0.125, -0.1, true},
        {"the level under the tip, the edge out of reach", first, {}, 0.3, 0.075, true},
        {"the far level's edge", far, {}, -0.125, -0.1, true},
        // A cut on the level at 0.3 down to 0.6: beside it the nose meets
        // its wall's top corner on the level, 0.075 off.
        {"a wall on the level", {0.0, INF, -1.0, 0.2}, {{0.3, 0.6}}, 0.35, 0.1, true},
        // The same place as the cut: nothing until its bottom.
        {"in a cut on the level", {0.0, INF, -1.0, 0.2}, {{0.3, 0.6}}, 0.3, 0.6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const geometry::first_meeting met = geometry::first_contact_within(
            TOOL_RADIUS, c.stock, c.cuts.data(), static_cast<std::uint32_t>(c.cuts.size()), c.x);
        EXPECT_NEAR(met.depth, c.contact, 1e-12);
        EXPECT_EQ(met.on_stock, c.on_stock);
    }
    // An insert 0.3 wide with corners of 0.05 over the level past 0: its
    // bottom meets the surface, its corner the level's edge (0.03 past its
    // flat: 0.05 - 0.04 = 0.01 below its bottom), or its bottom the level.
    const groove_shape insert{1.0, 0.05, 0.1};
    const geometry::stock_bounds edge{0.0, INF, 0.0, 0.3};
    const struct {
        const char* name;
        double x;
        double contact;  // of the corners' centres
    } inserts[] = {
        {"the bottom on the surface", 0.1, -0.05},
        {"the corner on the level's edge", 0.13, -0.04},
        {"the bottom on the level", 0.2, 0.25},
    };
    for (const auto& c : inserts) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(geometry::insert_contact_within(insert, edge, nullptr, 0, c.x).depth, c.contact,
                    1e-12);
    }
}

// The nearest cuts tried first give what every corner of every cut gives:
// for cuts at random (some at one place, some above the surface), and for
// the runs a program makes, a plunge beside the last few along the arc, on
// a grid of lateral places, both ways and from both ends. To the last bit
// or two: a nose over a cut at its own place touches every column of it at
// once, and the rounding picks one of them.
TEST(RoughingContact, NearestCutsFirstGiveTheSameAsEveryCorner) {
    const auto expect_same = [](const std::vector<plunge_cut>& cuts, double surface, double x) {
        const auto count = static_cast<std::uint32_t>(cuts.size());
        EXPECT_NEAR(
            geometry::first_contact(TOOL_RADIUS, surface, cuts.data(), count, x),
            geometry::first_contact_over_every_corner(TOOL_RADIUS, surface, cuts.data(), count, x),
            1e-15)
            << "x " << x << ", " << count << " cuts";
    };
    std::mt19937 random(20261225);
    std::uniform_real_distribution<double> lateral(-0.3, 0.3);
    std::uniform_real_distribution<double> depth(-0.2, 0.9);
    std::uniform_int_distribution<int> how_many(3, 8);
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<plunge_cut> cuts(static_cast<std::size_t>(how_many(random)));
        for (plunge_cut& cut : cuts) cut = {lateral(random), depth(random)};
        if (trial % 4 == 1) cuts[1].x = cuts[0].x;
        if (trial % 4 == 2) cuts[2] = cuts[0];
        const double surface = trial % 3 == 0 ? -0.05 : 0.0;
        expect_same(cuts, surface, trial % 5 == 0 ? cuts[0].x : lateral(random) / 2);
    }
    constexpr double PATH = 0.875;
    constexpr std::size_t RECENT = 4;
    for (const double grid : {0.0001, 0.001, 0.01}) {
        for (const double step_deg : {0.01, 0.3, 4.0}) {
            for (const double surface : {0.0, -0.3}) {
                std::vector<plunge_cut> recent;
                for (double angle = 0; angle <= 180; angle += step_deg) {
                    const double radians = angle * 3.141592653589793 / 180;
                    const double x = std::round(PATH * std::cos(radians) / grid) * grid;
                    const double below = std::round(PATH * std::sin(radians) / grid) * grid;
                    if (!recent.empty()) expect_same(recent, surface, x);
                    if (recent.size() == RECENT) recent.erase(recent.begin());
                    recent.push_back({x, below});
                }
            }
        }
    }
}

// The highest ridge left above the rough arc, from a dense scan of the
// columns: at each column the distance from the cleared point to the arc.
double scanned_ridge(const std::vector<plunge_cut>& cuts, const groove_shape& rough, bool both) {
    constexpr int COLUMNS = 40000;
    const double radius = rough.groove_radius;
    double highest = 0.0;
    for (int column = 0; column <= COLUMNS; ++column) {
        const double x = radius * (both ? 2.0 * column / COLUMNS - 1.0 : 1.0 * column / COLUMNS);
        const double cleared = cleared_at(cuts, {-radius}, rough.tool_radius, x);
        highest = std::max(highest, radius - std::hypot(x, std::max(cleared, 0.0)));
    }
    return highest;
}

// The two-nose cusp's step, solved for the ridge room: cos a = (d^2 +
// rho^2 - r^2) / (2 d rho) with d = R - room, and the lateral place of a
// stop 2a from the centre line.
double two_nose_stepover(const groove_shape& rough, double room) {
    const double path = rough.path_radius();
    const double reach = rough.groove_radius - room;
    const double half =
        std::acos((reach * reach + path * path - TOOL_RADIUS * TOOL_RADIUS) / (2 * reach * path));
    return path * std::sin(2 * half);
}

TEST(RoughingLayout, DefaultStepoverIsTheCentreCuspsOrTheShareOfTheNose) {
    const groove_shape inch{1.0, TOOL_RADIUS};
    const groove_shape rough = geometry::rough_shape(inch, 0.01);
    // Worked: d = 0.97, rho_a = 0.865: cos a = 0.997259, a = 4.2434 deg,
    // stepover 0.865 sin 8.4868 deg = 0.12766.
    EXPECT_NEAR(geometry::default_stepover(inch, 0.01, 0.02), 0.12766, 5e-5);
    EXPECT_NEAR(geometry::default_stepover(inch, 0.01, 0.02), two_nose_stepover(rough, 0.02), 1e-9);
    // Room enough: 0.8 of the nose diameter.
    EXPECT_DOUBLE_EQ(geometry::default_stepover(inch, 0.01, 0.2), 0.2);
    // A groove narrower than that: its path radius.
    const groove_shape sheave{0.206, TOOL_RADIUS};
    EXPECT_NEAR(geometry::default_stepover(sheave, 0.01, 0.5), 0.071, 1e-12);
}

TEST(RoughingLayout, OrderStepsAndRidgesOfATableOfGrooves) {
    const struct {
        groove_shape shape;
        double allowance;
        double room;
        double stepover;
        bool both;
    } cases[] = {
        {{1.0, 0.125}, 0.01, 0.02, 0.12766, true}, {{1.0, 0.125}, 0.01, 0.02, 0.1, true},
        {{1.0, 0.125}, 0.0, 0.03, 0.2, false},     {{0.206, 0.125}, 0.01, 0.02, 0.067, true},
        {{25.0, 3.0}, 0.25, 0.5, 4.0, true},       {{25.0, 3.0}, 0.25, 0.5, 4.0, false},
        {{1.0, 0.0625}, 0.005, 0.01, 0.1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "R " << c.shape.groove_radius << " r " << c.shape.tool_radius
                     << " stepover " << c.stepover << (c.both ? " both" : " one"));
        std::vector<plunge_cut> cuts(2000);
        const geometry::roughing_layout layout = geometry::lay_out_roughing(
            {c.shape, c.allowance, c.room, c.stepover, c.both}, cuts.data(), 2000);
        ASSERT_LE(layout.count, 2000u);
        cuts.resize(layout.count);
        const groove_shape rough = geometry::rough_shape(c.shape, c.allowance);
        const double path = rough.path_radius();
        // The centre first, then outward, alternately on each side.
        EXPECT_EQ(cuts[0].x, 0.0);
        const std::size_t per_side = c.both ? 2 : 1;
        ASSERT_EQ((cuts.size() - 1) % per_side, 0u);
        double before = 0.0;
        for (std::size_t index = 1; index < cuts.size(); index += per_side) {
            SCOPED_TRACE(index);
            EXPECT_GT(cuts[index].x, before);
            EXPECT_LE(cuts[index].x - before, c.stepover * (1 + 1e-12));
            if (c.both) {
                EXPECT_EQ(cuts[index + 1].x, -cuts[index].x);
            }
            before = cuts[index].x;
        }
        EXPECT_LE(before, path);
        // Every plunge ends with its nose on the rough arc.
        for (const plunge_cut& cut : cuts) {
            EXPECT_NEAR(std::hypot(cut.x, cut.depth), path, 1e-12);
        }
        // The ridges stay within the room; the layout's figure is the scan's.
        const double ridge = scanned_ridge(cuts, rough, c.both);
        EXPECT_LE(ridge, c.room + 1e-6);
        EXPECT_NEAR(layout.worst_ridge, ridge, 2e-4 * c.shape.groove_radius);
    }
}

TEST(RoughingLayout, CountsPastTheCapacity) {
    plunge_cut cuts[4];
    const geometry::roughing_layout layout =
        geometry::lay_out_roughing({{1.0, 0.125}, 0.01, 0.02, 0.12766, true}, cuts, 4);
    EXPECT_EQ(layout.count, 5u);
}

}  // namespace

namespace {

// How far below its corners' centres a flat insert reaches at a lateral
// offset from its middle: its flat, then its corners; -1 beyond its sides.
double insert_below(const groove_shape& insert, double offset) {
    const double beyond = std::fabs(offset) - insert.flat_half;
    if (beyond >= insert.tool_radius) return -1.0;
    const double corner = insert.tool_radius;
    return std::sqrt(corner * corner - std::max(beyond, 0.0) * std::max(beyond, 0.0));
}

double insert_cleared_at(const std::vector<plunge_cut>& cuts, const groove_shape& insert,
                         double surface, double column) {
    double deepest = surface;
    for (const plunge_cut& cut : cuts) {
        const double below = insert_below(insert, column - cut.x);
        if (below >= 0) deepest = std::max(deepest, cut.depth + below);
    }
    return deepest;
}

// The insert slid down over a fine grid of its columns: its corners'
// centres' depth when it first touches.
// Only the columns behind the face (below face) take part.
double scanned_insert_contact(const std::vector<plunge_cut>& cuts, const groove_shape& insert,
                              double surface, double x, double face = HUGE_VAL) {
    constexpr int COLUMNS = 100000;
    const double half = insert.half_width();
    double contact = 1e300;
    for (int column = 1; column < COLUMNS; ++column) {
        const double offset = half * (2.0 * column / COLUMNS - 1.0);
        if (x + offset >= face) break;
        contact = std::min(contact, insert_cleared_at(cuts, insert, surface, x + offset) -
                                        insert_below(insert, offset));
    }
    return contact;
}

}  // namespace

TEST(RoughingInsert, LayoutContactsAndRidgesOfATableOfInserts) {
    const struct {
        groove_shape shape;  // R, corner, half the flat
        double allowance;
        double room;
        bool both;
    } cases[] = {
        {{1.0, 0.03, 0.095}, 0.01, 0.02, true},
        {{1.0, 0.008, 0.117}, 0.01, 0.02, false},
        {{0.5, 0.2, 0.05}, 0.01, 0.02, true},
        {{8.0, 0.4, 1.1}, 0.25, 0.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "R " << c.shape.groove_radius << " C "
                                        << c.shape.tool_radius << " f " << c.shape.flat_half);
        const double flat = 2 * c.shape.flat_half;
        const double stepover = geometry::default_stepover(c.shape, c.allowance, c.room);
        EXPECT_LE(stepover, flat);
        std::vector<plunge_cut> cuts(2000);
        const geometry::roughing_layout layout = geometry::lay_out_roughing(
            {c.shape, c.allowance, c.room, stepover, c.both}, cuts.data(), 2000);
        ASSERT_LE(layout.count, 2000u);
        cuts.resize(layout.count);
        const groove_shape rough = geometry::rough_shape(c.shape, c.allowance);
        const double path = rough.path_radius();
        const double f = c.shape.flat_half;
        // Centred first, both corners on the rough corner path; then each
        // plunge's outer corner on it, a step of at most the stepover out.
        EXPECT_EQ(cuts[0].x, 0.0);
        EXPECT_NEAR(std::hypot(f, cuts[0].depth), path, 1e-12);
        const std::size_t per_side = c.both ? 2 : 1;
        double before = 0.0;
        for (std::size_t index = 1; index < cuts.size(); index += per_side) {
            SCOPED_TRACE(index);
            EXPECT_GT(cuts[index].x, before);
            EXPECT_LE(cuts[index].x - before, stepover * (1 + 1e-12));
            EXPECT_NEAR(std::hypot(cuts[index].x + f, cuts[index].depth), path, 1e-12);
            if (c.both) {
                EXPECT_EQ(cuts[index + 1].x, -cuts[index].x);
            }
            before = cuts[index].x;
        }
        EXPECT_LE(before + f, path * (1 + 1e-12));
        // The ridges above the rough arc, scanned, outside the strip at the
        // centre line that the flat of the centred plunge stands over.
        const double radius = rough.groove_radius;
        const double strip = radius * f / path;
        double highest = 0.0;
        constexpr int COLUMNS = 40000;
        for (int column = 0; column <= COLUMNS; ++column) {
            const double x =
                radius * (c.both ? 2.0 * column / COLUMNS - 1.0 : 1.0 * column / COLUMNS);
            if (std::fabs(x) < strip) continue;
            const double cleared = insert_cleared_at(cuts, c.shape, -radius, x);
            // No cut past the rough arc.
            EXPECT_LE(std::hypot(x, std::max(cleared, 0.0)), radius + 1e-9) << x;
            highest = std::max(highest, radius - std::hypot(x, std::max(cleared, 0.0)));
        }
        EXPECT_LE(highest, c.room + 1e-6);
        EXPECT_NEAR(layout.worst_ridge, highest, 2e-4 * c.shape.groove_radius);
        // Each plunge's first contact, from the last four before it, is
        // never below the one a dense scan over all of them finds.
        const double surface = 0.0;
        for (std::size_t index = 1; index < cuts.size(); ++index) {
            SCOPED_TRACE(index);
            const std::vector<plunge_cut> earlier(cuts.begin(), cuts.begin() + index);
            const std::size_t recent = std::min<std::size_t>(index, 4);
            const double given =
                geometry::insert_first_contact(c.shape, surface, earlier.data() + index - recent,
                                               static_cast<std::uint32_t>(recent), cuts[index].x);
            const double scanned = scanned_insert_contact(earlier, c.shape, surface, cuts[index].x);
            EXPECT_LE(given, scanned + 1e-12);
            EXPECT_NEAR(given, scanned, 1e-3 * c.shape.groove_radius);
        }
    }
}

// An insert's first contact after cuts at random (side by side or apart,
// some above the surface, some at one place) against a part that may end
// at a face: what a dense scan of the insert slid down over the columns
// behind the face finds, never below it; nothing at all where the window
// lies wholly in front of the face.
TEST(RoughingInsert, ContactAgreesWithADenseScanOfRandomCutsBehindAFace) {
    const groove_shape insert{1.0, 0.03, 0.095};
    std::mt19937 random(20270103);
    std::uniform_real_distribution<double> lateral(-0.3, 0.3);
    std::uniform_real_distribution<double> depth(-0.2, 0.6);
    std::uniform_int_distribution<int> how_many(0, 6);
    for (int trial = 0; trial < 80; ++trial) {
        std::vector<plunge_cut> cuts(static_cast<std::size_t>(how_many(random)));
        for (plunge_cut& cut : cuts) cut = {lateral(random), depth(random)};
        if (cuts.size() > 2 && trial % 4 == 0) cuts[1] = {cuts[0].x, cuts[0].depth + 0.1};
        const double surface = trial % 3 == 0 ? -0.05 : 0.0;
        const double x = lateral(random) / 2;
        const double face = trial % 2 == 0 ? HUGE_VAL : x + lateral(random) / 2;
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const geometry::first_meeting met = geometry::insert_contact_within(
            insert, {surface, face}, cuts.data(), static_cast<std::uint32_t>(cuts.size()), x);
        if (!(face > x - insert.half_width())) {
            EXPECT_TRUE(std::isinf(met.depth));
            continue;
        }
        const double scanned = scanned_insert_contact(cuts, insert, surface, x, face);
        EXPECT_LE(met.depth, scanned + 1e-12);
        EXPECT_NEAR(met.depth, scanned, 5e-4);
    }
}
