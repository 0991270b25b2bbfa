// The SVG format: the part's section at the groove (surface, walls, the
// groove's arc), the nose circle at every stop, the ridges left standing
// filled and drawn exaggerated by a stated factor, a scale bar and a
// legend. SVG 1.1, no scripts; the picture's y runs downward like depth.
#include <cmath>
#include <cstdint>

#include "conio/compiled_format.hpp"

#include "geometry/convex.hpp"
#include "groove-plan/lathe_program.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/numbers.hpp"
#include "groove-plan/writers.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

constexpr double WIDTH = 900.0;
constexpr double GROOVE_HALF_WIDTH = 330.0;  // the groove radius, in picture units
constexpr double MARGIN = 20.0;
constexpr double LEGEND_LINE = 20.0;
constexpr double LEGEND_LEFT = 20.0;  // the legend's and the scale bar's left edge
constexpr int LEGEND_LINES = 5;
// The legend of a program's cutting: the strategy in two lines, the time.
constexpr int CUTTING_LEGEND_LINES = 3;
// The worst ridge is drawn this deep, as a share of the groove radius.
constexpr double RIDGE_SHOWN = 0.15;
constexpr int RIDGE_SAMPLES = 24;
// A gap narrower than this along the arc, in picture units, is below the
// picture's resolution.
constexpr double RIDGE_RESOLUTION = 0.1;
// A legend line of three of the longest numbers fits.
constexpr std::size_t LINE_SIZE = 6 * NUMBER_SIZE;

// Picture coordinates of the groove's frame: x lateral, y depth below O.
struct frame {
    double top;       // the surface's y
    double scale;     // picture units per length unit
    double centre_x;  // the groove's centre line
    double centre_y;  // O's level
    double offset;    // of several grooves, this one's centre line from the first's
    double px(double x) const { return centre_x + (x + offset) * scale; }
    double py(double y) const { return centre_y + y * scale; }
};

// The largest of 1, 2 and 5 times a power of ten at most value.
double nice_below(double value) {
    if (!(value > 0)) return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    const double lead = value / power;
    return (lead >= 5 ? 5 : lead >= 2 ? 2 : 1) * power;
}

void write_part(const groove_plan& plan, const frame& at, double bottom, block_output::file& out) {
    const double radius = plan.shape.groove_radius;
    const double surface = at.top;
    const double level = at.py(0.0);
    const double r = radius * at.scale;
    const geometry::arc_span& span = plan.stops.span;
    if (span.part) {
        // The part goes on level from each end of the arc (no walls).
        const double from = span.from_deg * geometry::RADIANS_PER_DEGREE;
        const double to = span.to_deg * geometry::RADIANS_PER_DEGREE;
        const double from_x = at.px(radius * std::cos(from));
        const double from_y = at.py(radius * std::sin(from));
        const double to_x = at.px(radius * std::cos(to));
        const double to_y = at.py(radius * std::sin(to));
        block_output::print(out, text::SVG_PART, 0.0, to_y, to_x, to_y, to_x, to_y, r, r, from_x,
                            from_y, from_x, from_y, WIDTH, from_y, WIDTH, bottom, 0.0, bottom);
        return;
    }
    block_output::print(out, text::SVG_PART, 0.0, surface, at.px(-radius), surface, at.px(-radius),
                        level, r, r, at.px(radius), level, at.px(radius), surface, WIDTH, surface,
                        WIDTH, bottom, 0.0, bottom);
}

std::uint32_t grooves_of(const groove_plan& plan) {
    return static_cast<std::uint32_t>(plan.options.groove_count);
}

// The frame of groove 0 .. --count - 1.
frame groove_frame(const groove_plan& plan, const frame& at, std::uint32_t groove) {
    frame shifted = at;
    shifted.offset = groove_centre_z(plan.options, groove) - plan.options.where.centre_z;
    return shifted;
}

// The part with several grooves, from the left of the picture (toward -Z)
// to the right; each groove's ends as write_part draws them, or as a
// program's cutting down its first flank alone leaves them.
void write_part_grooves(const groove_plan& plan, const frame& at, double bottom,
                        block_output::file& out) {
    const plan_options& options = plan.options;
    const double radius = plan.shape.groove_radius;
    const double r = radius * at.scale;
    const geometry::arc_span& span = plan.stops.span;
    // A groove's left end (its far edge) and right end (its first edge).
    const double left_x =
        span.part ? radius * std::cos(span.to_deg * geometry::RADIANS_PER_DEGREE) : -radius;
    const double right_x =
        span.part ? radius * std::cos(span.from_deg * geometry::RADIANS_PER_DEGREE) : radius;
    const double left_top =
        span.part ? at.py(radius * std::sin(span.to_deg * geometry::RADIANS_PER_DEGREE)) : at.top;
    const double right_top =
        span.part ? at.py(radius * std::sin(span.from_deg * geometry::RADIANS_PER_DEGREE)) : at.top;
    const double left_bottom = span.part ? left_top : at.py(0.0);
    const double right_bottom = span.part ? right_top : at.py(0.0);
    const auto count = static_cast<std::uint32_t>(options.groove_count);
    // A program's cutting down one flank leaves the far flank standing.
    const bool first_flank_only = options.strategy_given && !options.both_flanks && !span.part;
    const double side = plan.shape.half_width();
    const double corner = plan.shape.tool_radius;
    block_output::print(out, text::SVG_PART_START, 0.0, left_top);
    for (std::uint32_t step = 0; step < count; ++step) {
        // A positive pitch puts each groove to the left of the one before.
        const std::uint32_t groove = options.pitch > 0 ? count - 1 - step : step;
        const frame shifted = groove_frame(plan, at, groove);
        if (first_flank_only) {
            block_output::print(out, text::SVG_PART_FIRST_FLANK, shifted.px(-side), left_top,
                                shifted.px(-side), at.py(radius - corner), corner * at.scale,
                                corner * at.scale, shifted.px(-plan.shape.flat_half), at.py(radius),
                                shifted.px(0.0), at.py(radius), r, r, shifted.px(right_x),
                                right_bottom, shifted.px(right_x), right_top);
            continue;
        }
        block_output::print(out, text::SVG_PART_GROOVE, shifted.px(left_x), left_top,
                            shifted.px(left_x), left_bottom, r, r, shifted.px(right_x),
                            right_bottom, shifted.px(right_x), right_top);
    }
    block_output::print(out, text::SVG_PART_END, WIDTH, right_top, WIDTH, bottom, 0.0, bottom);
}

// Each gap's ridge as a filled shape between the form's arc and the cut,
// its height multiplied by the exaggeration: inward of a groove's arc
// (depth_sign 1), outward of a convex one (-1, heights up). A gap
// narrower along the arc than the picture resolves (a tenth of a picture
// unit, a pixel at the picture's own size) is drawn as its two ends and
// its peak, the gap's cusp, at the middle direction (less than a tenth of
// a unit from where it stands), closed by a straight line in place of the
// arc; a wider one at RIDGE_SAMPLES directions.
template <typename RidgeAlong>
void write_ridge_shapes(const groove_plan& plan, const frame& at, double exaggeration,
                        double depth_sign,
                        conio::format_text<double, double, double, double> arc_back,
                        RidgeAlong&& ridge_along, block_output::file& out) {
    const double radius = plan.shape.groove_radius;
    const std::uint32_t gaps = plan.stops.stop_count() - 1;
    const double r = radius * at.scale;
    // The points' formats parsed when the program is compiled: a ridge has
    // several to each stop.
    constexpr conio::compiled_format<text::SVG_MOVE> move;
    constexpr conio::compiled_format<text::SVG_LINE> line;
    const auto point = [&](const auto& format, double direction, double height) {
        const double reach = radius - depth_sign * exaggeration * height;
        const double radians = direction * geometry::RADIANS_PER_DEGREE;
        block_output::print(out, format, at.px(reach * std::cos(radians)),
                            at.py(depth_sign * reach * std::sin(radians)));
    };
    block_output::print(out, text::SVG_RIDGES_START);
    for (std::uint32_t gap = 0; gap < gaps; ++gap) {
        const double from = geometry::stop_at(plan.stops, gap).angle_deg;
        const double to = geometry::stop_at(plan.stops, gap + 1).angle_deg;
        const double drawn = std::fabs(to - from) * geometry::RADIANS_PER_DEGREE * r;
        point(move, from, 0.0);
        if (drawn <= RIDGE_RESOLUTION) {
            point(line, (from + to) / 2, plan.cusps.height(gap));
            point(line, to, 0.0);
            block_output::print(out, text::SVG_CLOSE);
            continue;
        }
        for (int sample = 1; sample <= RIDGE_SAMPLES; ++sample) {
            const double direction = from + (to - from) * sample / RIDGE_SAMPLES;
            point(line, direction, sample == RIDGE_SAMPLES ? 0.0 : ridge_along(gap, direction));
        }
        const double radians = from * geometry::RADIANS_PER_DEGREE;
        block_output::print(out, arc_back, r, r, at.px(radius * std::cos(radians)),
                            at.py(depth_sign * radius * std::sin(radians)));
    }
    block_output::print(out, text::SVG_RIDGES_END);
}

void write_ridges(const groove_plan& plan, const frame& at, double exaggeration,
                  block_output::file& out) {
    write_ridge_shapes(
        plan, at, exaggeration, 1.0, text::SVG_ARC_BACK,
        [&plan](std::uint32_t gap, double direction) {
            return geometry::gap_ridge_along(plan.stops, gap, direction);
        },
        out);
}

// The steps' line of the legend: how many, and the worst ridge.
void format_steps_legend(const groove_plan& plan, char* line, std::size_t size) {
    const geometry::worst_ridge& worst = plan.cusps.worst();
    const int decimals = plan.options.decimals;
    if (worst.at_centre_line) {
        conio::format(line, size, text::SVG_LEGEND_STEPS_AT_CENTRE_LINE, plan.stops.stop_count(),
                      decimals, worst.worst.height, plan.unit, worst.gap + 1);
    } else if (plan.stops.stop_count() > 1) {
        conio::format(line, size, text::SVG_LEGEND_STEPS, plan.stops.stop_count(), decimals,
                      worst.worst.height, plan.unit, worst.gap + 1, worst.gap + 2);
    } else {
        conio::format(line, size, "%s", text::SVG_LEGEND_ONE_STOP);
    }
}

// The insert at a stop.
void write_insert(const geometry::groove_shape& shape, const frame& at, const geometry::stop& stop,
                  block_output::file& out) {
    write_insert_outline(shape, {at.scale, at.px(0.0), at.py(0.0)}, stop.x, stop.doc, out);
}

void write_noses(const groove_plan& plan, const frame& at, block_output::file& out) {
    const double path = plan.shape.path_radius();
    const double tool = plan.shape.tool_radius;
    const geometry::arc_span& span = plan.stops.span;
    const double sweep = plan.options.both_flanks ? HALF_TURN_DEG : HALF_TURN_DEG / 2;
    for (std::uint32_t groove = 0; path > 0 && groove < grooves_of(plan); ++groove) {
        const frame shifted = groove_frame(plan, at, groove);
        const double rho = path * at.scale;
        const double start = span.part ? span.from_deg * geometry::RADIANS_PER_DEGREE : 0.0;
        const double end = (span.part ? span.to_deg : sweep) * geometry::RADIANS_PER_DEGREE;
        block_output::print(out, text::SVG_PATH_ARC, shifted.px(path * std::cos(start)),
                            at.py(path * std::sin(start)), rho, rho,
                            shifted.px(path * std::cos(end)), at.py(path * std::sin(end)));
    }
    const double nose = tool * at.scale;
    visit_rows(plan, [&](const plan_row& row) {
        frame shifted = at;
        shifted.offset = row.groove_offset;
        if (plan.shape.is_insert()) {
            write_insert(plan.shape, shifted, row.at, out);
            return;
        }
        block_output::print(out, conio::compiled_format<text::SVG_NOSE>{}, shifted.px(row.at.x),
                            at.py(row.at.doc - tool), nose);
    });
}

void write_legend(const groove_plan& plan, double exaggeration, double top,
                  block_output::file& out) {
    const int decimals = plan.options.decimals;
    const char* unit = plan.unit;
    char line[LINE_SIZE];
    double y = top;
    const auto put = [&]() {
        block_output::print(out, text::SVG_TEXT, LEGEND_LEFT, y, line);
        y += LEGEND_LINE;
    };
    if (plan.shape.is_insert()) {
        conio::format(line, sizeof line, text::SVG_LEGEND_SHAPE_INSERT, decimals,
                      plan.shape.groove_radius, unit, decimals, plan.options.tool_diameter, unit,
                      decimals, plan.shape.tool_radius, unit, decimals, plan.shape.path_radius(),
                      unit);
    } else {
        conio::format(line, sizeof line, text::SVG_LEGEND_SHAPE, decimals, plan.shape.groove_radius,
                      unit, decimals, plan.options.tool_diameter, unit, decimals,
                      plan.shape.path_radius(), unit);
    }
    put();
    const plan_options& options = plan.options;
    if (options.groove_count > 1) {
        conio::format(line, sizeof line, text::SVG_LEGEND_GROOVES, options.groove_count, decimals,
                      options.pitch, unit, decimals, groove_centre_z(options, 0), decimals,
                      groove_centre_z(options, grooves_of(plan) - 1));
        put();
    }
    const auto put_placement = [&]() {
        const geometry::placement& where = plan.options.where;
        conio::format(line, sizeof line, text::SVG_LEGEND_PLACEMENT,
                      where.side == geometry::groove_side::bore ? text::BORE_DIAMETER
                                                                : text::OUTSIDE_DIAMETER,
                      decimals, where.diameter, unit, decimals, where.centre_z);
        put();
    };
    if (plan.options.strategy_given) {
        // The program's cutting: its placement, its time, what is drawn.
        put_placement();
        for (int which = 0; which < CUTTING_LEGEND_LINES; ++which) {
            write_cutting_legend(plan, line, sizeof line, which);
            put();
        }
        return;
    }
    describe_steps(plan, line, sizeof line);
    put();
    format_steps_legend(plan, line, sizeof line);
    put();
    conio::format(line, sizeof line,
                  conio::either<text::SVG_LEGEND_RIDGES_INSERT, text::SVG_LEGEND_RIDGES>(
                      plan.shape.is_insert()),
                  exaggeration);
    put();
    if (plan.options.placed) {
        put_placement();
        if (plan.no_program.status != EXIT_WRITTEN) {
            conio::format(line, sizeof line, "%s", text::SVG_LEGEND_NO_PROGRAM);
        } else {
            char duration[64];
            describe_time(cycle_time_of(plan).seconds, false, duration, sizeof duration);
            conio::format(line, sizeof line, text::SVG_LEGEND_TIME, duration);
        }
        put();
    }
}

// The part (the arc and the level beyond each end), the stock's surface
// above it, and for a ball the axis.
void write_convex_part(const groove_plan& plan, const frame& at, double top_height, double bottom,
                       block_output::file& out) {
    const double radius = plan.shape.groove_radius;
    const geometry::arc_span& arc = plan.stops.arc;
    const double from = arc.from_deg * geometry::RADIANS_PER_DEGREE;
    const double to = arc.to_deg * geometry::RADIANS_PER_DEGREE;
    // The far end lies to the left, the first end to the right.
    const double left_y = at.py(-(radius * std::sin(to)));
    const double right_y = at.py(-(radius * std::sin(from)));
    const double r = radius * at.scale;
    const std::uint32_t count = grooves_of(plan);
    if (count > 1) {
        // Each form in turn from the left, the part's level between them.
        block_output::print(out, text::SVG_PART_START, 0.0, left_y);
        for (std::uint32_t step = 0; step < count; ++step) {
            const std::uint32_t form = plan.options.pitch > 0 ? count - 1 - step : step;
            const frame shifted = groove_frame(plan, at, form);
            block_output::print(out, text::SVG_CONVEX_PART_FORM, shifted.px(radius * std::cos(to)),
                                left_y, r, r, shifted.px(radius * std::cos(from)), right_y);
        }
        block_output::print(out, text::SVG_PART_END, WIDTH, right_y, WIDTH, bottom, 0.0, bottom);
    } else {
        block_output::print(out, text::SVG_CONVEX_PART, 0.0, left_y, at.px(radius * std::cos(to)),
                            left_y, r, r, at.px(radius * std::cos(from)), right_y, WIDTH, right_y,
                            WIDTH, bottom, 0.0, bottom);
    }
    block_output::print(out, text::SVG_CONVEX_STOCK, 0.0, at.py(-top_height), WIDTH,
                        at.py(-top_height));
    if (plan.options.ball) {
        block_output::print(out, text::SVG_CONVEX_AXIS, 0.0, at.py(0.0), WIDTH, at.py(0.0));
    }
}

// Each gap's ridge, outside the arc, its height multiplied by the
// exaggeration; the nose centre's path and the nose at every stop.
void write_convex_cuts(const groove_plan& plan, const frame& at, double top_height,
                       double exaggeration, block_output::file& out) {
    const double tool = plan.shape.tool_radius;
    const std::uint32_t count = plan.stops.stop_count();
    if (count > 1) {
        write_ridge_shapes(
            plan, at, exaggeration, -1.0, text::SVG_CONVEX_ARC_BACK,
            [&plan](std::uint32_t gap, double direction) {
                return geometry::convex_gap_ridge_along(plan.stops, gap, direction);
            },
            out);
    }
    const double path = geometry::convex_path_radius(plan.shape);
    const double rho = path * at.scale;
    const double start = plan.stops.span.to_deg * geometry::RADIANS_PER_DEGREE;
    const double end = plan.stops.span.from_deg * geometry::RADIANS_PER_DEGREE;
    block_output::print(out, text::SVG_PATH_ARC, at.px(path * std::cos(start)),
                        at.py(-(path * std::sin(start))), rho, rho, at.px(path * std::cos(end)),
                        at.py(-(path * std::sin(end))));
    for (std::uint32_t index = 0; index < count; ++index) {
        const geometry::stop stop = geometry::stop_at(plan.stops, index);
        block_output::print(out, conio::compiled_format<text::SVG_NOSE>{}, at.px(stop.x),
                            at.py(-(top_height - stop.doc + tool)), tool * at.scale);
    }
}

void write_convex_legend(const groove_plan& plan, double top_height, double exaggeration,
                         double top, block_output::file& out) {
    const plan_options& options = plan.options;
    const int decimals = options.decimals;
    const char* unit = plan.unit;
    char line[LINE_SIZE];
    double y = top;
    const auto put = [&]() {
        block_output::print(out, text::SVG_TEXT, LEGEND_LEFT, y, line);
        y += LEGEND_LINE;
    };
    conio::format(line, sizeof line, text::SVG_LEGEND_CONVEX_SHAPE, decimals,
                  plan.shape.groove_radius, unit, decimals, options.tool_diameter, unit, decimals,
                  geometry::convex_path_radius(plan.shape), unit);
    put();
    if (options.groove_count > 1) {
        conio::format(line, sizeof line, text::SVG_LEGEND_CONVEX_FORMS, options.groove_count,
                      decimals, options.pitch, unit, decimals, groove_centre_z(options, 0),
                      decimals, groove_centre_z(options, grooves_of(plan) - 1));
        put();
    }
    describe_steps(plan, line, sizeof line);
    put();
    format_steps_legend(plan, line, sizeof line);
    put();
    conio::format(line, sizeof line, text::SVG_LEGEND_RIDGES, exaggeration);
    put();
    conio::format(line, sizeof line, text::SVG_LEGEND_CONVEX_KEY,
                  options.ball ? text::SVG_LEGEND_CONVEX_AXIS : "", decimals, top_height, unit);
    put();
    if (!options.placed) return;
    const geometry::placement& where = options.where;
    if (options.ball) {
        conio::format(line, sizeof line, text::SVG_LEGEND_BALL, decimals, where.diameter, unit,
                      decimals, where.centre_z, decimals, options.neck, unit);
    } else {
        conio::format(line, sizeof line, text::SVG_LEGEND_CONVEX_PLACEMENT,
                      where.side == geometry::groove_side::bore ? text::BORE_DIAMETER
                                                                : text::OUTSIDE_DIAMETER,
                      decimals, where.diameter, unit, decimals, where.centre_z);
    }
    put();
}

// A convex form's section: the material to cut lies above the part, up
// to the stock's surface, and the noses stand outside the arc.
void write_convex_svg(const groove_plan& plan, block_output::file& out) {
    const double radius = plan.shape.groove_radius;
    const double tool = plan.shape.tool_radius;
    const geometry::arc_span& arc = plan.stops.arc;
    const double top_height = geometry::convex_surface_height(plan.shape, arc);
    // Room either side and above for the noses outside the arc; several
    // forms share the width one has alone, their middle in the middle.
    const double reach = radius + 2 * tool;
    const double pitch = plan.options.pitch;
    const double spread = (plan.options.groove_count - 1) * std::fabs(pitch);
    const double middle = pitch > 0 ? -spread / 2 : spread / 2;
    const double scale = (WIDTH / 2 - 2 * MARGIN) / (reach + spread / 2);
    const frame at{MARGIN, scale, WIDTH / 2 - middle * scale, MARGIN + reach * scale, 0.0};
    const double lowest = std::fmin(std::sin(arc.from_deg * geometry::RADIANS_PER_DEGREE),
                                    std::sin(arc.to_deg * geometry::RADIANS_PER_DEGREE));
    const double bottom =
        plan.options.ball ? at.py(0.0) : at.py(0.25 * radius - radius * std::fmax(lowest, 0.0));
    const double scale_y = bottom + 30;
    const double legend_top = scale_y + 40;
    const double height =
        legend_top + LEGEND_LINE * ((plan.options.placed ? 6 : 5) + (grooves_of(plan) > 1 ? 1 : 0));
    const geometry::worst_ridge& worst = plan.cusps.worst();
    double exaggeration = 1.0;
    if (plan.stops.stop_count() > 1 && worst.worst.height > 0) {
        const double wanted = RIDGE_SHOWN * radius / worst.worst.height;
        exaggeration = wanted > 1 ? nice_below(wanted) : 1.0;
    }
    // The picture's own title in place of the groove's.
    block_output::print(out, text::SVG_START_HEAD, WIDTH, height, WIDTH, height);
    block_output::print(out, text::SVG_CONVEX_TITLE);
    block_output::print(out, text::SVG_START_BACKGROUND, WIDTH, height);
    write_convex_part(plan, at, top_height, bottom, out);
    for (std::uint32_t form = 0; form < grooves_of(plan); ++form) {
        write_convex_cuts(plan, groove_frame(plan, at, form), top_height, exaggeration, out);
    }
    const double bar = nice_below(radius / 2);
    block_output::print(out, text::SVG_SCALE, LEGEND_LEFT, scale_y, LEGEND_LEFT + bar * at.scale,
                        scale_y, LEGEND_LEFT + 10 + bar * at.scale, scale_y + 5,
                        plan.options.decimals, bar, plan.unit);
    write_convex_legend(plan, top_height, exaggeration, legend_top, out);
    block_output::print(out, text::SVG_END);
}

}  // namespace

void write_svg(const groove_plan& plan, block_output::file& out) {
    if (plan.options.convex) {
        write_convex_svg(plan, out);
        return;
    }
    const double radius = plan.shape.groove_radius;
    // A part arc's surface lies below its centre, placed or not.
    const double depth =
        plan.options.placed || plan.stops.span.part ? plan.options.where.centre_depth : 0.0;
    // Several grooves share the width one groove has alone.
    const double pitch = plan.options.pitch;
    const double spread = (plan.options.groove_count - 1) * std::fabs(pitch);
    const double scale = 2 * GROOVE_HALF_WIDTH / (2 * radius + spread);
    // The middle of the grooves' centre lines, from the first's.
    const double middle = pitch > 0 ? -spread / 2 : spread / 2;
    // Room above the surface for the nose coming down at the edge (a part
    // arc's nose at its end stands up to its radius higher).
    // An insert is drawn a width up from its corners' centres.
    const double top =
        MARGIN + (plan.shape.is_insert() ? 2 * plan.shape.half_width() : plan.shape.tool_radius) *
                     scale * (plan.stops.span.part ? 2.0 : 1.0);
    const frame at{top, scale, WIDTH / 2 - middle * scale, top + depth * scale, 0.0};
    const double bottom = at.py(radius * 1.25);
    const double scale_y = bottom + 30;
    const double legend_top = scale_y + 40;
    // A placed groove adds its placement and cycle time to the legend.
    const int legend_lines = (plan.options.strategy_given ? 2 + CUTTING_LEGEND_LINES
                              : plan.options.placed       ? LEGEND_LINES + 1
                                                          : LEGEND_LINES) +
                             (grooves_of(plan) > 1 ? 1 : 0);
    const double height = legend_top + LEGEND_LINE * legend_lines;

    const geometry::worst_ridge& worst = plan.cusps.worst();
    double exaggeration = 1.0;
    if (worst.worst.height > 0) {
        const double wanted = RIDGE_SHOWN * radius / worst.worst.height;
        exaggeration = wanted > 1 ? nice_below(wanted) : 1.0;
    }

    block_output::print(out, text::SVG_START, WIDTH, height, WIDTH, height, WIDTH, height);
    const bool first_flank_only = plan.options.strategy_given && !plan.options.both_flanks;
    if (grooves_of(plan) > 1 || (first_flank_only && !plan.stops.span.part)) {
        write_part_grooves(plan, at, bottom, out);
    } else {
        write_part(plan, at, bottom, out);
    }
    if (plan.options.strategy_given) {
        // The program's cutting in place of the stops.
        write_cutting_picture(plan, {at.scale, at.centre_x, at.centre_y}, out);
    } else {
        for (std::uint32_t groove = 0; plan.stops.stop_count() > 1 && groove < grooves_of(plan);
             ++groove) {
            write_ridges(plan, groove_frame(plan, at, groove), exaggeration, out);
        }
        write_noses(plan, at, out);
    }

    const double bar = nice_below(radius / 2);
    block_output::print(out, text::SVG_SCALE, LEGEND_LEFT, scale_y, LEGEND_LEFT + bar * at.scale,
                        scale_y, LEGEND_LEFT + 10 + bar * at.scale, scale_y + 5,
                        plan.options.decimals, bar, plan.unit);
    write_legend(plan, exaggeration, legend_top, out);
    block_output::print(out, text::SVG_END);
}

}  // namespace plan
