// The CSV format (RFC 4180): one header line, then one record per stop,
// CR LF line ends. No field needs quoting: every one is a number or empty.
#include "conio/compiled_format.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/writers.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

constexpr int ANGLE_DECIMALS = 4;

}  // namespace

void write_csv(const groove_plan& plan, block_output::file& out) {
    // Asked for a strategy, the CSV lists the program's moves.
    if (plan.options.strategy_given) {
        write_moves_csv(plan, out);
        return;
    }
    const bool placed = plan.options.placed;
    const int decimals = plan.options.decimals;
    // Several grooves: each row names its groove first.
    const bool grooves = plan.options.groove_count > 1;
    if (grooves) block_output::print(out, text::CSV_GROOVE_HEADER);
    block_output::print(out, text::CSV_HEADER);
    if (placed) {
        block_output::print(out, plan.options.where.dial == geometry::dial_kind::diameter
                                     ? text::CSV_PLACED_DIAMETER
                                     : text::CSV_PLACED_RADIUS);
    }
    block_output::print(out, text::CSV_LINE_END);
    constexpr conio::compiled_format<"%u,%.*f,%.*f,%.*f,"> stop_fields;
    visit_rows(plan, [&](const plan_row& row) {
        if (grooves) block_output::print(out, "%u,", row.groove);
        block_output::print(out, stop_fields, row.number, ANGLE_DECIMALS, row.at.angle_deg,
                            decimals, row.at.x, decimals, row.at.doc);
        if (row.has_cusp) block_output::print(out, "%.*f", decimals, row.cusp.height);
        if (placed) {
            block_output::print(out, ",%.*f,%.*f,", decimals, row.position.z, decimals,
                                row.position.dial_x);
            if (row.has_move) {
                block_output::print(out, "%.*f,%.*f", decimals, row.move_z, decimals, row.infeed);
            } else {
                block_output::print(out, ",");
            }
        }
        block_output::print(out, text::CSV_LINE_END);
    });
}

}  // namespace plan
