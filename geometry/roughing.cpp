#include "geometry/roughing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/golden_section.hpp"
#include "geometry/ridges.hpp"

namespace geometry {

namespace {

constexpr double QUARTER_TURN_DEG = 90.0;
// The ridge of a gap: a scan finds the bracket of the highest point, a
// golden-section search closes on it.
constexpr int SCAN_POINTS = 32;
constexpr int SEARCH_ROUNDS = 60;
// Halvings of a step when the farthest plunge within the ridge room is
// sought.
constexpr int STEP_ROUNDS = 60;
// highest_ridge looks at this many cuts at most (the gap's own and their
// neighbours).
constexpr std::uint32_t RIDGE_CUTS = 8;
// insert_contact_within looks at this many cuts at most that reach into
// the insert's window (the neighbours a caller passes).
constexpr std::uint32_t CONTACT_CUTS = 16;

double squared(double value) { return value * value; }

// The bottom of a cut's disc at a column (the caller keeps the column
// within the tool radius of the cut).
double disc_bottom(double tool_radius, const plunge_cut& cut, double column) {
    return cut.depth + std::sqrt(std::max(squared(tool_radius) - squared(column - cut.x), 0.0));
}

// The cleared depth just left and just right of a column: the stock's top
// there, deepened by every cut whose band (half_width either side of it)
// reaches over the column from that side; bottom_of gives a cut's bottom at
// the column. A band ends at its sides, so the two part there.
template <typename BottomOf>
stock_level cleared_beside(const stock_level& level, const plunge_cut* cuts, std::uint32_t count,
                           double half_width, double column, const BottomOf& bottom_of) {
    stock_level cleared = level;
    for (std::uint32_t index = 0; index < count; ++index) {
        const double band_low = cuts[index].x - half_width;
        const double band_high = cuts[index].x + half_width;
        const bool from_left = band_low < column && column <= band_high;
        const bool from_right = band_low <= column && column < band_high;
        if (!from_left && !from_right) continue;
        const double bottom = bottom_of(cuts[index]);
        if (from_left) cleared.left = std::max(cleared.left, bottom);
        if (from_right) cleared.right = std::max(cleared.right, bottom);
    }
    return cleared;
}

// Where a nose coming down at x first touches the material: the nose
// centre's depth then, and the point it touches (its column and the depth
// of the material's top there).
struct contact_point {
    double depth;
    double column;
    double material;
    double stock;  // the stock's top there, on the side the material is taken from
};

// The corners of the material in a nose's window, where the nose can
// first touch it; each is offered to `visit`.
template <typename Visit>
void material_corners(double tool_radius, const stock_bounds& stock, const plunge_cut* cuts,
                      std::uint32_t count, Visit&& visit) {
    const double reach = 2 * tool_radius;
    // The stock's own: the edges of the levels beyond a part arc's ends.
    visit(stock.first_end_x);
    visit(stock.far_end_x);
    double levels[3] = {stock.surface_depth, 0.0, 0.0};
    std::uint32_t level_count = 1;
    if (std::isfinite(stock.first_end_x)) levels[level_count++] = stock.first_level;
    if (std::isfinite(stock.far_end_x)) levels[level_count++] = stock.far_level;
    for (std::uint32_t first = 0; first < count; ++first) {
        const plunge_cut& one = cuts[first];
        visit(one.x - tool_radius);
        visit(one.x + tool_radius);
        // Where the disc crosses the surface, or a level (a cut that
        // stopped short of its radius below it).
        for (std::uint32_t index = 0; index < level_count; ++index) {
            const double above = levels[index] - one.depth;
            if (above >= 0 && above <= tool_radius) {
                const double half = std::sqrt(squared(tool_radius) - squared(above));
                visit(one.x - half);
                visit(one.x + half);
            }
        }
        // Where two discs cross: the two points on their bisector.
        for (std::uint32_t second = first + 1; second < count; ++second) {
            const plunge_cut& other = cuts[second];
            const double across = other.x - one.x;
            const double down = other.depth - one.depth;
            const double apart = std::hypot(across, down);
            if (!(apart > 0) || apart > reach) continue;
            const double half_chord = std::sqrt(squared(tool_radius) - squared(apart / 2));
            const double middle = (one.x + other.x) / 2;
            visit(middle - half_chord * down / apart);
            visit(middle + half_chord * down / apart);
        }
    }
}

// The contact over every corner the cuts make. The nose's bottom at a
// column lies sqrt(r^2 - u^2) below its centre; it meets the material where
// the cleared depth less that is least. Between corners the least is at an
// end: over the surface it falls toward the tip, over a disc of the same
// radius it runs one way. A cut's band ends at its sides, so the cleared
// depth jumps there: just left of a column it is what the cuts reaching
// over it from the left cleared, just right what those from the right did.
//
// The part ends at its face (face_x): the nose's window is cut off there,
// and the face's edge is its end, the material just behind it what the
// nose meets. A window wholly in front of the face meets nothing.
contact_point lowest_contact(double tool_radius, const stock_bounds& stock, const plunge_cut* cuts,
                             std::uint32_t count, double x) {
    const double low = x - tool_radius;
    const double high = std::min(x + tool_radius, stock.face_x);
    contact_point lowest{std::numeric_limits<double>::infinity(), x, stock.surface_depth,
                         stock.surface_depth};
    if (!(high > low)) return lowest;
    const auto consider = [&](double column) {
        if (column < low || column > high) return;
        const double below_centre =
            std::sqrt(std::max(squared(tool_radius) - squared(column - x), 0.0));
        const stock_level level = stock_level_at(stock, column);
        const auto [left, right] = cleared_beside(
            level, cuts, count, tool_radius, column,
            [&](const plunge_cut& cut) { return disc_bottom(tool_radius, cut, column); });
        const bool from_right = column == low || (column != high && right < left);
        const double cleared = from_right ? right : left;
        const double depth = cleared - below_centre;
        if (depth < lowest.depth) {
            lowest = {depth, column, cleared, from_right ? level.right : level.left};
        }
    };
    consider(x);
    consider(low);
    consider(high);
    // A corner at one of those columns (a cut at the nose's own place has
    // its sides at the nose's) gives the same again.
    material_corners(tool_radius, stock, cuts, count, [&](double column) {
        if (column != x && column != low && column != high) consider(column);
    });
    return lowest;
}

// Of the cuts at or right of x and of those left of it, the nearest, the
// deepest of those at one place: into `nearest`, as many as were found.
std::uint32_t nearest_cuts(const plunge_cut* cuts, std::uint32_t count, double x,
                           plunge_cut (&nearest)[2]) {
    bool right_found = false;
    bool left_found = false;
    plunge_cut right{};
    plunge_cut left{};
    const auto nearer = [](const plunge_cut& cut, const plunge_cut& than, bool beyond) {
        return beyond || (cut.x == than.x && cut.depth > than.depth);
    };
    for (std::uint32_t index = 0; index < count; ++index) {
        const plunge_cut& cut = cuts[index];
        if (cut.x >= x) {
            if (!right_found || nearer(cut, right, cut.x < right.x)) right = cut;
            right_found = true;
        } else {
            if (!left_found || nearer(cut, left, cut.x > left.x)) left = cut;
            left_found = true;
        }
    }
    std::uint32_t used = 0;
    if (right_found) nearest[used++] = right;
    if (left_found) nearest[used++] = left;
    return used;
}

// The contact first_contact_within gives, with the point it touches.
contact_point contact_within(double tool_radius, const stock_bounds& stock,
                             const plunge_cut* earlier, std::uint32_t count, double x) {
    if (count <= 2) return lowest_contact(tool_radius, stock, earlier, count, x);
    // The nearest cut on each side gives a contact. More cuts clear more,
    // so with all of them the nose meets the material no higher; and no
    // lower, if no other cut cleared the point it touches, which is then
    // material still. A cut at the same place as a nearest one and no
    // deeper lies inside that one's cut.
    plunge_cut nearest[2] = {};
    const std::uint32_t used = nearest_cuts(earlier, count, x, nearest);
    const contact_point touched = lowest_contact(tool_radius, stock, nearest, used, x);
    for (std::uint32_t index = 0; index < count; ++index) {
        const plunge_cut& cut = earlier[index];
        const bool within_nearest = std::any_of(
            nearest, nearest + used,
            [&cut](const plunge_cut& near) { return cut.x == near.x && cut.depth <= near.depth; });
        if (within_nearest) continue;
        const bool over =
            cut.x - tool_radius <= touched.column && touched.column <= cut.x + tool_radius;
        if (over && disc_bottom(tool_radius, cut, touched.column) >= touched.material) {
            return lowest_contact(tool_radius, stock, earlier, count, x);
        }
    }
    return touched;
}

}  // namespace

double first_contact_over_every_corner(double tool_radius, double surface_depth,
                                       const plunge_cut* earlier, std::uint32_t count, double x) {
    return lowest_contact(tool_radius, {surface_depth}, earlier, count, x).depth;
}

double first_contact(double tool_radius, double surface_depth, const plunge_cut* earlier,
                     std::uint32_t count, double x) {
    return contact_within(tool_radius, {surface_depth}, earlier, count, x).depth;
}

first_meeting first_contact_within(double tool_radius, const stock_bounds& stock,
                                   const plunge_cut* earlier, std::uint32_t count, double x) {
    const contact_point touched = contact_within(tool_radius, stock, earlier, count, x);
    // No cut went below the stock's top where the nose touches: the stock's own.
    return {touched.depth, touched.material <= touched.stock};
}

stock_level stock_level_at(const stock_bounds& stock, double x) {
    const auto level = [&stock](bool beyond_first, bool beyond_far) {
        return beyond_first ? stock.first_level
               : beyond_far ? stock.far_level
                            : stock.surface_depth;
    };
    return {level(x > stock.first_end_x, x <= stock.far_end_x),
            level(x >= stock.first_end_x, x < stock.far_end_x)};
}

groove_shape rough_shape(const groove_shape& shape, double allowance) {
    return {shape.groove_radius - allowance, shape.tool_radius, shape.flat_half};
}

double insert_first_contact(const groove_shape& shape, double surface_depth,
                            const plunge_cut* earlier, std::uint32_t count, double x) {
    return insert_contact_within(shape, {surface_depth}, earlier, count, x).depth;
}

namespace {

// How far below its corners' centres an insert's outline reaches at a
// lateral offset from its middle: the flat, then the corners' arcs; 0 at
// its sides.
double insert_below(const groove_shape& shape, double offset) {
    const double beyond = std::max(std::fabs(offset) - shape.flat_half, 0.0);
    return std::sqrt(std::max(squared(shape.tool_radius) - squared(beyond), 0.0));
}

// The columns where the cleared depth of an insert's cuts changes its
// piece, where the contact can lie: the stock's own edges, each cut's sides
// and flat's ends, where its outline crosses the surface or a level, and
// where two outlines cross (a flat and a corner's arc, or two corners'
// arcs, which have one radius); each is offered to `visit`.
template <typename Visit>
void insert_corners(const groove_shape& shape, const stock_bounds& stock, const plunge_cut* cuts,
                    std::uint32_t count, Visit&& visit) {
    const double corner = shape.tool_radius;
    const double flat = shape.flat_half;
    const double half = shape.half_width();
    visit(stock.first_end_x);
    visit(stock.far_end_x);
    double levels[3] = {stock.surface_depth, 0.0, 0.0};
    std::uint32_t level_count = 1;
    if (std::isfinite(stock.first_end_x)) levels[level_count++] = stock.first_level;
    if (std::isfinite(stock.far_end_x)) levels[level_count++] = stock.far_level;
    // Where an arc of a corner centred at (centre, depth) stands at a depth.
    const auto arc_at = [&](double centre, double depth, double level) {
        const double up = level - depth;
        if (!(up >= 0 && up <= corner)) return;
        const double across = std::sqrt(squared(corner) - squared(up));
        visit(centre - across);
        visit(centre + across);
    };
    for (std::uint32_t first = 0; first < count; ++first) {
        const plunge_cut& one = cuts[first];
        for (const double column : {one.x - half, one.x - flat, one.x + flat, one.x + half}) {
            visit(column);
        }
        for (const double centre : {one.x - flat, one.x + flat}) {
            for (std::uint32_t index = 0; index < level_count; ++index) {
                arc_at(centre, one.depth, levels[index]);
            }
        }
        for (std::uint32_t second = 0; second < count; ++second) {
            if (second == first) continue;
            const plunge_cut& other = cuts[second];
            if (!(std::fabs(other.x - one.x) < 2 * half)) continue;
            for (const double centre : {other.x - flat, other.x + flat}) {
                // One's flat against the other's corner.
                arc_at(centre, other.depth, one.depth + corner);
                if (second < first) continue;
                // Two corners' arcs: the two points on their bisector.
                for (const double own : {one.x - flat, one.x + flat}) {
                    const double across = centre - own;
                    const double down = other.depth - one.depth;
                    const double apart = std::hypot(across, down);
                    if (!(apart > 0) || apart > 2 * corner) continue;
                    const double half_chord = std::sqrt(squared(corner) - squared(apart / 2));
                    const double middle = (own + centre) / 2;
                    visit(middle - half_chord * down / apart);
                    visit(middle + half_chord * down / apart);
                }
            }
        }
    }
}

}  // namespace

first_meeting insert_contact_within(const groove_shape& shape, const stock_bounds& stock,
                                    const plunge_cut* earlier, std::uint32_t count, double x) {
    const double half = shape.half_width();
    // The insert's window, cut off at the face: in front of it the part
    // holds nothing.
    const double low = x - half;
    const double high = std::min(x + half, stock.face_x);
    if (!(high > low)) return {std::numeric_limits<double>::infinity(), false};
    // The cuts that reach into the window.
    plunge_cut near[CONTACT_CUTS] = {};
    std::uint32_t used = 0;
    for (std::uint32_t index = 0; index < count && used < CONTACT_CUTS; ++index) {
        if (std::fabs(earlier[index].x - x) < 2 * half) near[used++] = earlier[index];
    }
    // The insert's outline at a column lies below its corners' centres by
    // insert_below; it meets the material where the cleared depth less that
    // is least. Between the columns insert_corners gives, the cleared depth
    // is one piece: the stock's level or a flat (least where the insert's
    // own flat is nearest, at an end or at x), or a corner's arc (against
    // the insert's flat least at an end, against its corner of the same
    // radius running one way). A cut's band ends at its sides, so the
    // cleared depth jumps there: just left of a column it is what the cuts
    // reaching over it from the left cleared, just right what those from
    // the right did.
    first_meeting lowest{std::numeric_limits<double>::infinity(), true};
    const auto consider = [&](double column) {
        if (column < low || column > high) return;
        const stock_level level = stock_level_at(stock, column);
        const auto [left, right] = cleared_beside(
            level, near, used, half, column,
            [&](const plunge_cut& cut) { return cut.depth + insert_below(shape, column - cut.x); });
        const bool from_right = column == low || (column != high && right < left);
        const double cleared = from_right ? right : left;
        const double depth = cleared - insert_below(shape, column - x);
        if (depth < lowest.depth) {
            lowest = {depth, cleared <= (from_right ? level.right : level.left)};
        }
    };
    for (const double column : {x, low, high, x - shape.flat_half, x + shape.flat_half}) {
        consider(column);
    }
    insert_corners(shape, stock, near, used, consider);
    return lowest;
}

double highest_ridge(const groove_shape& rough, const plunge_cut* cuts, std::uint32_t count,
                     double low_deg, double high_deg) {
    stop stops[RIDGE_CUTS];
    const std::uint32_t used = std::min(count, RIDGE_CUTS);
    for (std::uint32_t index = 0; index < used; ++index) {
        stops[index] = {0.0, cuts[index].x, cuts[index].depth + rough.tool_radius};
    }
    const auto height = [&](double direction) {
        return ridge_along(rough, stops, used, direction);
    };
    const double width = high_deg - low_deg;
    int best = 0;
    double best_height = -1.0;
    for (int point = 0; point <= SCAN_POINTS; ++point) {
        const double value = height(low_deg + width * point / SCAN_POINTS);
        if (value > best_height) {
            best_height = value;
            best = point;
        }
    }
    const double low = low_deg + width * std::max(best - 1, 0) / SCAN_POINTS;
    const double high = low_deg + width * std::min(best + 1, SCAN_POINTS) / SCAN_POINTS;
    return std::max(best_height, golden_section_peak(height, low, high, SEARCH_ROUNDS, 0.0).value);
}

namespace {

// The angle of a lateral place on a path, 0 at the first edge.
double path_angle(double path, double x) {
    if (path <= 0) return QUARTER_TURN_DEG;
    return std::acos(std::clamp(x / path, -1.0, 1.0)) / RADIANS_PER_DEGREE;
}

plunge_cut on_path(double path, double x) {
    return {x, std::sqrt(std::max((path - x) * (path + x), 0.0))};
}

// A first-flank plunge with its outer corner's centre (a nose's centre) on
// the path at lateral corner_x: the tool's middle stands the flat's half
// nearer the centre line.
plunge_cut corner_on_path(const groove_shape& rough, double corner_x) {
    const plunge_cut corner = on_path(rough.path_radius(), corner_x);
    return {corner.x - rough.flat_half, corner.depth};
}

double corner_x_of(const groove_shape& rough, const plunge_cut& cut) {
    return cut.x + rough.flat_half;
}

// The first flank's plunges so far, the last ones kept for the ridges
// (a plunge's band reaches at most its neighbours' neighbours).
struct flank_front {
    plunge_cut inner;  // the one before the outermost
    plunge_cut outer;  // the outermost
    bool has_inner;
};

// The ridge between the outermost plunge and a candidate beyond it.
double gap_ridge(const groove_shape& rough, const flank_front& front, double candidate_x) {
    const double path = rough.path_radius();
    plunge_cut cuts[3];
    std::uint32_t count = 0;
    if (front.has_inner) cuts[count++] = front.inner;
    cuts[count++] = front.outer;
    cuts[count++] = corner_on_path(rough, candidate_x);
    return highest_ridge(rough, cuts, count, path_angle(path, candidate_x),
                         path_angle(path, corner_x_of(rough, front.outer)));
}

// The ridge between the outermost plunge and the wall, with no plunge more.
double wall_ridge(const groove_shape& rough, const flank_front& front) {
    plunge_cut cuts[2];
    std::uint32_t count = 0;
    if (front.has_inner) cuts[count++] = front.inner;
    cuts[count++] = front.outer;
    return highest_ridge(rough, cuts, count, 0.0,
                         path_angle(rough.path_radius(), corner_x_of(rough, front.outer)));
}

}  // namespace

roughing_layout lay_out_roughing(const roughing_input& input, plunge_cut* out,
                                 std::uint32_t capacity) {
    const groove_shape rough = rough_shape(input.shape, input.allowance);
    const double path = rough.path_radius();
    roughing_layout layout{0, 0.0};
    const auto add = [&](const plunge_cut& cut) {
        if (layout.count < capacity) out[layout.count] = cut;
        ++layout.count;
    };
    // An insert's first plunge is centred, both corners on the path.
    const double centre_corner = rough.flat_half;
    add(corner_on_path(rough, centre_corner));
    if (path <= centre_corner) return layout;
    flank_front front{{}, corner_on_path(rough, centre_corner), false};
    while (layout.count <= capacity) {
        const double wall = wall_ridge(rough, front);
        if (wall <= input.ridge_room) {
            layout.worst_ridge = std::max(layout.worst_ridge, wall);
            break;
        }
        // The farthest place within the stepover and the wall whose ridge
        // fits; the ridge grows with the step.
        const double outer_corner = corner_x_of(rough, front.outer);
        const double farthest = std::min(outer_corner + input.stepover, path);
        double chosen = farthest;
        double ridge = gap_ridge(rough, front, farthest);
        if (ridge > input.ridge_room) {
            double fits = outer_corner;
            double too_far = farthest;
            ridge = 0.0;
            for (int round = 0; round < STEP_ROUNDS; ++round) {
                const double middle = (fits + too_far) / 2;
                const double middle_ridge = gap_ridge(rough, front, middle);
                if (middle_ridge <= input.ridge_room) {
                    fits = middle;
                    ridge = middle_ridge;
                } else {
                    too_far = middle;
                }
            }
            chosen = fits;
        }
        layout.worst_ridge = std::max(layout.worst_ridge, ridge);
        const plunge_cut next = corner_on_path(rough, chosen);
        add(next);
        if (input.both_flanks) add({-next.x, next.depth});
        front = {front.outer, next, true};
        if (chosen >= path) break;
    }
    return layout;
}

double largest_stepover(const groove_shape& shape) {
    if (shape.is_insert()) return 2 * shape.flat_half;
    return LARGEST_STEPOVER_SHARE * 2 * shape.tool_radius;
}

double default_stepover(const groove_shape& shape, double allowance, double ridge_room) {
    const groove_shape rough = rough_shape(shape, allowance);
    const double path = rough.path_radius();
    const double largest = largest_stepover(shape);
    const double centre_corner = rough.flat_half;
    if (path <= centre_corner) return largest;
    const flank_front centre{{}, corner_on_path(rough, centre_corner), false};
    const double farthest = std::min(largest, path - centre_corner);
    if (gap_ridge(rough, centre, centre_corner + farthest) <= ridge_room) return farthest;
    double fits = 0.0;
    double too_far = farthest;
    for (int round = 0; round < STEP_ROUNDS; ++round) {
        const double middle = (fits + too_far) / 2;
        if (gap_ridge(rough, centre, centre_corner + middle) <= ridge_room) {
            fits = middle;
        } else {
            too_far = middle;
        }
    }
    return fits;
}

}  // namespace geometry
