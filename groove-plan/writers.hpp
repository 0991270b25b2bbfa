// One writer per output format, each over the same plan. A writer only
// writes: the plan was checked when it was made, and the output's own
// failures are kept in the output file.
#pragma once

#include <cstddef>

#include "block_output/block_output.hpp"
#include "groove-plan/groove_plan.hpp"
#include "groove-plan/held_text.hpp"
#include "groove-plan/messages.hpp"

namespace plan {

struct move_totals;

void write_table(const groove_plan& plan, block_output::file& out);
void write_csv(const groove_plan& plan, block_output::file& out);
void write_gcode(const groove_plan& plan, block_output::file& out);
// The same, holding at most most_held_bytes of the cutting's text (beyond,
// its moves are made twice).
void write_gcode(const groove_plan& plan, block_output::file& out, std::size_t most_held_bytes);
// The G-code of the cutting, from the clearance diameter at start_z to the
// last retract, held for the header that states its time; gives the
// totals of its moves, where it leaves the tool among them.
move_totals write_moves(const groove_plan& plan, held_text& out, double start_z);
void write_svg(const groove_plan& plan, block_output::file& out);
void write_cutpath(const groove_plan& plan, block_output::file& out);
void write_dxf(const groove_plan& plan, block_output::file& out);

// How a placed plan's program cuts (write_cutting.cpp): the table's lines
// on the strategy and its time, the table's roughing plunges, the CSV of
// every move, the picture's cutting and its legend lines (which 0: the
// strategy, 1: the time).
void write_cutting_lines(const groove_plan& plan, block_output::file& out);
void write_roughing_rows(const groove_plan& plan, block_output::file& out);
void write_moves_csv(const groove_plan& plan, block_output::file& out);

// The picture's frame: lengths in the groove's frame (lateral x, depth
// below O) to picture coordinates.
struct picture_frame {
    double scale;     // picture units per length unit
    double centre_x;  // the groove's centre line
    double centre_y;  // O's level
    double x(double lateral) const { return centre_x + lateral * scale; }
    double y(double depth) const { return centre_y + depth * scale; }
};
void write_cutting_picture(const groove_plan& plan, const picture_frame& at,
                           block_output::file& out);
// An insert with its middle at lateral and its bottom at doc: its sides up
// to a width above its corners' centres, its corners and its bottom.
void write_insert_outline(const geometry::groove_shape& shape, const picture_frame& at,
                          double lateral, double doc, block_output::file& out);
void write_cutting_legend(const groove_plan& plan, char* line, std::size_t size, int which);

// Turns in degrees, for the drawings' arcs.
inline constexpr double FULL_TURN_DEG = 360.0;
inline constexpr double HALF_TURN_DEG = 180.0;
inline constexpr double QUARTER_TURN_DEG = 90.0;

// The step line of a header, shared by the table and the picture: how the
// stops were laid out.
void describe_steps(const groove_plan& plan, char* text, std::size_t size);

// The name in `texts` of the nose point that `reference` touches off for Z.
inline const char* z_reference_text(geometry::z_reference reference,
                                    const plan_messages::z_reference_texts& texts) {
    switch (reference) {
        case geometry::z_reference::left: return texts.left;
        case geometry::z_reference::right: return texts.right;
        case geometry::z_reference::centre: break;
    }
    return texts.centre;
}

}  // namespace plan
