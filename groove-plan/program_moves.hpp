// The moves of a program's cutting, apart from their text: every rapid,
// feed, peck retract, dwell and finish move from the clearance diameter
// over the first cut to the last retract, on the printed grid. The G-code
// prints them, the CSV lists them, the table and the picture count their
// time.
//
// Both strategies plunge straight down in X and feed only from just above
// where the nose first meets the material the cuts before it left (the
// approach); pecks retract and come back to the approach above where they
// stopped, every peck alike on the printed grid. The finish is one pass per flank, from the wall at
// the surface down to the centre line.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "groove-plan/feed_time.hpp"
#include "groove-plan/groove_plan.hpp"

namespace plan {

enum class move_kind : std::uint8_t { rapid, feed, peck_retract, dwell, finish };

struct program_move {
    move_kind kind;
    double z;       // where the move ends: Z of the controlled point
    double x;       // and the tip's diameter
    double length;  // of the controlled point's path (X counted as a radius)
    double air;     // of it, fed before the nose meets material (the approach)
    bool arc;       // a finish arc about (centre_z, centre_x)
    bool chord;     // a finish chord (controls without arcs)
    bool clockwise;
    double centre_z, centre_x;
    double seconds;        // a dwell's
    std::uint32_t chords;  // on a pass's first chord: how many chords it prints
    bool finish_start;     // the first move of a finish pass
    bool second_flank;     // of the far flank's pass
    // Of several grooves, on each one's first move: its number from 1.
    std::uint32_t groove_start;
    bool in_peck_run;  // one of a peck_run's moves, which the run sums
    // An operation's start after the first (each groove, each finish
    // pass): its sequence number from 2. The move is the approach a restart
    // there makes, from where the operator restarts it as at the start: to
    // the clearance diameter, in front of the face when it is known, then
    // along Z at the clearance diameter to where the operation begins; the
    // program restates its modes, spindle and coolant before it.
    std::uint32_t restart;
};

// A pecked plunge's feeds and retracts at one Z, every peck alike on the
// printed grid: a first feed from where the tool stands down to the first
// stop, each stop after it a step deeper, and a last feed to the bottom;
// after each stop a rapid out by the retract and, where the approach is
// shorter, a rapid back down to the approach above the stop, where the
// next feed starts. Its time is a sum in closed form over the stops.
struct peck_run {
    move_kind kind;  // of its feeds
    double z;
    double from_x;        // where the first feed starts
    double first_air;     // of the first feed, through air
    double first_x;       // the first stop
    double step_x;        // from each stop to the next (a diameter, signed)
    std::uint64_t stops;  // before the bottom: at least one
    double bottom_x;
    double retract_x;  // from a stop out to its retract (signed)
    double back_x;     // from a stop out to where the next feed starts (signed)
    bool comes_back;   // a rapid from the retract back to back_x

    double stop_x(std::uint64_t index) const {
        return first_x + static_cast<double>(index) * step_x;
    }
};

// A straight move from (from_z, from_x) to (z, x), its length that of the
// controlled point's path and at most that much of it in air.
inline program_move straight_move(move_kind kind, double from_z, double from_x, double z, double x,
                                  double air, bool chord) {
    program_move move{};
    move.kind = kind;
    move.chord = chord;
    move.z = z;
    move.x = x;
    // hypot(0, v) is |v| exactly; most moves run along X alone.
    move.length = std::isnan(from_z) || z == from_z ? std::fabs(x - from_x) / 2
                                                    : std::hypot(z - from_z, (x - from_x) / 2);
    move.air = std::min(air, move.length);
    return move;
}

// A dwell where the tool stands.
inline program_move dwell_move(double z, double x, double seconds) {
    program_move move{};
    move.kind = move_kind::dwell;
    move.z = z;
    move.x = x;
    move.seconds = seconds;
    return move;
}

// Receives the moves in order.
class move_sink {
public:
    virtual void take(const program_move& move) = 0;
    // A pecked plunge, before its moves (which come only to a sink that
    // wants each of them, marked in_peck_run).
    virtual void take_pecks(const peck_run& run) { static_cast<void>(run); }
    virtual bool each_peck() const { return true; }

protected:
    move_sink() = default;
    move_sink(const move_sink&) = default;
    move_sink& operator=(const move_sink&) = default;
    ~move_sink() = default;
};

// The moves of a placed plan; the tool starts at the clearance diameter at
// start_z.
void generate_moves(const groove_plan& plan, double start_z, move_sink& sink);

// Every move to visit, and each pecked plunge's run to visit_run.
template <typename Visit, typename VisitRun>
void visit_moves(const groove_plan& plan, double start_z, Visit&& visit, VisitRun&& visit_run) {
    struct adapter final : move_sink {
        adapter(Visit& to, VisitRun& runs_to) : visit(to), visit_run(runs_to) {}
        void take(const program_move& move) override { visit(move); }
        void take_pecks(const peck_run& run) override { visit_run(run); }
        Visit& visit;
        VisitRun& visit_run;
    };
    adapter sink(visit, visit_run);
    generate_moves(plan, start_z, sink);
}

template <typename Visit>
void visit_moves(const groove_plan& plan, double start_z, Visit&& visit) {
    visit_moves(plan, start_z, visit, [](const peck_run&) {});
}

// Whether the printed grid holds every finish pass of a plan (each
// groove's or form's) on the nose's side of its path and within the form's
// tolerance of it: a concave plan's as finish_grid.hpp lays it, a convex
// form's arc as convex_moves.hpp does (its g1 chords are counted apart).
bool finish_on_grid(const groove_plan& plan);

// The highest ridge a concave plan's plunges leave as printed (the grid
// moves them toward the centre line and their bottoms away from the part):
// the roughing's above the roughing arc, the stops' above the form; where
// neighbours' cuts do not meet, the stock standing between them.
double printed_ridge(const groove_plan& plan);
// The same of the plunges as planned, off the grid.
double planned_ridge(const groove_plan& plan);

// A program's moves added up for its cycle time: the feeds as weights
// (feed_time.hpp: minutes at a feed of one unit, the spindle's speed
// followed along each move), the rapids as lengths.
struct move_totals {
    double cutting_feed;  // roughing and plunges, through air included
    double cutting_air;   // of it, fed before the nose meets material
    double finish_feed;   // the finish passes, through air included
    double finish_air;
    double rapid;  // the length
    double dwell_seconds;
    double first_z;         // where the tool first stands along Z (NaN: no move)
    double end_z;           // where the last move leaves the tool
    double largest_fed_at;  // the largest diameter a feed starts from
    double deepest_plunge;  // the most one plunge's feed cuts (beyond its air)
    // An insert's: the deepest its tip reaches (below O) where its flat
    // stands over a groove's centre line, which decides the strip it
    // leaves there (-infinity where no feed ends there).
    double centre_line_doc;
    std::uint32_t feeds;
    std::uint32_t moves;
    std::uint32_t operations;  // each restartable at its sequence number
};

move_totals total_moves(const groove_plan& plan, double start_z);

// Adds the moves up as they come, from the clearance diameter at start_z:
// what total_moves gives, for a caller that visits the moves itself.
class move_counter {
public:
    move_counter(const groove_plan& plan, double start_z);
    // A move of a peck run counts only where the tool is: the run is
    // counted whole.
    void add(const program_move& move);
    void add_run(const peck_run& run);
    const move_totals& totals() const { return totals_; }

private:
    // Keeps the depth of a feed ending at (z, x) where an insert's flat
    // stands over the centre line of the groove being cut.
    void at_centre_line(double z, double x);

    const groove_plan& plan_;
    bool insert_;
    std::uint32_t groove_ = 0;  // the groove being cut, from 0
    spindle_model spindle_;
    move_totals totals_{};
    double z_;  // where the last move left the controlled point
    double x_;  // and the tip
};

}  // namespace plan
