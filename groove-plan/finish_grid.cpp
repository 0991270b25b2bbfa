#include "groove-plan/finish_grid.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "geometry/placement.hpp"
#include "groove-plan/lathe_program.hpp"

namespace plan {

namespace {

constexpr double TOLERANCE_INCH = 0.0001;
constexpr double TOLERANCE_MM = 0.0025;
constexpr double BAND_SHARE = 0.9;
// A point computed on the circle itself may come out a rounding error
// beyond it.
constexpr double HAIR = 1e-9;
constexpr double HALF_TURN = 3.141592653589793;
constexpr double RADIANS_PER_DEGREE = HALF_TURN / 180.0;
// The grid's points tried about an end, and about the centre, either way.
constexpr int END_UNITS = 2;
constexpr int CENTRE_UNITS = 2;
// Of the ends in the band, the nearest to the circle this many are tried.
constexpr int ENDS_KEPT = 6;
// Directions a chord's far corner is looked for in, the farthest first.
constexpr int DIRECTIONS_TRIED = 16;

struct local_point {
    double lateral;  // from O, + toward the first edge
    double depth;    // below O
};

class band {
public:
    explicit band(const path_circle& circle)
        : circle_(circle),
          scale_(GRID_SCALES[circle.decimals]),
          unit_(1.0 / GRID_SCALES[circle.decimals]),
          end_reach_(std::acos((circle.radius - circle.tolerance) / circle.radius)) {}

    double scale() const { return scale_; }
    double unit() const { return unit_; }

    local_point local(double z, double r) const {
        return {z - circle_.centre_z, (r - circle_.centre_r) * circle_.depth_sign};
    }
    local_point local(const grid_point& at) const { return local(at.z, at.x / 2); }
    // How far inside the circle a point stands (below 0: past it).
    double inside(const grid_point& at) const {
        const local_point p = local(at);
        return circle_.radius - std::hypot(p.lateral, p.depth);
    }
    // How far inside the other corner's circle.
    double inside_twin(const grid_point& at) const {
        const local_point p = local(at);
        return circle_.radius - std::hypot(p.lateral - circle_.twin_z, p.depth);
    }
    bool holds(const grid_point& at) const {
        const double in = inside(at);
        return in >= -HAIR && in <= circle_.tolerance && inside_twin(at) >= -HAIR;
    }
    // The direction of a point from O, on one turn that holds every pass.
    static double angle_of(const local_point& p) {
        const double angle = std::atan2(p.depth, p.lateral);
        return angle < -HALF_TURN / 2 ? angle + 2 * HALF_TURN : angle;
    }
    // The circle's point at an angle, radius less `in`, as (Z, radius).
    void point_at(double angle, double in, double& z, double& r) const {
        z = circle_.centre_z + (circle_.radius - in) * std::cos(angle);
        r = circle_.centre_r + circle_.depth_sign * (circle_.radius - in) * std::sin(angle);
    }
    grid_point snap(double z, double r) const {
        return {on_grid(std::round(z * scale_) / scale_, circle_.decimals),
                on_grid(std::round(2 * r * scale_) / scale_, circle_.decimals)};
    }
    // A chord stays in the band when its point nearest O does (its ends
    // are in it, and the circle's inside is convex).
    bool chord_holds(const grid_point& from, const grid_point& to) const {
        const local_point a = local(from);
        const local_point b = local(to);
        const double along_lateral = b.lateral - a.lateral;
        const double along_depth = b.depth - a.depth;
        const double length2 = along_lateral * along_lateral + along_depth * along_depth;
        double along =
            length2 > 0 ? -(a.lateral * along_lateral + a.depth * along_depth) / length2 : 0.0;
        along = std::clamp(along, 0.0, 1.0);
        return std::hypot(a.lateral + along * along_lateral, a.depth + along * along_depth) >=
               circle_.radius - circle_.tolerance;
    }

    // Whether the nose at a pass's last point keeps the form within the
    // tolerance where the pass was to end, at an angle: short of it, the
    // nose's own round parts from the form there faster than its path
    // parts from the circle (by the form's radius over the nose's).
    bool form_kept_at(const grid_point& at, double angle) const {
        const local_point p = local(at);
        const double from_o = std::hypot(p.lateral, p.depth);
        const double form = circle_.radius + circle_.tool_radius;
        const double apart = angle_of(p) - angle;
        const double reach = std::sqrt(
            std::max(form * form + from_o * from_o - 2 * form * from_o * std::cos(apart), 0.0));
        return reach - circle_.tool_radius <= circle_.tolerance;
    }

    // The points of the grid in the band about the circle's point at an
    // angle, the nearest to the circle first; gives how many (at most
    // `most`).
    // Of the ends, only those not past `limit` (radians) the way from
    // `from` (a pass must not run past its end: beyond an insert's flank its
    // other corner, beyond the centre line of one flank the nose, cut past
    // what is to be left).
    bool short_of(const grid_point& at, double from, double limit) const {
        const double angle = angle_of(local(at));
        return limit > from ? angle <= limit + HAIR : angle >= limit - HAIR;
    }
    int ends_near(double angle, grid_point* out, double* keys, int most,
                  double from = HUGE_VAL) const {
        double z = 0;
        double r = 0;
        point_at(angle, 0.0, z, r);
        const double near_z = std::round(z * scale_);
        const double near_x = std::round(2 * r * scale_);
        // Where an insert's other corner touches its circle too (the
        // centre stop), the end is kept as near both as the grid allows.
        const bool both_touch = std::fabs(inside_twin({z, 2 * r})) < HAIR;
        // (Beyond that end the insert's flat stands, its strip stated apart.)
        const bool corners_touch = both_touch && circle_.twin_z != 0.0;
        struct candidate {
            grid_point at;
            double in;
        };
        std::array<candidate, (2 * END_UNITS + 1) * (4 * END_UNITS + 1)> found{};
        std::size_t count = 0;
        for (int k = -END_UNITS; k <= END_UNITS; ++k) {
            for (int i = -2 * END_UNITS; i <= 2 * END_UNITS; ++i) {
                const grid_point at{on_grid((near_z + k) / scale_, circle_.decimals),
                                    on_grid((near_x + i) / scale_, circle_.decimals)};
                // (Where both corners touch, the end keeps in both bands:
                // its flat bottom is the part's between them.)
                if (holds(at) && std::fabs(angle_of(local(at)) - angle) <= end_reach_ &&
                    (from == HUGE_VAL ||
                     (short_of(at, from, angle) && (corners_touch || form_kept_at(at, angle)))) &&
                    (!both_touch || inside_twin(at) <= circle_.tolerance)) {
                    found[count++] = {
                        at, both_touch ? std::max(inside(at), inside_twin(at)) : inside(at)};
                }
            }
        }
        const auto kept = std::min(count, static_cast<std::size_t>(most));
        std::partial_sort(found.begin(), found.begin() + kept, found.begin() + count,
                          [](const candidate& a, const candidate& b) { return a.in < b.in; });
        for (std::size_t index = 0; index < kept; ++index) {
            out[index] = found[index].at;
            keys[index] = found[index].in;
        }
        return static_cast<int>(kept);
    }

    // How far inside the circle the arc about `centre` (a local point)
    // from `start` to `end` runs at most and at least, its radius running
    // from the start's to the end's as the control runs it; false when it
    // does not turn the pass's way. The distance from O of a point of the
    // arc is least and most where its direction from the centre points
    // away from O or toward it, or at the arc's ends.
    bool arc_band(const local_point& centre, const grid_point& start, const grid_point& end,
                  double turn, double& deepest, double& farthest) const {
        const local_point s = local(start);
        const local_point e = local(end);
        const double from = std::atan2(s.depth - centre.depth, s.lateral - centre.lateral);
        double sweep = std::atan2(e.depth - centre.depth, e.lateral - centre.lateral) - from;
        if (turn > 0 && sweep <= 0) sweep += 2 * HALF_TURN;
        if (turn < 0 && sweep >= 0) sweep -= 2 * HALF_TURN;
        if (std::fabs(sweep - turn) > HALF_TURN / 4) return false;
        const double first = std::hypot(s.lateral - centre.lateral, s.depth - centre.depth);
        const double last = std::hypot(e.lateral - centre.lateral, e.depth - centre.depth);
        deepest = -HUGE_VAL;
        farthest = HUGE_VAL;
        reach(centre, from, sweep, first, last, deepest, farthest);
        // The other corner's circle bounds it too.
        double twin_deepest = 0;
        double twin_farthest = HUGE_VAL;
        reach({centre.lateral - circle_.twin_z, centre.depth}, from, sweep, first, last,
              twin_deepest, twin_farthest);
        farthest = std::min(farthest, twin_farthest);
        return true;
    }

private:
    // How far inside the circle about O the arc about centre (from O)
    // reaches, least (farthest) and most (deepest).
    void reach(const local_point& centre, double from, double sweep, double first, double last,
               double& deepest, double& farthest) const {
        const double away = std::atan2(centre.depth, centre.lateral);
        const double directions[4] = {from, from + sweep, away, away + HALF_TURN};
        for (const double direction : directions) {
            // Of the two extremes, the ones within the sweep.
            double past = direction - from;
            past -= 2 * HALF_TURN * std::floor(past / (2 * HALF_TURN));
            if (sweep < 0 && past > 0) past -= 2 * HALF_TURN;
            if (std::fabs(past) > std::fabs(sweep) + HAIR) continue;
            for (const double radius : {first, last}) {
                const double reach = std::hypot(centre.lateral + radius * std::cos(direction),
                                                centre.depth + radius * std::sin(direction));
                const double in = circle_.radius - reach;
                deepest = std::max(deepest, in);
                farthest = std::min(farthest, in);
            }
        }
    }

    const path_circle& circle_;
    double scale_;
    double unit_;
    // How far round from its own an end may stand: the pass leaves the
    // arc between no more than the tolerance (a wall's start, the centre
    // line's end).
    double end_reach_;
};

double progress(double angle, double from, double to) { return (angle - from) / (to - from); }

}  // namespace

double form_tolerance(const groove_plan& plan) {
    return plan.options.unit == length_unit::millimetre ? TOLERANCE_MM : TOLERANCE_INCH;
}

path_circle path_circle_of(const groove_plan& plan, bool far_flank) {
    const geometry::placement& where = plan.options.where;
    const double flat = plan.shape.flat_half;
    path_circle circle{};
    // An insert's middle stands f nearer the centre line than the corner
    // that rides the arc.
    circle.centre_z = geometry::stop_z(where, plan.shape.half_width(), far_flank ? flat : -flat);
    circle.centre_r = geometry::tip_diameter(where, plan.shape.tool_radius) / 2;
    circle.radius = plan.shape.path_radius();
    circle.depth_sign = where.side == geometry::groove_side::outside ? -1.0 : 1.0;
    // A tenth of the tolerance is kept back: a part measured to it holds it.
    circle.tolerance = BAND_SHARE * form_tolerance(plan);
    circle.decimals = plan.options.decimals;
    circle.twin_z = (far_flank ? -2.0 : 2.0) * flat;
    circle.tool_radius = plan.shape.tool_radius;
    return circle;
}

bool end_on_grid(const path_circle& circle, double angle_deg, grid_point& end, double from_deg) {
    const band within(circle);
    double key = 0;
    return within.ends_near(angle_deg * RADIANS_PER_DEGREE, &end, &key, 1,
                            std::isnan(from_deg) ? HUGE_VAL : from_deg * RADIANS_PER_DEGREE) == 1;
}

grid_arc arc_on_grid(const path_circle& circle, double from_deg, double to_deg) {
    const band within(circle);
    grid_point starts[ENDS_KEPT];
    grid_point ends[ENDS_KEPT];
    double start_keys[ENDS_KEPT];
    double end_keys[ENDS_KEPT];
    const int start_count =
        within.ends_near(from_deg * RADIANS_PER_DEGREE, starts, start_keys, ENDS_KEPT);
    const int end_count = within.ends_near(to_deg * RADIANS_PER_DEGREE, ends, end_keys, ENDS_KEPT,
                                           from_deg * RADIANS_PER_DEGREE);
    const double turn = (to_deg - from_deg) * RADIANS_PER_DEGREE;
    const double unit = within.unit();
    grid_arc best{};
    double best_score = HUGE_VAL;
    for (int first = 0; first < start_count; ++first) {
        const grid_point& start = starts[first];
        const double start_r = start.x / 2;
        // K and I whole units of the grid from the start, about O.
        const double near_k = std::round((circle.centre_z - start.z) * within.scale());
        const double near_i = std::round((circle.centre_r - start_r) * within.scale());
        for (int k = -CENTRE_UNITS; k <= CENTRE_UNITS; ++k) {
            for (int i = -CENTRE_UNITS; i <= CENTRE_UNITS; ++i) {
                const double centre_z = start.z + (near_k + k) * unit;
                const double centre_r = start_r + (near_i + i) * unit;
                const local_point centre = within.local(centre_z, centre_r);
                const double radius = std::hypot(start.z - centre_z, start_r - centre_r);
                for (int last = 0; last < end_count; ++last) {
                    const grid_point& end = ends[last];
                    const double mismatch =
                        std::fabs(std::hypot(end.z - centre_z, end.x / 2 - centre_r) - radius);
                    if (mismatch > circle.tolerance) continue;
                    double deepest = 0;
                    double farthest = 0;
                    if (!within.arc_band(centre, start, end, turn, deepest, farthest)) continue;
                    if (farthest < -HAIR || deepest > circle.tolerance) continue;
                    // The least stray, counting the end's radius off the
                    // start's (a control checks it) and an insert's end
                    // off the point both corners touch.
                    const double score = std::max(deepest, end_keys[last]) + mismatch;
                    if (score < best_score) {
                        best_score = score;
                        best = {true, start, end, centre_z, 2 * centre_r};
                    }
                }
            }
        }
    }
    return best;
}

bool next_chord_corner(const path_circle& circle, double from_deg, double to_deg,
                       const grid_point& from, const grid_point& end, grid_point& to) {
    const band within(circle);
    if (within.chord_holds(from, end)) {
        to = end;
        return true;
    }
    const double first = from_deg * RADIANS_PER_DEGREE;
    const double last = to_deg * RADIANS_PER_DEGREE;
    const double start = progress(band::angle_of(within.local(from)), first, last);
    const double finish = progress(band::angle_of(within.local(end)), first, last);
    const double way = last > first ? 1.0 : -1.0;
    // The longest chord in the band: its ends on the circle, its middle
    // the tolerance inside.
    const double reach = 2 * std::acos((circle.radius - circle.tolerance) / circle.radius);
    // Across the band in half units of the grid (X is a diameter), and a
    // few along it.
    const int across = static_cast<int>(std::ceil(circle.tolerance * 2 * within.scale())) + 2;
    constexpr int ALONG = 4;
    const double half_unit = within.unit() / 2;
    const double from_angle = band::angle_of(within.local(from));
    for (int tried = DIRECTIONS_TRIED; tried > 0; --tried) {
        const double toward = from_angle + way * reach * tried / DIRECTIONS_TRIED;
        if (progress(toward, first, last) >= finish) continue;
        double z = 0;
        double r = 0;
        within.point_at(toward, circle.tolerance / 2, z, r);
        const double normal_z = std::cos(toward);
        const double normal_r = circle.depth_sign * std::sin(toward);
        bool found = false;
        double farthest = start;
        for (int along = -ALONG; along <= ALONG; ++along) {
            for (int out = -across / 2; out <= across / 2; ++out) {
                const grid_point at =
                    within.snap(z - along * half_unit * normal_r + out * half_unit * normal_z,
                                r + along * half_unit * normal_z + out * half_unit * normal_r);
                const double round = progress(band::angle_of(within.local(at)), first, last);
                if (!(round > farthest && round < finish) || !within.holds(at) ||
                    !within.chord_holds(from, at)) {
                    continue;
                }
                farthest = round;
                to = at;
                found = true;
            }
        }
        if (found) return true;
    }
    return false;
}

}  // namespace plan
