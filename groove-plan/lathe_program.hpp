// The lathe program a plan makes, apart from its text: where the tool
// waits between cuts (the clearance diameter, in front of the face), how
// the finish arc is laid on the printed grid, how long the program runs,
// and the checks a program needs beyond the plan's own. Shared by the
// G-code, which writes the program, and the table and the picture, which
// state its cycle time.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "groove-plan/groove_plan.hpp"

namespace plan {

// The units of each number of printed decimals in one unit of length.
inline constexpr double GRID_SCALES[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// std::round (halves away from zero) but for the sign of a zero, without
// the library call: below 2^52 the whole part converts exactly, and the
// value less it is exact.
inline double round_half_away(double value) {
    constexpr double WHOLE_FROM = 4503599627370496.0;  // 2^52: every double beyond is whole
    if (!(std::fabs(value) < WHOLE_FROM)) return value;
    const auto whole = static_cast<double>(static_cast<std::int64_t>(value));
    const double rest = value - whole;
    if (rest >= 0.5) return whole + 1;
    if (rest <= -0.5) return whole - 1;
    return whole;
}

// A length rounded to the printed decimals, never a negative zero: what a
// control reads from the program's text. Inline: every move's coordinates
// pass through it.
inline double on_grid(double value, int decimals) {
    const double scale = GRID_SCALES[decimals];
    const double rounded = round_half_away(value * scale) / scale;
    return rounded == 0.0 ? 0.0 : rounded;
}

// on_grid of a value on the grid already (whole units of the last decimal
// over the scale, as on_grid gives it), for less: below 2^50 units the
// product with the scale lies within a quarter unit of the whole number,
// which rounds back to it, so the value is its own on_grid but for the
// sign of a zero.
inline double on_grid_again(double on_the_grid, int decimals) {
    constexpr double KEPT_BELOW = 1125899906842624.0;  // 2^50 units
    if (!(std::fabs(on_the_grid) * GRID_SCALES[decimals] < KEPT_BELOW)) {
        return on_grid(on_the_grid, decimals);
    }
    return on_the_grid == 0.0 ? 0.0 : on_the_grid;
}

// A feed as the program writes it: its own decimals, whatever --decimals
// gives the coordinates (at least 4 per revolution in inches and 3 in
// millimetres, 2 and 1 per minute, more until the written value lies
// within 0.5% of the asked one), and the value a control reads. The
// cycle time is counted at that value. No decimals (-1) when even
// MOST_FEED_DECIMALS cannot come that near.
struct written_feed {
    int decimals;
    double value;
};
inline constexpr int MOST_FEED_DECIMALS = 9;
written_feed written_feed_of(const plan_options& options, double asked);

struct program_frame {
    double clearance_x;  // the tip's diameter clear of the surface
    bool has_front;      // the face is known
    double front_z;      // Z of the controlled point with the nose clear in front of the face
};

program_frame frame_of(const groove_plan& plan);

// The raw stock's surface as a depth below the arc's centre O: the
// nominal surface's, or above it by an oversize bar's (or an undersize
// bore's) excess.
double raw_surface_depth(const groove_plan& plan);

// The raw stock's placement: the groove's with the stock's diameter.
geometry::placement stock_placement(const plan_options& options);

// The part's face in the groove's frame: the lateral place (from the
// centre line, + toward the first edge) beyond which it holds nothing.
double face_lateral(const plan_options& options);

// A placed plan against its part's face and the holder's reach: why it
// cannot be cut, if it cannot (the face taking all of the asked flanks,
// or cutting through grooves that are cut alike; a groove deeper than the
// holder reaches).
refusal check_part(const groove_plan& plan);

// How many of the plan's first stops a plunge per stop leaves out: their
// tool lies wholly in front of the part's face (the stops run from the
// first edge, toward +Z, so they come first).
std::uint32_t stops_before_face(const groove_plan& plan);

// The deepest a plunge cuts in one feed (from where it meets material to
// its bottom), for a plan without pecks; and the peck that would break
// its chips when that is more than three tool widths (else 0).
struct deep_plunge {
    double depth;
    double peck;
};
deep_plunge deep_plunge_of(const groove_plan& plan);

// Where the cutting's moves start: in front of the face when it is known,
// else (NaN) over the first cut.
double cutting_start_z(const program_frame& frame);

// Whether a groove's finish runs an arc: unless its path radius is so
// short that one plunge at the centre line leaves the form within half the
// finish's band (an arc of radius 0 is an error to a control, and one a
// few units long finds no grid). The pass lies on the grid as
// finish_grid.hpp lays it; the plunge in place of it is checked as printed
// (finish_on_grid, program_moves.hpp).
bool finish_arc_drawn(const groove_plan& plan);

// The finish as chords for controls without arcs, as many as keep within a
// bound of the arc (the printed ends' rounding counted in): the count a
// plan of too many chords is refused by, before they are walked.
struct chord_plan {
    std::uint32_t chords;
    double bound;
};

chord_plan chord_plan_of(const groove_plan& plan);

// How the finish compares with what the nose can take: the deepest it
// cuts, and whether that exceeds a quarter of the tool diameter.
struct finish_load {
    double depth;
    bool too_deep;
};

finish_load finish_load_of(const groove_plan& plan);

struct cycle_time {
    double seconds;          // feeds and rapids, from the approach point (the tool-change
                             // position of --index) to the last retract (and back there)
    double cutting_seconds;  // of it, feeding where the nose cuts (and dwelling)
    double air_seconds;      // feeding before the nose meets material
    double rapid_seconds;
    double slowest_rpm;  // the spindle speed at the largest diameter fed at
};

struct move_totals;

cycle_time cycle_time_of(const groove_plan& plan);
// The same from the totals of the plan's moves (total_moves from
// cutting_start_z), when the caller has them already.
cycle_time cycle_time_of(const groove_plan& plan, const move_totals& moves);

// Seconds as "4 min 05 s" (upper case for G-code comments).
void describe_time(double seconds, bool upper, char* text, std::size_t size);

// A cycle time and its parts as texts.
struct time_texts {
    char whole[64];
    char cutting[64];
    char air[64];
    char rapid[64];
};
time_texts describe_times(const cycle_time& time, bool upper);

// The blocks that set the program's modes, its spindle and its coolant,
// as the program's start writes them and every operation after the first
// restates them (so that the operator can restart there): the safety block
// (fanuc: compensation off, the feed mode, the work offset; linuxcnc the
// diameter mode, the plane, the units and absolute moves too; g1 absolute
// moves), the spindle's blocks and the coolant's (empty when off). Each
// ends its line.
struct mode_blocks {
    char safety[64];
    char spindle[64];
    char coolant[16];
};

mode_blocks mode_blocks_of(const plan_options& options);

// Every length given keeps its last printed decimal (a double holds at
// most 2^52 units of it): else the rows would print one value for many.
refusal check_lengths(const groove_plan& plan);

// The checks only a G-code program needs: why the program cannot be
// written, if it cannot.
refusal check_program(const groove_plan& plan);

// The plunges a finish does not follow (the roughing's, or --finish none's
// stops) leave, as printed, no more than planned and the form's tolerance:
// else refused, naming the decimals that keep them.
refusal check_printed_ridges(const groove_plan& plan);

}  // namespace plan
