// The CSV format (RFC 4180): one header line, then one record per stop,
// CR LF line ends. No field needs quoting: every one is a number or empty.
#include <cstring>

#include "conio/compiled_format.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/numbers.hpp"
#include "groove-plan/writers.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

constexpr int ANGLE_DECIMALS = 4;
// A record of nine fields of the longest numbers fits.
constexpr std::size_t LINE_SIZE = 12 * NUMBER_SIZE;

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
        block_output::print(out, conio::either<text::CSV_PLACED_DIAMETER, text::CSV_PLACED_RADIUS>(
                                     plan.options.where.dial == geometry::dial_kind::diameter));
    }
    block_output::print(out, text::CSV_LINE_END);
    // Each record is put together in a line of its own, its numbers
    // written by the quick writer of their decimals.
    constexpr conio::compiled_format<"%u,"> count_field;
    constexpr std::size_t line_end = sizeof text::CSV_LINE_END - 1;
    visit_rows(plan, [&](const plan_row& row) {
        char line[LINE_SIZE];
        std::size_t used = grooves ? count_field.format(line, sizeof line, row.groove) : 0;
        used += count_field.format(line + used, sizeof line - used, row.number);
        const auto number = [&](int number_decimals, double value) {
            if (used < sizeof line)
                used += fixed_text(line + used, sizeof line - used, number_decimals, value);
        };
        const auto comma = [&]() {
            if (used + 1 < sizeof line) line[used++] = ',';
        };
        number(ANGLE_DECIMALS, row.at.angle_deg);
        comma();
        number(decimals, row.at.x);
        comma();
        number(decimals, row.at.doc);
        comma();
        if (row.has_cusp) number(decimals, row.cusp.height);
        if (placed) {
            comma();
            number(decimals, row.position.z);
            comma();
            number(decimals, row.position.dial_x);
            comma();
            if (row.has_move) number(decimals, row.move_z);
            comma();
            if (row.has_move) number(decimals, row.infeed);
        }
        if (used + line_end >= sizeof line) used = sizeof line - 1 - line_end;  // never
        std::memcpy(line + used, text::CSV_LINE_END, line_end);
        block_output::write(out, line, used + line_end);
    });
}

}  // namespace plan
