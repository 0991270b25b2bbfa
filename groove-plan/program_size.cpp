#include "groove-plan/program_size.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "conio/conio.hpp"
#include "geometry/roughing.hpp"
#include "groove-plan/convex_moves.hpp"
#include "groove-plan/lathe_program.hpp"
#include "groove-plan/messages.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

// The header, the start and the end, and each operation's comments and
// restart block: a few dozen blocks, counted generously.
constexpr double FRAME_BLOCKS = 64;
constexpr double OPERATION_BLOCKS = 16;
// A plunge without pecks: along Z, down to the approach, the feed, out.
constexpr double PLUNGE_BLOCKS = 4;
// A finish pass: along Z, down to the approach, down the wall, the arc
// (or its chords, counted apart), out.
constexpr double PASS_BLOCKS = 6;
// Beyond this share of the blocks an option is named as making it long.
constexpr double NAMED_SHARE = 0.1;
// A groove's plunges beyond this many are named as making it long.
constexpr double MANY_PLUNGES = 1000;

// The blocks a plunge's pecks add from where the nose meets the stock
// (the tip's depth there) to its bottom: each stop a feed and a retract,
// and the rapid back to the approach where the retract is longer.
double peck_blocks(const plan_options& options, double contact_doc, double bottom_doc) {
    if (!(options.peck > 0)) return 0;
    // The step between stops is the peck in whole units of the printed
    // diameter, at least one.
    constexpr double HAIR = 1e-6;
    const double scale = GRID_SCALES[options.decimals];
    const double step = std::max(1.0, std::floor(2 * options.peck * scale + HAIR)) / scale / 2;
    const double stops = std::ceil((bottom_doc - contact_doc - options.peck) / step);
    if (!(stops > 0)) return 0;
    return stops * (options.peck_retract > options.approach ? 3 : 2);
}

}  // namespace

program_size program_size_of(const groove_plan& plan) {
    const plan_options& options = plan.options;
    program_size size{};
    const double surface = raw_surface_depth(plan);
    const double extra = options.dwell > 0 ? 1 : 0;
    double passes = 0;
    if (options.strategy == cut_strategy::rough_finish) {
        for (const geometry::plunge_cut& cut : plan.cutting.plunges) {
            size.peck_blocks += peck_blocks(options, surface, cut.depth + plan.shape.tool_radius);
        }
        size.plunges = static_cast<double>(plan.cutting.plunges.size());
    } else {
        const std::uint32_t count = plan.stops.stop_count();
        // A convex form's plunges take no pecks.
        for (std::uint32_t index = 0; !options.convex && index < count; ++index) {
            size.peck_blocks +=
                peck_blocks(options, surface, geometry::stop_at(plan.stops, index).doc);
        }
        size.plunges = count;
    }
    if (options.finish_arc) {
        passes = options.convex || !options.both_flanks ? 1 : 2;
        if (options.dialect == gcode_dialect::g1) {
            size.chord_blocks = options.convex ? convex_chord_count(plan)
                                               : static_cast<double>(chord_plan_of(plan).chords);
        }
    }
    const double groove = size.plunges * (PLUNGE_BLOCKS + extra) + size.peck_blocks +
                          passes * (PASS_BLOCKS + OPERATION_BLOCKS) + size.chord_blocks +
                          OPERATION_BLOCKS;
    size.blocks = FRAME_BLOCKS + options.groove_count * groove;
    return size;
}

refusal check_program_size(const groove_plan& plan) {
    const plan_options& options = plan.options;
    const program_size size = program_size_of(plan);
    if (!(size.blocks > MOST_PROGRAM_BLOCKS)) return {};
    // The options that make it long, each given as it was.
    char named[REFUSAL_SIZE] = "";
    std::size_t length = 0;
    const auto name = [&](const char* option, const char* value) {
        length += conio::format(named + length, sizeof named - length,
                                conio::either<"%s %s", ", %s %s">(length == 0), option, value);
        length = std::min(length, sizeof named - 1);
    };
    const double per_groove = (size.blocks - FRAME_BLOCKS) / options.groove_count;
    char value[64];
    if (size.plunges > MANY_PLUNGES) {
        if (options.strategy == cut_strategy::rough_finish) {
            conio::format(value, sizeof value, "%g", options.stepover);
            name("--stepover", options.stepover_given ? value : text::SIZE_THE_DEFAULT);
        } else {
            name(stepping_name(options.step_by),
                 options.step_given ? options.step_text.c_str() : text::SIZE_THE_DEFAULT);
        }
    }
    if (size.peck_blocks > NAMED_SHARE * per_groove) {
        conio::format(value, sizeof value, "%g", options.peck);
        name("--peck", value);
    }
    if (size.chord_blocks > NAMED_SHARE * per_groove) {
        conio::format(value, sizeof value, "%d", options.decimals);
        name("--decimals", value);
    }
    if (options.groove_count > 1) {
        conio::format(value, sizeof value, "%d", options.groove_count);
        name("--count", value);
    }
    return refused(EXIT_USAGE, text::PROGRAM_TOO_LONG,
                   options.format == output_format::gcode ? "gcode" : "csv", size.blocks,
                   MOST_PROGRAM_BLOCKS, named);
}

}  // namespace plan
