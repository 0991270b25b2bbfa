// A plan ready to write: the options, the groove's shape and its stops,
// checked against every limit. The writers read it; none of them checks
// anything again.
#pragma once

#include <cstdint>

#include "conio/conio.hpp"
#include "geometry/cutpath.hpp"
#include "geometry/placement.hpp"
#include "geometry/ridges.hpp"
#include "geometry/roughing.hpp"
#include "geometry/stops.hpp"
#include "groove-plan/options.hpp"

namespace plan {

// A refusal as a value: its status and the one line that says why, for
// the caller to show. A status of EXIT_WRITTEN: nothing refused.
struct refusal {
    int status = EXIT_WRITTEN;
    char line[REFUSAL_SIZE] = {};
};

// How a program cuts the groove beyond its stops: the roughing plunges of
// the rough-finish strategy, and what the finish takes in either.
struct cutting_plan {
    std::vector<geometry::plunge_cut> plunges;  // rough-finish, in cutting order
    double stepover = 0;                        // the largest lateral step used
    double worst_ridge = 0;                     // above the roughing arc
    double finish_depth = 0;                    // the most a finish pass takes
};

struct groove_plan {
    plan_options options;
    geometry::groove_shape shape;
    geometry::stop_plan stops;        // every format but cutpath
    geometry::cutpath_input cutpath;  // the cutpath format's accumulated walk
    const char* unit;                 // "in" or "mm"
    // Every gap's cusp and the worst, worked out once when the plan is
    // made (not for the cutpath format, nor for a plan without gaps).
    geometry::gap_cusps cusps;
    cutting_plan cutting;  // with a placement
    // A table or a picture not asked for a strategy is written even where
    // the program of its options is refused: why, for them to say.
    refusal no_program;
};

// A refusal formatted from its message text and values.
template <typename... Args>
refusal refused(int status, conio::format_text<Args...> format, const Args&... args) {
    refusal why;
    why.status = status;
    conio::format(why.line, sizeof why.line, format, args...);
    return why;
}

// Builds the plan, or gives why it cannot be made; shows nothing.
refusal make_plan(const plan_options& options, groove_plan& plan);

// Lays out the cutting of a placed plan (the roughing, the finish's
// depth) and checks it against the finish's limit; shows nothing.
refusal plan_cutting(groove_plan& plan);

// One row of the table and the CSV: a stop, the cusp to the next stop,
// and with a placement its position and the moves from the row before.
struct row_cusp {
    double height;  // the ridge toward the next row
};

struct plan_row {
    std::uint32_t groove;  // from 1, of --count
    double groove_offset;  // this groove's centre line's Z less the first's
    std::uint32_t number;  // from 1 in each groove
    geometry::stop at;
    bool has_cusp;  // false on the last row
    row_cusp cusp;
    geometry::lathe_position position;
    bool has_move;  // false on the first row
    double move_z;  // the carriage's signed change
    double infeed;  // the cross-slide's move in dial units, positive deeper
};

// The option that sets the steps, as its refusals name it.
const char* stepping_name(stepping step_by);

// The centre line's Z of groove 0 .. --count - 1.
inline double groove_centre_z(const plan_options& options, std::uint32_t groove) {
    return options.where.centre_z - groove * options.pitch;
}

// A convex form's arc: a ball's, a part arc's span, else the half circle.
geometry::arc_span convex_arc(const plan_options& options);

// How wide a groove is at the part's surface: 2R, or a part arc's chord
// between its ends across; a convex form's cut, from nose to nose at its
// end stops.
double groove_width(const groove_plan& plan);

// The rows of one groove, its centre line where `where` puts it.
template <typename Visit>
void visit_groove_rows(const groove_plan& plan, const geometry::placement& where,
                       std::uint32_t groove, Visit& visit) {
    const std::uint32_t count = plan.stops.stop_count();
    geometry::stop before{};
    for (std::uint32_t index = 0; index < count; ++index) {
        plan_row row{};
        row.groove = groove + 1;
        row.groove_offset = where.centre_z - plan.options.where.centre_z;
        row.number = index + 1;
        row.at = geometry::stop_at(plan.stops, index);
        row.has_cusp = index + 1 < count;
        if (row.has_cusp) row.cusp.height = plan.cusps.height(index);
        if (!plan.options.placed) {
            visit(row);
            continue;
        }
        row.position = geometry::position_of(where, plan.shape.half_width(), row.at);
        row.has_move = index > 0;
        if (row.has_move) {
            row.move_z =
                row.position.z - geometry::stop_z(where, plan.shape.half_width(), before.x);
            row.infeed = geometry::dial_infeed(where, row.at.doc - before.doc);
        }
        before = row.at;
        visit(row);
    }
}

// Calls visit(row) for every row, in order, groove by groove; each row is
// computed from its index, its cusp read from the plan; the position and
// the moves (from the row before in the same groove) only with a placement.
template <typename Visit>
void visit_rows(const groove_plan& plan, Visit&& visit) {
    const auto grooves = static_cast<std::uint32_t>(plan.options.groove_count);
    for (std::uint32_t groove = 0; groove < grooves; ++groove) {
        geometry::placement where = plan.options.where;
        where.centre_z = groove_centre_z(plan.options, groove);
        visit_groove_rows(plan, where, groove, visit);
    }
}

}  // namespace plan
