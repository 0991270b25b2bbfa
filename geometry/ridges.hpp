// The ridges (cusps) a plunge table leaves standing between its stops.
//
// A plunge cuts everything the nose passes through coming straight down
// from above the surface to its stop: the stop's disc and the band of the
// tool's width above the disc's centre. Along a direction from the arc's
// centre O, the ridge is the distance from the groove's arc inward to the
// first point that any plunge cut, or to the part's surface where that
// comes first (a part arc's surface through its shallower end: above it
// there is no material); a gap's cusp is the largest ridge over the
// directions between its two stops. Pure arithmetic: no I/O.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/stops.hpp"

namespace geometry {

struct ridge {
    double height;    // the largest ridge over the gap, toward O
    double at_deg;    // the direction where it stands
    bool noses_meet;  // the two nose circles cross (else the bands decide)
};

// The classic scallop of two nose circles whose centres lie half_angle_deg
// either side of a direction: R - rho cos a - sqrt(r^2 - rho^2 sin^2 a).
// noses_meet is false (and height the bands' business) when
// rho sin a > r.
ridge two_nose_cusp(const groove_shape& shape, double half_angle_deg);

// The ridge along one direction (degrees, 0 to 180) left by the plunges of
// the given stops, up to O's level (no surface below it bounds it).
double ridge_along(const groove_shape& shape, const stop* stops, std::uint32_t count,
                   double direction_deg);

// The cusp of the gap between stop gap and stop gap + 1 of a plan of any
// form: a convex form's as convex_gap_cusp finds it, an insert's as
// insert_gap_cusp does, and a round nose's in a concave form as follows
// (the stops either side of the gap take part too, for their bands). The caller
// guarantees gap + 1 < plan.stop_count(). Where no plunge but the gap's own
// two reaches past their noses' crossing on the gap's bisector, that
// crossing is the ridge: the two-nose closed form, from the stops'
// positions. Elsewhere, for a gap on one side of the centre line, the peak
// of the cut outline (where the near nose's far arc meets the far nose or
// a far band's upright side, or the near nose's silhouette: the highest
// ridge over the gap's directions, as a limit past a silhouette); else,
// or where either peak stands above a part arc's surface, searched_gap_cusp
// decides.
ridge gap_cusp(const stop_plan& plan, std::uint32_t gap);

// The same cusp (a convex form's and an insert's as gap_cusp finds them)
// by a search of the directions between the two stops alone:
// a scan for the ridge's local peaks, then a golden section search of the
// bracket of each of the highest few, each direction against every stop
// around the gap (and a part arc's surface). A gap on the far flank of a
// plan of both flanks is searched as its mirror image on the first.
ridge searched_gap_cusp(const stop_plan& plan, std::uint32_t gap);

// The ridge along one direction inside a gap of a plan of any form, as
// gap_cusp measures it.
double gap_ridge_along(const stop_plan& plan, std::uint32_t gap, double direction_deg);

struct worst_ridge {
    ridge worst;            // the largest gap cusp
    std::uint32_t gap;      // its gap (rows gap + 1 and gap + 2; see at_centre_line)
    bool every_noses_meet;  // false when some gap is decided by the bands
    // One flank that stops short of the centre line leaves a gap from its
    // last stop (row gap + 1) to that stop's mirror image, which cutting the
    // other flank leaves as well: when it is the worst, this is true.
    bool at_centre_line;
    std::uint32_t first_apart;        // the first gap whose noses do not meet
    bool first_apart_at_centre_line;  // ... and it is that centre gap
};

// True when a plan leaves any gap: it has two stops or more, or its one
// flank stops short of the centre line.
bool leaves_gaps(const stop_plan& plan);

// The cusp of one flank's gap from its last stop to that stop's mirror
// image across the centre line; the caller guarantees that the flank stops
// short of the centre line.
ridge centre_line_gap_cusp(const stop_plan& plan);

// Every gap's cusp of a plan, each worked out once, and the worst of them
// (the centre line's gap of one flank counted; of cusps alike but for
// rounding, the first). Equal angle steps leave the same cusp on every gap
// whose noses' crossing lies deeper than the centres of the stops around
// it, where no band reaches: those gaps share one two-nose figure, and only
// the gaps nearer the walls (and a centre gap of its own width) are kept
// one by one, so that a long plan needs no room per gap. Other plans keep
// every gap's cusp.
class gap_cusps {
public:
    gap_cusps() = default;
    // The caller guarantees leaves_gaps(plan).
    explicit gap_cusps(const stop_plan& plan);

    // The cusp between stops gap and gap + 1; gap + 1 < the plan's stops.
    double height(std::uint32_t gap) const {
        if (gap < kept_.size()) return kept_[gap];
        if (gap == centre_gap_) return centre_;
        if (mirrored_ && gaps_ - 1 - gap < kept_.size()) return kept_[gaps_ - 1 - gap];
        return shared_;
    }
    const worst_ridge& worst() const { return worst_; }
    // False for one made empty, true for one made from a plan.
    bool worked_out() const { return worked_out_; }

private:
    bool worked_out_ = false;
    std::vector<double> kept_;  // gaps from the first edge (and their mirror images)
    std::uint32_t gaps_ = 0;
    bool mirrored_ = false;                 // the far flank's gaps mirror the first flank's
    double shared_ = 0.0;                   // every gap not kept
    std::uint32_t centre_gap_ = MAX_STOPS;  // none
    double centre_ = 0.0;
    worst_ridge worst_{};
};

// The worst cusp of a plan that leaves_gaps.
worst_ridge worst_cusp(const stop_plan& plan);

// Equal angle steps for a target cusp: the fewest N whose every gap's cusp
// is at most target, N steps of 90 / N degrees per flank, or with both
// flanks N steps of 180 / N degrees over the whole groove (then N may be
// odd, and no stop stands at the centre). MAX_STOPS + 1 when more than
// MAX_STOPS stops would be needed. The search takes the worst cusp of
// equal steps as never growing when the step shrinks, and so needs a
// number of trials logarithmic in N; where the bands decide, a trial looks
// at the centre line's gap alone, and every gap is worked out only for the
// count that gap allows (more only when another gap is then above the
// target). Where it worked out every cusp of the
// plan it chose (the bands decide them), they are moved to *cusps when
// cusps is not null (else that is left as it was).
std::uint32_t steps_for_cusp(const groove_shape& shape, double target, bool both_flanks,
                             gap_cusps* cusps = nullptr);

// The plan of N equal steps as steps_for_cusp counts them.
stop_plan plan_cusp_steps(const groove_shape& shape, std::uint32_t steps, bool both_flanks);

// The largest angle step (degrees) whose two-nose cusp is target:
// cos a = (d^2 + rho^2 - r^2) / (2 d rho), d = R - target, step = 2a.
double largest_step_for_cusp(const groove_shape& shape, double target);

// Equal angle steps per flank whose arc of the centre path is at most
// max_cut long each: ceil(rho pi / 2 / max_cut) (MAX_STOPS + 1 when more).
std::uint32_t steps_for_max_cut(const groove_shape& shape, double max_cut);

}  // namespace geometry
