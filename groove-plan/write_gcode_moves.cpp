// The G-code of a program's cutting: its moves (program_moves.hpp) as
// blocks of the dialect. Rapids move one axis at a time; the feeds carry
// their rate; the finish arcs their centre as I and K from the arc's start
// (I a radius value); a dwell is G04 P in milliseconds on a Fanuc-type
// control, G4 P in seconds elsewhere.
#include <cmath>

#include "groove-plan/lathe_program.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/program_moves.hpp"
#include "groove-plan/writers.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

constexpr double MILLISECONDS_PER_SECOND = 1000.0;

}  // namespace

double write_moves(const groove_plan& plan, block_output::file& out, double start_z) {
    const plan_options& options = plan.options;
    const int decimals = options.decimals;
    const bool fanuc = options.dialect == gcode_dialect::fanuc;
    const double feed = on_grid(options.feed, decimals);
    const double finish_feed = on_grid(options.finish_feed, decimals);
    const auto at = [decimals](double value) { return on_grid(value, decimals); };
    double z = start_z;
    double x = frame_of(plan).clearance_x;
    if (options.strategy == cut_strategy::rough_finish) {
        block_output::print(out, text::GCODE_ROUGHING_START);
    }
    const chord_plan chords = chord_plan_of(plan);
    const bool arc_drawn = finish_arc_of(plan).drawn;
    visit_moves(plan, start_z, [&](const program_move& move) {
        if (move.groove_start > 0) {
            block_output::print(out, text::GCODE_GROOVE_START, move.groove_start,
                                options.groove_count, decimals,
                                at(groove_centre_z(options, move.groove_start - 1)));
            if (move.groove_start > 1 && options.strategy == cut_strategy::rough_finish) {
                block_output::print(out, text::GCODE_ROUGHING_START);
            }
        }
        if (move.finish_start) {
            block_output::print(
                out, plan.stops.span.part ? text::GCODE_FINISH_PART_PASS : text::GCODE_FINISH_PASS,
                move.second_flank ? text::GCODE_FAR : text::GCODE_FIRST);
            if (!arc_drawn) block_output::print(out, text::GCODE_NO_FINISH);
        }
        switch (move.kind) {
            case move_kind::rapid:
            case move_kind::peck_retract:
                if (move.z != z)
                    block_output::print(out, text::GCODE_RAPID_Z, decimals, at(move.z));
                if (move.x != x)
                    block_output::print(out, text::GCODE_RAPID_X, decimals, at(move.x));
                break;
            case move_kind::feed:
                block_output::print(out, text::GCODE_FEED_X, decimals, at(move.x), decimals, feed);
                break;
            case move_kind::finish:
                if (move.arc) {
                    block_output::print(out, text::GCODE_FINISH_ARC, move.clockwise ? "G2" : "G3",
                                        decimals, at(move.x), decimals, at(move.z), decimals,
                                        at((move.centre_x - x) / 2), decimals,
                                        at(move.centre_z - z), decimals, finish_feed);
                } else if (!move.chord) {
                    block_output::print(out, text::GCODE_FINISH_FEED_X, decimals, at(move.x),
                                        decimals, finish_feed);
                } else {
                    if (move.chords > 0) {
                        block_output::print(out, text::GCODE_CHORDS, move.chords, decimals + 2,
                                            chords.bound);
                    }
                    block_output::print(out, text::GCODE_FINISH_CHORD, decimals, at(move.z),
                                        decimals, at(move.x), decimals, finish_feed);
                }
                break;
            case move_kind::dwell:
                if (fanuc) {
                    block_output::print(
                        out, text::GCODE_DWELL_FANUC,
                        static_cast<int>(std::lround(move.seconds * MILLISECONDS_PER_SECOND)));
                } else {
                    block_output::print(out, text::GCODE_DWELL_SECONDS, move.seconds);
                }
                break;
        }
        z = move.z;
        x = move.x;
    });
    return z;
}

}  // namespace plan
