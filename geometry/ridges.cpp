#include "geometry/ridges.hpp"

#include <algorithm>
#include <cmath>

#include "geometry/convex.hpp"
#include "geometry/cutter.hpp"
#include "geometry/disc_chord.hpp"
#include "geometry/disc_silhouette.hpp"
#include "geometry/discs_crossing.hpp"
#include "geometry/form.hpp"
#include "geometry/golden_section.hpp"
#include "geometry/insert_tool.hpp"
#include "geometry/step_search.hpp"

namespace geometry {

namespace {

constexpr double QUARTER_TURN_DEG = 90.0;
constexpr double HALF_TURN_DEG = 180.0;

// A scan of the gap finds the bracket of the highest ridge; a golden
// section search then closes on it.
constexpr int SCAN_POINTS = 16;
constexpr int SEARCH_ROUNDS = 80;
// A band reaching within this share of the groove radius of the noses'
// crossing leaves the gap to the search, so that the closed form is only
// used where it is plainly the answer.
constexpr double CROSSING_MARGIN = 1e-9;
// Gaps whose cusps differ by less than this share of the groove radius are
// alike (equal steps leave equal cusps but for rounding): the first of
// them is named the worst.
constexpr double ALIKE = 1e-13;
// The most steps of one unit in the last place that a direction just past
// a disc's silhouette is moved to leave the disc.
constexpr int SILHOUETTE_NUDGES = 64;

// The outline forms below are a cutter of one disc's (the nose's): its
// disc and the band of its width above the disc's centre. A cutter with
// a flat's gaps are searched over every plunge that reaches them
// (insert_tool.hpp).
bool one_disc(const groove_shape& shape) { return shape.tool().disc_count() == 1; }

// The farthest distance from O along (cosine, sine) that the nose's disc
// at the stop covers, or -1 when the direction misses it.
double nose_disc_reach(const groove_shape& shape, const stop& at, double cosine, double sine) {
    const double tool = shape.tool_radius;
    return disc_reach(at.x, at.doc - tool, tool, shape.groove_radius, cosine, sine);
}

// The farthest distance from O along (cosine, sine) inside the nose's
// band at the stop (|s cos - x| <= r, and s sin no deeper than the stop's
// centre), or -1 when the direction misses it.
double nose_band_reach(const groove_shape& shape, const stop& at, double cosine, double sine) {
    const double tool = shape.tool_radius;
    return band_reach(shape.groove_radius, at.x, tool, at.doc - tool, cosine, sine);
}

// The farthest distance from O along (cosine, sine) that a plunge of the
// stop cut, or -1 when it cut nothing there.
double farthest_cut(const groove_shape& shape, const stop& at, double cosine, double sine) {
    return shape.tool().plunge_reach(at.x, at.doc, shape.groove_radius, cosine, sine);
}

// Where the noses of two stops on the centre path cross: on the bisector
// of their directions, at reach = rho cos a + sqrt(r^2 - rho^2 sin^2 a)
// from O, a half the angle between them.
discs_crossing crossing_of(const groove_shape& shape, const stop& left, const stop& right) {
    const double tool = shape.tool_radius;
    return far_crossing_of_discs(left.x, left.doc - tool, right.x, right.doc - tool, tool,
                                 shape.groove_radius);
}

// The gap's own stops and one more either side, for their bands, and how
// far below O the part's surface lies: a part arc's, through its shallower
// end (the whole groove's surface at O's level bounds no ridge).
struct gap_stops {
    stop neighbours[4];
    std::uint32_t count;
    double surface = 0.0;
};

double surface_of(const stop_plan& plan) { return ridge_surface_depth(form_of(plan), plan.shape); }

// The ridge along a direction: from the arc in to the first point a plunge
// of the stops around cut, or to the part's surface, above which there is
// no material.
double ridge_within(const groove_shape& shape, const gap_stops& around, double direction_deg) {
    const double ridge = ridge_along(shape, around.neighbours, around.count, direction_deg);
    if (!(around.surface > 0.0)) return ridge;
    const double sine = std::sin(direction_deg * RADIANS_PER_DEGREE);
    if (!(sine > AXIS_SLACK)) return 0.0;
    return std::clamp(shape.groove_radius - around.surface / sine, 0.0, ridge);
}

gap_stops stops_around(const stop_plan& plan, std::uint32_t gap) {
    gap_stops around{};
    around.surface = surface_of(plan);
    const std::uint32_t first = gap == 0 ? 0 : gap - 1;
    const std::uint32_t last = std::min(gap + 2, plan.stop_count() - 1);
    for (std::uint32_t index = first; index <= last; ++index) {
        around.neighbours[around.count++] = stop_at(plan, index);
    }
    return around;
}

// The search of the directions between left and right for the highest
// ridge that the stops around leave.
ridge search_cusp(const groove_shape& shape, const gap_stops& around, const stop& left,
                  const stop& right) {
    const auto height = [&](double direction) { return ridge_within(shape, around, direction); };
    // The ridge rises from nothing at one stop and falls to nothing at the
    // other. The surface's bound is highest at the centre line and falls
    // either way, so bounding a ridge that rises and falls by it leaves one
    // peak still.
    const peak top =
        scanned_peak(height, left.angle_deg, right.angle_deg, SCAN_POINTS, SEARCH_ROUNDS);
    ridge found{top.value, top.at, true};
    found.noses_meet = crossing_of(shape, left, right).meet;
    return found;
}

// The outline form of a gap's cusp, for a gap wholly on one side of the
// centre line. Each plunge cuts a convex region (its disc and the band
// above it), so along each direction between the gap's stops the farthest
// cut is, on the near stop's side, the exit from that stop's disc, which
// only falls as the direction moves on, until the disc's silhouette where
// it stops at once; and on the far side the exit from the far stop's
// region or its next one's, which only rises (the stops before the near
// one and the near one's band lie wholly behind the near disc there). The
// lowest farthest cut, so the highest ridge, stands where the rising side
// first reaches the falling one: at the first place where the near disc's
// far arc meets the far stop's disc or an upright side of one of the far
// bands, or at the near disc's silhouette when that comes first (the ridge
// is then the limit just past it).
struct vector2 {
    double x;
    double y;
};

double cross(const vector2& first, const vector2& second) {
    return first.x * second.y - first.y * second.x;
}

vector2 centre_of(const groove_shape& shape, const stop& at) {
    return {at.x, at.doc - shape.tool_radius};
}

// The near disc's exit points on the upright side x = side of a band
// whose lowest point is bottom deep, past the near stop's direction: the
// first of them, and of first when found, is kept in first.
void meet_side(const groove_shape& shape, const vector2& near, double side, double bottom,
               vector2& first, bool& found) {
    const upright_crossings crossings =
        circle_crosses_upright(near.x, near.y, shape.tool_radius, side);
    if (!crossings.meet) return;
    for (const double depth : {crossings.high, crossings.low}) {
        const vector2 point{side, depth};
        if (depth > bottom) continue;  // below the band: its disc decides there
        // Leaving the disc along its direction, and past the near stop's.
        if ((point.x - near.x) * point.x + (point.y - near.y) * point.y < 0.0) continue;
        if (!(cross(near, point) > 0.0)) continue;
        if (!found || cross(point, first) > 0.0) first = point;
        found = true;
    }
}

// The outline's peak of a gap from near to far, far the nearer to the
// centre line (0 <= near's angle < far's <= 90).
struct outline_peak {
    vector2 toward;      // its direction, a unit vector
    double height;       // the ridge there (past the silhouette: the limit)
    bool at_silhouette;  // the near disc's silhouette came first
};

// False when the gap's outline is not the one above. beyond is the stop
// past the far one, when there is one (for its band).
bool outline_cusp(const groove_shape& shape, const stop& near, const stop& far, const stop* beyond,
                  outline_peak& peak) {
    const double tool = shape.tool_radius;
    const vector2 near_centre = centre_of(shape, near);
    const vector2 far_centre = centre_of(shape, far);
    const vector2 beyond_centre = beyond != nullptr ? centre_of(shape, *beyond) : vector2{};
    vector2 first{};
    bool crossed = false;
    meet_side(shape, near_centre, far.x + tool, far_centre.y, first, crossed);
    if (beyond != nullptr) {
        meet_side(shape, near_centre, beyond->x + tool, beyond_centre.y, first, crossed);
    }
    const discs_crossing noses = crossing_of(shape, near, far);
    if (noses.meet && noses.reach > 0.0) {
        const vector2 point{noses.cosine, noses.sine};
        if (cross(near_centre, point) > 0.0 && (!crossed || cross(point, first) > 0.0)) {
            first = point;
            crossed = true;
        }
    }
    // The near disc's silhouette, where O lies outside it.
    const disc_point silhouette = disc_silhouette(near_centre.x, near_centre.y, tool);
    peak.at_silhouette = false;
    if (silhouette.found) {
        const vector2 edge{silhouette.x, silhouette.y};
        if (!crossed || cross(edge, first) > 0.0) {
            first = edge;
            crossed = true;
            peak.at_silhouette = true;
        }
    }
    if (!crossed) return false;
    const double length = std::sqrt(first.x * first.x + first.y * first.y);
    peak.toward = {first.x / length, first.y / length};
    if (!(cross(near_centre, peak.toward) > 0.0) || !(cross(peak.toward, far_centre) > 0.0)) {
        return false;
    }
    double farthest = farthest_cut(shape, far, peak.toward.x, peak.toward.y);
    if (beyond != nullptr) {
        farthest = std::max(farthest, farthest_cut(shape, *beyond, peak.toward.x, peak.toward.y));
    }
    peak.height = shape.groove_radius - farthest;
    return true;
}

stop mirror_of(const stop& at) { return {HALF_TURN_DEG - at.angle_deg, -at.x, at.doc}; }

// The outline form for a gap on either side of the centre line (the far
// flank's mirrored onto the first), else false. Directed, the direction is
// worked out too: as degrees name it, and past a silhouette (where the
// peak is only a limit) the first that the near disc misses. The peak's
// direction's sine goes to peak_sine either way.
bool outline_gap_cusp(const groove_shape& shape, const gap_stops& around, const stop& left,
                      const stop& right, bool directed, ridge& found, double& peak_sine) {
    const stop* before = nullptr;
    const stop* after = nullptr;
    for (std::uint32_t index = 0; index < around.count; ++index) {
        const stop& each = around.neighbours[index];
        if (each.angle_deg < left.angle_deg) before = &each;
        if (each.angle_deg > right.angle_deg && after == nullptr) after = &each;
    }
    outline_peak peak{};
    const bool first_flank = right.angle_deg <= QUARTER_TURN_DEG;
    if (first_flank) {
        if (!outline_cusp(shape, left, right, after, peak)) return false;
    } else {
        if (left.angle_deg < QUARTER_TURN_DEG) return false;
        const stop beyond = before != nullptr ? mirror_of(*before) : stop{};
        if (!outline_cusp(shape, mirror_of(right), mirror_of(left),
                          before != nullptr ? &beyond : nullptr, peak)) {
            return false;
        }
    }
    found.height = peak.height;
    peak_sine = peak.toward.y;  // the mirror keeps a direction's sine
    found.noses_meet = crossing_of(shape, left, right).meet;
    found.at_deg = (left.angle_deg + right.angle_deg) / 2;  // not worked out
    if (!directed) return true;
    const double peak_deg = std::atan2(peak.toward.y, peak.toward.x) / RADIANS_PER_DEGREE;
    found.at_deg = first_flank ? peak_deg : HALF_TURN_DEG - peak_deg;
    if (!peak.at_silhouette) return true;
    const stop& near = first_flank ? left : right;
    const double onward = first_flank ? HALF_TURN_DEG : 0.0;
    const auto misses = [&shape, &near](double direction_deg) {
        const double radians = direction_deg * RADIANS_PER_DEGREE;
        return nose_disc_reach(shape, near, std::cos(radians), std::sin(radians)) < 0.0;
    };
    int nudges = 0;
    for (; nudges < SILHOUETTE_NUDGES && misses(found.at_deg); ++nudges) {
        const double nearer = std::nextafter(found.at_deg, HALF_TURN_DEG - onward);
        if (!misses(nearer)) break;
        found.at_deg = nearer;
    }
    for (; nudges < SILHOUETTE_NUDGES && !misses(found.at_deg); ++nudges) {
        found.at_deg = std::nextafter(found.at_deg, onward);
    }
    return true;
}

// The gap's cusp: the noses' crossing where no band of the stops around
// reaches past it (no other disc can: every stop lies on the centre path,
// farther round it), else the outline's peak, else the search. Either
// peak stands where it lies in the material: above a part arc's surface,
// the surface bounds the ridge, and the search decides. Undirected, its
// direction may be left unworked.
ridge cusp_between(const groove_shape& shape, const gap_stops& around, const stop& left,
                   const stop& right, bool directed = true) {
    const bool bounded = around.surface > 0.0;
    const double in_material = around.surface - CROSSING_MARGIN * shape.groove_radius;
    const discs_crossing crossing = crossing_of(shape, left, right);
    if (crossing.meet && crossing.reach > 0.0) {
        const double clear = crossing.reach - CROSSING_MARGIN * shape.groove_radius;
        bool alone = !bounded || crossing.reach * crossing.sine >= in_material;
        for (std::uint32_t index = 0; index < around.count && alone; ++index) {
            alone = nose_band_reach(shape, around.neighbours[index], crossing.cosine,
                                    crossing.sine) < clear;
        }
        if (alone) {
            return {shape.groove_radius - crossing.reach, (left.angle_deg + right.angle_deg) / 2,
                    true};
        }
    }
    ridge outlined{};
    double peak_sine = 0.0;
    if (outline_gap_cusp(shape, around, left, right, directed, outlined, peak_sine)) {
        const double reach = shape.groove_radius - outlined.height;
        if (!bounded || reach * peak_sine >= in_material) return outlined;
    }
    return search_cusp(shape, around, left, right);
}

// The plan with its one flank mirrored, so that the gap from the last stop
// to its mirror image is gap stops_per_flank - 1.
stop_plan mirrored(const stop_plan& plan) {
    stop_plan both = plan;
    both.both_flanks = true;
    return both;
}

}  // namespace

ridge two_nose_cusp(const groove_shape& shape, double half_angle_deg) {
    const double path = shape.path_radius();
    const double radians = half_angle_deg * RADIANS_PER_DEGREE;
    const double across = path * std::sin(radians);
    const double room = shape.tool_radius * shape.tool_radius - across * across;
    if (room < 0.0) return {shape.groove_radius - path * std::cos(radians), half_angle_deg, false};
    return {shape.groove_radius - path * std::cos(radians) - std::sqrt(room), half_angle_deg, true};
}

double ridge_along(const groove_shape& shape, const stop* stops, std::uint32_t count,
                   double direction_deg) {
    const double radians = direction_deg * RADIANS_PER_DEGREE;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    double farthest = 0.0;
    for (std::uint32_t index = 0; index < count; ++index) {
        farthest = std::max(farthest, farthest_cut(shape, stops[index], cosine, sine));
    }
    return shape.groove_radius - farthest;
}

double gap_ridge_along(const stop_plan& plan, std::uint32_t gap, double direction_deg) {
    if (form_of(plan).convex()) return convex_gap_ridge_along(plan, gap, direction_deg);
    if (!one_disc(plan.shape)) return insert_gap_ridge_along(plan, gap, direction_deg);
    return ridge_within(plan.shape, stops_around(plan, gap), direction_deg);
}

ridge gap_cusp(const stop_plan& plan, std::uint32_t gap) {
    if (form_of(plan).convex()) return convex_gap_cusp(plan, gap);
    if (!one_disc(plan.shape)) return insert_gap_cusp(plan, gap);
    return cusp_between(plan.shape, stops_around(plan, gap), stop_at(plan, gap),
                        stop_at(plan, gap + 1));
}

ridge searched_gap_cusp(const stop_plan& plan, std::uint32_t gap) {
    if (form_of(plan).convex()) return convex_gap_cusp(plan, gap);
    if (!one_disc(plan.shape)) return insert_gap_cusp(plan, gap);
    // The far flank mirrors the first stop for stop; the directions a
    // search tries do not mirror exactly (90 + a and 90 - a round apart),
    // which moves a steep peak's value by some 1e-13 R. A far flank's gap
    // is searched as its mirror image: both flanks have one cusp.
    if (plan.both_flanks && gap >= plan.stops_per_flank && gap + 1 < plan.stop_count()) {
        ridge mirrored = searched_gap_cusp(plan, plan.stop_count() - 2 - gap);
        mirrored.at_deg = HALF_TURN_DEG - mirrored.at_deg;
        return mirrored;
    }
    return search_cusp(plan.shape, stops_around(plan, gap), stop_at(plan, gap),
                       stop_at(plan, gap + 1));
}

bool leaves_gaps(const stop_plan& plan) {
    return plan.stop_count() > 1 || (!plan.both_flanks && !plan.centre_reached);
}

ridge centre_line_gap_cusp(const stop_plan& plan) {
    return gap_cusp(mirrored(plan), plan.stops_per_flank - 1);
}

namespace {

// The gap's own two stops and its neighbours, slid along a plan so that
// each stop is worked out once.
class stop_window {
public:
    explicit stop_window(const stop_plan& plan)
        : plan_(plan),
          count_(plan.stop_count()),
          left_(stop_at(plan, 0)),
          right_(stop_at(plan, 1)),
          after_(count_ > 2 ? stop_at(plan, 2) : stop{}),
          surface_(surface_of(plan)) {}

    // The window of gap `gap_`; then next() moves it one gap on.
    gap_stops around() const {
        gap_stops stops{};
        stops.surface = surface_;
        if (gap_ > 0) stops.neighbours[stops.count++] = before_;
        stops.neighbours[stops.count++] = left_;
        stops.neighbours[stops.count++] = right_;
        if (gap_ + 2 < count_) stops.neighbours[stops.count++] = after_;
        return stops;
    }
    const stop& left() const { return left_; }
    const stop& right() const { return right_; }
    void next() {
        ++gap_;
        before_ = left_;
        left_ = right_;
        right_ = after_;
        if (gap_ + 2 < count_) after_ = stop_at(plan_, gap_ + 2);
    }

private:
    const stop_plan& plan_;
    std::uint32_t count_;
    std::uint32_t gap_ = 0;
    stop before_{};
    stop left_;
    stop right_;
    stop after_;
    double surface_;
};

// True when the gap's noses cross deeper than the centre of every stop
// around it: no band (which cuts only above its stop's centre) reaches
// past the crossing there.
bool crossing_below_bands(const groove_shape& shape, const gap_stops& around, const stop& left,
                          const stop& right) {
    const discs_crossing crossing = crossing_of(shape, left, right);
    if (!crossing.meet) return false;
    const double depth = crossing.reach * crossing.sine - CROSSING_MARGIN * shape.groove_radius;
    for (std::uint32_t index = 0; index < around.count; ++index) {
        if (!(depth > around.neighbours[index].doc - shape.tool_radius)) return false;
    }
    return true;
}

}  // namespace

gap_cusps::gap_cusps(const stop_plan& plan) : worked_out_(true) {
    worst_ = {{0.0, 0.0, true}, 0, true, false, 0, false};
    const double alike = ALIKE * plan.shape.groove_radius;
    const auto count_in = [this, alike](const ridge& found, std::uint32_t gap, bool centre_line) {
        if (!found.noses_meet && worst_.every_noses_meet) {
            worst_.every_noses_meet = false;
            worst_.first_apart = gap;
            worst_.first_apart_at_centre_line = centre_line;
        }
        if (found.height > worst_.worst.height + alike) {
            worst_.worst = found;
            worst_.gap = gap;
            worst_.at_centre_line = centre_line;
        }
    };
    const std::uint32_t count = plan.stop_count();
    gaps_ = count > 0 ? count - 1 : 0;
    // The gaps wholly on the first flank; with both flanks the far flank
    // mirrors them, and a centre gap between the two lies apart.
    const std::uint32_t first_flank = plan.both_flanks ? plan.stops_per_flank - 1 : gaps_;
    const bool has_centre_gap = plan.both_flanks && !plan.centre_reached && gaps_ > 0;
    // Equal angle steps: past the gaps the bands reach, every gap to the
    // centre has the two-nose cusp of the step. Whether a gap is past them
    // (its crossing deeper than the stops around it) changes at most once
    // over a flank, as the difference of two sines of the angle does over
    // less than a half turn: so when the flank's last gap is past them,
    // every gap from the first one past them on is too.
    const ridge nominal = two_nose_cusp(plan.shape, plan.step / 2);
    // (A part arc's end gaps, the bands past the centre line and an
    // insert's flat bottom break that.)
    bool shares = plan.kind == step_kind::angular && nominal.noses_meet && first_flank > 1 &&
                  form_of(plan).whole_groove() && one_disc(plan.shape);
    if (shares) {
        // The flank's last gap is tried against the stops a flank of equal
        // steps would have around it, the one a step past it included:
        // every earlier gap has those four.
        const std::uint32_t last = first_flank - 1;
        const stop right = stop_at(plan, last + 1);
        const gap_stops around{{stop_at(plan, last - 1), stop_at(plan, last), right,
                                stop_at_angle(plan.shape, right.angle_deg + plan.step)},
                               4};
        shares = crossing_below_bands(plan.shape, around, around.neighbours[1], right);
    }
    // The far flank mirrors the first: only the first is walked, and a
    // centre gap between them is worked out alone.
    const std::uint32_t walked = plan.both_flanks ? first_flank : gaps_;
    if (gaps_ > 0) {
        stop_window window(plan);
        for (std::uint32_t gap = 0; gap < walked; ++gap, window.next()) {
            const gap_stops around = window.around();
            if (shares && crossing_below_bands(plan.shape, around, window.left(), window.right())) {
                break;
            }
            const ridge found =
                form_of(plan).convex() ? convex_gap_cusp(plan, gap)
                : !one_disc(plan.shape)
                    ? insert_gap_cusp(plan, gap)
                    : cusp_between(plan.shape, around, window.left(), window.right(), false);
            kept_.push_back(found.height);
            count_in(found, gap, false);
        }
    }
    const auto first_shared = static_cast<std::uint32_t>(kept_.size());
    if (shares) {
        shared_ = nominal.height;
        // Named at the first gap that shares it, on that gap's bisector.
        const ridge first{nominal.height, (first_shared + 0.5) * plan.step, true};
        if (first_shared < first_flank) count_in(first, first_shared, false);
    }
    mirrored_ = plan.both_flanks;
    if (has_centre_gap) {
        centre_gap_ = first_flank;
        const ridge found = gap_cusp(plan, centre_gap_);
        centre_ = found.height;
        count_in(found, centre_gap_, false);
    }
    if (!plan.both_flanks && !plan.centre_reached) {
        count_in(centre_line_gap_cusp(plan), plan.stops_per_flank - 1, true);
    }
    // The walk worked out heights alone: the worst's direction is found now.
    if (!form_of(plan).convex() && !worst_.at_centre_line && worst_.gap < first_shared) {
        worst_.worst.at_deg = gap_cusp(plan, worst_.gap).at_deg;
    }
}

worst_ridge worst_cusp(const stop_plan& plan) { return gap_cusps(plan).worst(); }

stop_plan plan_cusp_steps(const groove_shape& shape, std::uint32_t steps, bool both_flanks) {
    return both_flanks ? plan_equal_sweep(shape, steps) : plan_equal_angles(shape, steps, false);
}

double largest_step_for_cusp(const groove_shape& shape, double target) {
    const double path = shape.path_radius();
    const double reach = shape.groove_radius - target;
    const double cosine =
        (reach * reach + path * path - shape.tool_radius * shape.tool_radius) / (2 * reach * path);
    return 2 * std::acos(std::clamp(cosine, -1.0, 1.0)) / RADIANS_PER_DEGREE;
}

std::uint32_t steps_for_cusp(const groove_shape& shape, double target, bool both_flanks,
                             gap_cusps* cusps) {
    if (!one_disc(shape)) return insert_steps_for_cusp(shape, target, both_flanks, cusps);
    if (flank_lateral_span(shape) == 0.0) return 1;
    // No ridge stands higher than the groove is deep.
    if (target >= shape.groove_radius) return 1;
    const double flank = flank_end_deg(shape);
    const double sweep = both_flanks ? 2 * flank : flank;
    // The fewest steps the bands were found to keep within the target, and
    // their plan's cusps: the count chosen is the fewest that fitted.
    std::uint32_t banded_steps = MAX_STOPS + 1;
    gap_cusps banded;
    // Every gap's cusp is at most the two-nose one of its step: the other
    // plunges can only cut more.
    const auto closed_fits = [&shape, target, sweep](std::uint32_t steps) {
        const ridge closed = two_nose_cusp(shape, sweep / steps / 2);
        return closed.noses_meet && closed.height <= target;
    };
    // Else only the bands can keep every gap within the target. They reach
    // least at the centre line, where a gap above the target is found at
    // once.
    const auto centre_fits = [&](std::uint32_t steps) {
        if (closed_fits(steps)) return true;
        const stop_plan plan = plan_cusp_steps(shape, steps, both_flanks);
        const std::uint32_t middle = both_flanks ? (steps - 1) / 2 : steps - 1;
        return gap_cusp(plan, middle).height <= target;
    };
    const auto fits = [&](std::uint32_t steps) {
        if (closed_fits(steps)) return true;
        if (!centre_fits(steps)) return false;
        gap_cusps found(plan_cusp_steps(shape, steps, both_flanks));
        if (found.worst().worst.height > target) return false;
        if (steps < banded_steps) {
            banded_steps = steps;
            banded = std::move(found);
        }
        return true;
    };
    // Every plan of up to MAX_STOPS - 1 steps fits within MAX_STOPS stops.
    // Where the bands decide, a stop at the centre changes the ridges
    // there: with both flanks odd and even counts are searched apart, each
    // for its fewest steps; the counts are first * k + offset, k from 1.
    const auto fewest = [&](std::uint32_t first, std::uint32_t offset) {
        return fewest_fitting_steps(fits, centre_fits, first, offset,
                                    (MAX_STOPS - 1 - offset) / first);
    };
    const std::uint32_t steps = both_flanks ? std::min(fewest(2, 0), fewest(2, 1)) : fewest(1, 0);
    if (cusps != nullptr && steps == banded_steps) *cusps = std::move(banded);
    return steps;
}

std::uint32_t steps_for_max_cut(const groove_shape& shape, double max_cut) {
    const double arc = shape.path_radius() * flank_end_deg(shape) * RADIANS_PER_DEGREE;
    const double steps = std::ceil(arc / max_cut * (1.0 - STEP_TOLERANCE));
    if (!(steps < MAX_STOPS)) return MAX_STOPS + 1;
    return static_cast<std::uint32_t>(std::max(steps, 1.0));
}

}  // namespace geometry
