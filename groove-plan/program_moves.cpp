#include "groove-plan/program_moves.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/insert_tool.hpp"
#include "geometry/placement.hpp"
#include "geometry/roughing.hpp"
#include "groove-plan/convex_moves.hpp"
#include "groove-plan/finish_grid.hpp"
#include "groove-plan/lathe_program.hpp"
#include "groove-plan/messages.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

// The most roughing plunges a plan may hold.
constexpr std::uint32_t MOST_ROUGHING_PLUNGES = 20000;
// A contact this close to a plunge's bottom leaves nothing to cut.
constexpr double NOTHING_LEFT = 1e-12;
// The earlier plunges a first contact is worked out from: each plunge
// stands beside the cut so far, and its nearest neighbours on either flank
// lie among the last few.
constexpr std::uint32_t CONTACT_NEIGHBOURS = 4;
// With the last two on each flank.
constexpr std::uint32_t NEIGHBOURS_KEPT = CONTACT_NEIGHBOURS + 4;
constexpr double QUARTER_TURN_DEG = 90.0;
constexpr double HALF_TURN_DEG = 180.0;

refusal plan_roughing(groove_plan& plan) {
    const plan_options& options = plan.options;
    cutting_plan& cutting = plan.cutting;
    const geometry::groove_shape& shape = plan.shape;
    const double allowance = options.allowance;
    if (shape.is_insert()) {
        const double flat = 2 * shape.flat_half;
        if (options.stepover_given && options.stepover > flat) {
            return refused(EXIT_GEOMETRY, text::STEPOVER_ABOVE_FLAT, options.stepover, flat, flat);
        }
    } else if (options.stepover_given && options.stepover > options.tool_diameter) {
        return refused(EXIT_GEOMETRY, text::STEPOVER_TOO_WIDE, options.stepover,
                       options.tool_diameter, options.tool_diameter);
    }
    const double room = options.max_finish - allowance;
    if (!(room > 0)) {
        return refused(EXIT_GEOMETRY, text::ALLOWANCE_FILLS_FINISH, allowance, options.max_finish,
                       options.max_finish);
    }
    const geometry::groove_shape rough = geometry::rough_shape(shape, allowance);
    if (rough.groove_radius <= 0) {
        return refused(EXIT_GEOMETRY, text::ALLOWANCE_TOO_LARGE, allowance, shape.groove_radius,
                       shape.groove_radius);
    }
    if (shape.is_insert() && rough.groove_radius < shape.half_width()) {
        return refused(EXIT_GEOMETRY, text::ALLOWANCE_TOO_LARGE_FOR_INSERT, allowance,
                       rough.groove_radius, 2 * shape.half_width(),
                       shape.groove_radius - shape.half_width());
    }
    cutting.plunges.clear();
    if (rough.path_radius() < 0) {
        // A nose wider than the roughing arc: one plunge at the centre line
        // down to that arc, its sides within the groove's walls.
        cutting.plunges.push_back({0.0, rough.path_radius()});
        cutting.stepover = 0;
        cutting.worst_ridge =
            geometry::highest_ridge(rough, cutting.plunges.data(), 1, 0.0,
                                    options.both_flanks ? HALF_TURN_DEG : QUARTER_TURN_DEG);
    } else {
        const double stepover = options.stepover_given
                                    ? options.stepover
                                    : geometry::default_stepover(shape, allowance, room);
        cutting.plunges.resize(MOST_ROUGHING_PLUNGES);
        const geometry::roughing_layout layout =
            geometry::lay_out_roughing({shape, allowance, room, stepover, options.both_flanks},
                                       cutting.plunges.data(), MOST_ROUGHING_PLUNGES);
        if (layout.count > MOST_ROUGHING_PLUNGES) {
            cutting.plunges.clear();
            return refused(EXIT_GEOMETRY, text::TOO_MANY_ROUGHING_PLUNGES, options.max_finish,
                           MOST_ROUGHING_PLUNGES);
        }
        cutting.plunges.resize(layout.count);
        cutting.worst_ridge = layout.worst_ridge;
        cutting.stepover = 0;
        const std::uint32_t per_step = options.both_flanks ? 2 : 1;
        double before = 0;
        for (std::uint32_t index = 1; index < layout.count; index += per_step) {
            cutting.stepover = std::max(cutting.stepover, cutting.plunges[index].x - before);
            before = cutting.plunges[index].x;
        }
    }
    cutting.finish_depth = allowance + cutting.worst_ridge;
    // A plunge wholly in front of the part's face would cut only air.
    const double face_x = face_lateral(options);
    const double half = shape.half_width();
    std::erase_if(cutting.plunges,
                  [&](const geometry::plunge_cut& cut) { return cut.x - half >= face_x; });
    return {};
}

}  // namespace

refusal plan_cutting(groove_plan& plan) {
    const plan_options& options = plan.options;
    plan.cutting = {};
    if (options.span.part && options.strategy == cut_strategy::rough_finish) {
        // A part arc is cut a plunge per stop; its roughing is not laid out.
        if (options.strategy_given) {
            return refused(EXIT_USAGE, text::STRATEGY_FOR_PART_ARC, "rough-finish");
        }
        return {};
    }
    if (options.strategy == cut_strategy::rough_finish) return plan_roughing(plan);
    // A plunge per stop: the finish takes the ridges between the stops.
    plan.cutting.finish_depth = finish_load_of(plan).depth;
    if (options.format == output_format::gcode && options.finish_arc &&
        plan.cutting.finish_depth > options.max_finish) {
        // Convex forms are cut by plunges only: no roughing to offer.
        return refused(
            EXIT_GEOMETRY,
            conio::either<text::PLUNGES_ONLY_FINISH_TOO_DEEP, text::PLUNGE_FINISH_TOO_DEEP>(
                options.convex),
            options.max_finish, plan.cutting.finish_depth);
    }
    return {};
}

namespace {

// The part's stock as the cuts meet it, in the groove's frame: the raw
// surface above O, the face, if the part has one, and beyond a part arc's
// deeper end the level the part goes on at, that end's depth (turned
// already: no raw stock above it).
geometry::stock_bounds stock_of(const groove_plan& plan) {
    geometry::stock_bounds stock{raw_surface_depth(plan), face_lateral(plan.options)};
    const geometry::arc_span& span = plan.options.span;
    if (span.part && !plan.options.convex) {
        const double radius = plan.shape.groove_radius;
        const double first = span.from_deg * geometry::RADIANS_PER_DEGREE;
        const double far = span.to_deg * geometry::RADIANS_PER_DEGREE;
        if (std::sin(first) > std::sin(far)) {
            stock.first_end_x = radius * std::cos(first);
            stock.first_level = radius * std::sin(first);
        } else if (std::sin(far) > std::sin(first)) {
            stock.far_end_x = radius * std::cos(far);
            stock.far_level = radius * std::sin(far);
        }
    }
    return stock;
}

// Writes the moves, keeping where the tool stands.
class mover {
public:
    mover(const groove_plan& plan, double start_z, move_sink& sink)
        : plan_(plan),
          options_(plan.options),
          where_(plan.options.where),
          sink_(sink),
          decimals_(plan.options.decimals),
          scale_(GRID_SCALES[plan.options.decimals]),
          outside_(plan.options.where.side == geometry::groove_side::outside),
          tool_(plan.shape.tool_radius),
          half_width_(plan.shape.half_width()),
          clearance_x_(frame_of(plan).clearance_x),
          stock_(stock_of(plan)),
          z_(start_z),
          x_(clearance_x_) {}

    const groove_plan& plan() const { return plan_; }
    double z() const { return z_; }
    double clearance_x() const { return clearance_x_; }
    double tool() const { return tool_; }
    const geometry::stock_bounds& stock() const { return stock_; }

    double z_of(double lateral) const {
        return on_grid(geometry::stop_z(where_, half_width_, lateral), decimals_);
    }
    // A plunge's Z rounded toward the centre line: the tool moves away from
    // the wall it stops at, where the form falls away deeper.
    double plunge_z(double lateral) const {
        const double exact = geometry::stop_z(where_, half_width_, lateral) * scale_;
        // One flank's plunges keep to its side of the centre line: past it
        // they would cut into what the centre stop leaves.
        const bool one_flank = !options_.both_flanks && !plan_.stops.span.part;
        const double centre = geometry::stop_z(where_, half_width_, 0.0) * scale_;
        double rounded = lateral > 0   ? std::floor(exact + 1e-6)
                         : lateral < 0 ? std::ceil(exact - 1e-6)
                                       : round_half_away(exact);
        if (one_flank && rounded < centre - 1e-6) rounded = std::ceil(exact - 1e-6);
        return on_grid_again(rounded / scale_, decimals_);
    }
    // The deepest the tip may stand at a printed Z without the tool
    // reaching past the circle its corners' (or nose's) centres may run on,
    // of radius path about O: the outer corner decides. No limit where the
    // nose is wider than that circle (a roughing arc narrower than the
    // nose, cut by one plunge at the centre line).
    double deepest_doc(double z, double path) const {
        if (path < 0) return HUGE_VAL;
        // A plunge at the wall's own column comes out a rounding error
        // beyond it.
        const double hair = 1e-9 * std::max(path, 1.0);
        const double outer = std::fabs(lateral_of(z)) + plan_.shape.flat_half;
        if (outer > path + hair) return -HUGE_VAL;
        if (outer >= path) return tool_;
        return std::sqrt((path - outer) * (path + outer)) + tool_;
    }
    double tip_x(double doc) const {
        return on_grid(geometry::tip_diameter(where_, doc), decimals_);
    }
    // A tip diameter rounded away from the part, so that rounding never
    // takes from the room left above the material.
    double tip_x_away(double doc) const {
        const double exact = geometry::tip_diameter(where_, doc) * scale_;
        const double rounded = (outside_ ? std::ceil(exact - 1e-6) : std::floor(exact + 1e-6));
        return on_grid_again(rounded / scale_, decimals_);
    }
    // The tip's depth below O at a diameter.
    double doc_of(double x) const {
        const double radial = outside_ ? where_.diameter - x : x - where_.diameter;
        return radial / 2 - where_.centre_depth;
    }
    bool deeper(double x, double than) const { return outside_ ? x < than : x > than; }

    void rapid_z(double z) { straight(move_kind::rapid, z, x_, 0.0); }
    void rapid_x(double x, move_kind kind = move_kind::rapid) { straight(kind, z_, x, 0.0); }
    void feed_x(double x, double air, move_kind kind) { straight(kind, z_, x, air); }
    void feed_zx(double z, double x) { straight(move_kind::finish, z, x, 0.0, true); }
    void dwell(double seconds) { sink_.take(dwell_move(z_, x_, seconds)); }
    void arc(double z, double x, double centre_z, double centre_x, bool clockwise, double length) {
        program_move move{};
        move.kind = move_kind::finish;
        move.z = z;
        move.x = x;
        move.length = length;
        move.arc = true;
        move.clockwise = clockwise;
        move.centre_z = centre_z;
        move.centre_x = centre_x;
        take(move);
    }
    void set_chords(std::uint32_t chords) { chords_ = chords; }
    void mark_finish(bool second_flank) {
        finish_start_ = true;
        second_flank_ = second_flank;
    }

    // The nose centre's lateral place at a printed Z.
    double lateral_of(double z) const { return z - geometry::stop_z(where_, half_width_, 0.0); }

    // The tip's depth where a nose coming down at a printed Z first meets
    // what the cuts left of the part behind its face, worked out from the
    // cuts as they were printed: the last few, or with first_cuts the
    // first two. Infinity where it meets nothing.
    geometry::first_meeting contact_doc_at(double z, bool first_cuts) {
        // A plunge that found nothing left to cut made no cut: the next one
        // at the same Z meets the same material (a fine step stops many
        // times at one printed Z).
        if (known_contact_.valid && known_contact_.z == z &&
            known_contact_.first_cuts == first_cuts) {
            return known_contact_.met;
        }
        geometry::plunge_cut recent[NEIGHBOURS_KEPT] = {};
        const geometry::plunge_cut* cuts = first_cuts ? first_ : recent;
        const std::uint32_t count = first_cuts ? std::min(cuts_made_, 2U) : neighbours(recent);
        // An insert's roughing plunges stand beside the cut so far, its
        // finish passes begin beside the roughing, and its stops move toward
        // material no cut has reached beside the last cut: a step shorter
        // than its corner leaves a rim of the stock there that the corner
        // meets below the insert's bottom.
        geometry::first_meeting met =
            plan_.shape.is_insert()
                ? geometry::insert_contact_within(plan_.shape, stock_, cuts, count, lateral_of(z))
                : geometry::first_contact_within(tool_, stock_, cuts, count, lateral_of(z));
        met.depth += tool_;
        known_contact_ = {true, first_cuts, z, met};
        return met;
    }

    // The cut a plunge at a lateral place down to wanted_doc leaves, as
    // plunge prints it.
    geometry::plunge_cut printed_cut(double lateral, double wanted_doc, double path) const {
        const double z = plunge_z(lateral);
        const double bottom_doc = std::min(wanted_doc, deepest_doc(z, path));
        return {lateral_of(z), doc_of(tip_x_away(bottom_doc)) - tool_};
    }

    // The contact at a printed Z against the cuts the plan made before its
    // finish (the roughing plunges, or the stops), as planned: for a
    // finish pass that starts beside cuts made long before, where the face
    // cuts it off. The nearest few on each side take part.
    geometry::first_meeting planned_contact_at(double z) const {
        const double x = lateral_of(z);
        geometry::plunge_cut near[2][CONTACT_NEIGHBOURS] = {};
        std::uint32_t found[2] = {0, 0};
        const auto offer = [&](const geometry::plunge_cut& cut) {
            // (A plunge with no room below the path made no cut.)
            if (!std::isfinite(cut.depth)) return;
            const int side = cut.x >= x ? 0 : 1;
            geometry::plunge_cut* kept = near[side];
            std::uint32_t& count = found[side];
            if (count < CONTACT_NEIGHBOURS) {
                kept[count++] = cut;
                return;
            }
            std::uint32_t farthest = 0;
            for (std::uint32_t index = 1; index < count; ++index) {
                if (std::fabs(kept[index].x - x) > std::fabs(kept[farthest].x - x))
                    farthest = index;
            }
            if (std::fabs(cut.x - x) < std::fabs(kept[farthest].x - x)) kept[farthest] = cut;
        };
        // Each cut where its plunge printed it.
        if (options_.strategy == cut_strategy::rough_finish) {
            const double path =
                geometry::rough_shape(plan_.shape, options_.allowance).path_radius();
            for (const geometry::plunge_cut& cut : plan_.cutting.plunges) {
                offer(printed_cut(cut.x, cut.depth + tool_, path));
            }
        } else {
            const std::uint32_t count = plan_.stops.stop_count();
            for (std::uint32_t index = 0; index < count; ++index) {
                const geometry::stop at = geometry::stop_at(plan_.stops, index);
                offer(printed_cut(at.x, at.doc, plan_.shape.path_radius()));
            }
        }
        geometry::plunge_cut cuts[2 * CONTACT_NEIGHBOURS] = {};
        std::uint32_t used = 0;
        for (std::uint32_t side = 0; side < 2; ++side) {
            for (std::uint32_t index = 0; index < found[side]; ++index) {
                cuts[used++] = near[side][index];
            }
        }
        geometry::first_meeting met =
            plan_.shape.is_insert()
                ? geometry::insert_contact_within(plan_.shape, stock_, cuts, used, x)
                : geometry::first_contact_within(tool_, stock_, cuts, used, x);
        met.depth += tool_;
        return met;
    }

    // Where feeding starts for a contact: the uncut stock is met from the
    // clearance above it (a bar may be oversize), what a cut left from the
    // approach above it; never from above the clearance diameter.
    double entry_x(double contact_doc, bool on_stock) const {
        const double above =
            on_stock ? std::max(options_.clearance, options_.approach) : options_.approach;
        const double entry = tip_x_away(contact_doc - above);
        return deeper(entry, clearance_x_) ? entry : clearance_x_;
    }

    // A straight plunge at a lateral place down to wanted_doc (the tip's
    // depth below O), fed from the approach above where it first meets
    // material, with pecks and a dwell; then straight back out to the
    // clearance diameter. Its Z is rounded toward the centre line, its
    // bottom kept where the tool stays inside the circle of radius path
    // its centres may run on there, and rounded away from the part: the
    // grid never takes the cut past the form, nor into what the finish is
    // to take. planned: the contact is worked out from the plan's cuts
    // nearest the plunge, made at any time before.
    void plunge(double lateral, double wanted_doc, double path, move_kind kind,
                bool planned = false) {
        const double z = plunge_z(lateral);
        plunge_at(z, std::min(wanted_doc, deepest_doc(z, path)), kind, planned);
    }

    // The same plunge at a printed Z, down to bottom_doc.
    void plunge_at(double z, double bottom_doc, move_kind kind, bool planned) {
        const geometry::first_meeting met =
            planned ? planned_contact_at(z) : contact_doc_at(z, false);
        // Wholly in front of the face: only air to cut, no plunge.
        if (std::isinf(met.depth)) return;
        const double contact_doc = met.depth;
        rapid_z(z);
        if (contact_doc >= bottom_doc - NOTHING_LEFT) return;
        const double entry = entry_x(contact_doc, met.on_stock);
        if (deeper(entry, x_)) rapid_x(entry);
        const double bottom_x = tip_x_away(bottom_doc);
        const double air = std::max(contact_doc - doc_of(x_), 0.0);
        peck_run run{};
        if (options_.peck > 0 && lay_out_pecks(contact_doc, bottom_x, air, kind, run)) {
            feed_pecks(run);
        } else {
            feed_x(bottom_x, air, kind);
        }
        record_cut();
        if (options_.dwell > 0) dwell(options_.dwell);
        rapid_x(clearance_x_);
    }

    // The pecks of a plunge from where the tool stands down to bottom_x:
    // the first stop a peck below where the nose meets material (rounded
    // away from the part), each after it a peck deeper in whole units of
    // the last decimal (the peck rounded down, at least one unit), the
    // retract and the approach rounded up to whole units. False when the
    // first stop reaches the bottom: one feed cuts it.
    bool lay_out_pecks(double contact_doc, double bottom_x, double first_air, move_kind kind,
                       peck_run& run) const {
        constexpr double HAIR = 1e-6;  // units of the last decimal
        // Units counted deeper, and a diameter from them.
        const double deeper_sign = outside_ ? -1.0 : 1.0;
        const auto units = [&](double x) { return deeper_sign * round_half_away(x * scale_); };
        const auto diameter = [&](double deeper_units) {
            return on_grid_again(deeper_sign * deeper_units / scale_, decimals_);
        };
        const double from = units(x_);
        const double first = std::max(units(tip_x_away(contact_doc + options_.peck)), from + 1);
        const double bottom = units(bottom_x);
        if (!(first < bottom)) return false;
        const double step = std::max(1.0, std::floor(2 * options_.peck * scale_ + HAIR));
        const double retract = std::max(1.0, std::ceil(2 * options_.peck_retract * scale_ - HAIR));
        const double approach = std::max(0.0, std::ceil(2 * options_.approach * scale_ - HAIR));
        run.kind = kind;
        run.z = z_;
        run.from_x = x_;
        run.first_air = first_air;
        run.first_x = diameter(first);
        run.step_x = deeper_sign * step / scale_;
        run.stops = static_cast<std::uint64_t>(std::ceil((bottom - first) / step));
        run.bottom_x = bottom_x;
        run.retract_x = -deeper_sign * retract / scale_;
        run.comes_back = options_.peck_retract > options_.approach && approach < retract;
        run.back_x = run.comes_back ? -deeper_sign * approach / scale_ : run.retract_x;
        return true;
    }

    // A peck run: told whole to the sink, then move by move where the sink
    // wants each move.
    void feed_pecks(const peck_run& run) {
        sink_.take_pecks(run);
        if (!sink_.each_peck()) {
            x_ = run.bottom_x;
            return;
        }
        in_peck_run_ = true;
        double air = run.first_air;
        for (std::uint64_t index = 0; index < run.stops; ++index) {
            const double stop = on_grid(run.stop_x(index), decimals_);
            feed_x(stop, air, run.kind);
            rapid_x(on_grid(stop + run.retract_x, decimals_), move_kind::peck_retract);
            if (run.comes_back) rapid_x(on_grid(stop + run.back_x, decimals_));
            air = std::max(doc_of(stop) - doc_of(x_), 0.0);
        }
        feed_x(run.bottom_x, air, run.kind);
        in_peck_run_ = false;
    }

    // The cut where the tool stands, as printed.
    void record_cut() {
        known_contact_.valid = false;
        const geometry::plunge_cut cut{lateral_of(z_), doc_of(x_) - tool_};
        if (cuts_made_ < 2) first_[cuts_made_] = cut;
        ++cuts_made_;
        if (recent_count_ == CONTACT_NEIGHBOURS) {
            for (std::uint32_t index = 1; index < CONTACT_NEIGHBOURS; ++index) {
                recent_[index - 1] = recent_[index];
            }
            --recent_count_;
        }
        recent_[recent_count_++] = cut;
        // And the last two on each flank, however many the other flank made
        // since (a flank's plunges left out break the alternation).
        geometry::plunge_cut* flank = flank_last_[cut.x >= 0 ? 0 : 1];
        flank[0] = flank[1];
        flank[1] = cut;
        flank_known_[cut.x >= 0 ? 0 : 1] = std::min(flank_known_[cut.x >= 0 ? 0 : 1] + 1, 2U);
    }

    // The cuts a contact is worked out from: the last few, and the last
    // two on each flank among them.
    std::uint32_t neighbours(geometry::plunge_cut (&out)[NEIGHBOURS_KEPT]) const {
        std::uint32_t count = 0;
        for (std::uint32_t index = 0; index < recent_count_; ++index) out[count++] = recent_[index];
        for (std::uint32_t side = 0; side < 2; ++side) {
            for (std::uint32_t index = 2 - flank_known_[side]; index < 2; ++index) {
                const geometry::plunge_cut& cut = flank_last_[side][index];
                const bool known =
                    std::any_of(out, out + count, [&cut](const geometry::plunge_cut& kept) {
                        return kept.x == cut.x && kept.depth == cut.depth;
                    });
                if (!known) out[count++] = cut;
            }
        }
        return count;
    }

private:
    void straight(move_kind kind, double z, double x, double air, bool chord = false) {
        if (z == z_ && x == x_) return;
        program_move move = straight_move(kind, z_, x_, z, x, air, chord);
        take(move);
    }
    void take(program_move& move) {
        move.finish_start = finish_start_;
        move.second_flank = second_flank_;
        move.chords = chords_;
        move.in_peck_run = in_peck_run_;
        chords_ = 0;
        finish_start_ = false;
        sink_.take(move);
        z_ = move.z;
        x_ = move.x;
    }

    const groove_plan& plan_;
    const plan_options& options_;
    const geometry::placement& where_;
    move_sink& sink_;
    int decimals_;
    double scale_;  // units of the last decimal in one of length
    bool outside_;
    double tool_;
    double half_width_;
    double clearance_x_;
    geometry::stock_bounds stock_;
    double z_;
    double x_;
    bool finish_start_ = false;
    bool second_flank_ = false;
    bool in_peck_run_ = false;
    std::uint32_t chords_ = 0;
    geometry::plunge_cut first_[2] = {};
    geometry::plunge_cut recent_[CONTACT_NEIGHBOURS] = {};
    std::uint32_t recent_count_ = 0;
    geometry::plunge_cut flank_last_[2][2] = {};
    std::uint32_t flank_known_[2] = {0, 0};
    // The last contact worked out, until a cut is made.
    struct {
        bool valid;
        bool first_cuts;
        double z;
        geometry::first_meeting met;
    } known_contact_ = {};
    std::uint32_t cuts_made_ = 0;
};

void write_roughing(mover& tool) {
    const groove_plan& plan = tool.plan();
    const double path = geometry::rough_shape(plan.shape, plan.options.allowance).path_radius();
    for (const geometry::plunge_cut& cut : plan.cutting.plunges) {
        tool.plunge(cut.x, cut.depth + tool.tool(), path, move_kind::feed);
    }
}

void write_stop_plunges(mover& tool) {
    const groove_plan& plan = tool.plan();
    const std::uint32_t count = plan.stops.stop_count();
    // The stops run along the groove, so every cut before lies on one side
    // and the last one alone decides where the nose meets material.
    for (std::uint32_t index = 0; index < count; ++index) {
        const geometry::stop at = geometry::stop_at(plan.stops, index);
        tool.plunge(at.x, at.doc, plan.shape.path_radius(), move_kind::feed);
    }
}

// How far the form stands, at most, from the cut of a plunge at the centre
// line whose tool's middle stands at `lateral` with its corners' (its
// nose's) centres `centre_depth` below O: the form's points over the
// groove's span, behind the face, each from the slot the plunge sweeps
// down to there.
double centre_plunge_gap(const groove_plan& plan, double lateral, double centre_depth) {
    constexpr int POINTS = 720;
    const geometry::groove_shape& shape = plan.shape;
    const geometry::arc_span& span = plan.stops.span;
    const double from_deg = span.part ? span.from_deg : 0.0;
    const double to_deg =
        span.part ? span.to_deg : (plan.options.both_flanks ? HALF_TURN_DEG : QUARTER_TURN_DEG);
    const double face_x = face_lateral(plan.options);
    double gap = 0;
    for (int point = 0; point <= POINTS; ++point) {
        const double angle =
            (from_deg + (to_deg - from_deg) * point / POINTS) * geometry::RADIANS_PER_DEGREE;
        const double form_lateral = shape.groove_radius * std::cos(angle);
        if (form_lateral >= face_x) continue;
        const double across = std::max(std::fabs(form_lateral - lateral) - shape.flat_half, 0.0);
        const double below = std::max(shape.groove_radius * std::sin(angle) - centre_depth, 0.0);
        gap = std::max(gap, std::hypot(across, below) - shape.tool_radius);
    }
    return gap;
}

// The same for the plunge as printed, its Z and bottom on the grid.
double printed_centre_plunge_gap(const groove_plan& plan) {
    struct discard final : move_sink {
        void take(const program_move&) override {}
    } none;
    const mover tool(plan, std::numeric_limits<double>::quiet_NaN(), none);
    const double z = tool.plunge_z(0.0);
    const double deepest = tool.deepest_doc(z, plan.shape.path_radius());
    if (!(deepest > -HUGE_VAL)) return HUGE_VAL;
    const double bottom_doc = std::min(plan.shape.groove_radius, deepest);
    return centre_plunge_gap(plan, tool.lateral_of(z),
                             tool.doc_of(tool.tip_x_away(bottom_doc)) - tool.tool());
}

// A finish pass on the printed grid (finish_grid.hpp): its ends, and for
// arcs its centre; found false when the grid holds none (the program is
// refused then: its moves stand in for the time alone, rounded to the
// nearest).
struct finish_pass {
    bool found;
    path_circle circle;
    double from_deg, to_deg;
    grid_point start, end;
    double centre_z, centre_x;
};

finish_pass finish_pass_of(const groove_plan& plan, bool far_flank, double from_deg,
                           double to_deg) {
    finish_pass pass{};
    pass.circle = path_circle_of(plan, far_flank);
    pass.from_deg = from_deg;
    pass.to_deg = to_deg;
    if (plan.options.dialect == gcode_dialect::g1) {
        pass.found = end_on_grid(pass.circle, from_deg, pass.start) &&
                     end_on_grid(pass.circle, to_deg, pass.end, from_deg);
    } else {
        const grid_arc arc = arc_on_grid(pass.circle, from_deg, to_deg);
        pass.found = arc.found;
        pass.start = arc.start;
        pass.end = arc.end;
        pass.centre_z = arc.centre_z;
        pass.centre_x = arc.centre_x;
    }
    if (!pass.found) {
        const path_circle& circle = pass.circle;
        const auto nearest = [&](double angle_deg) {
            const double angle = angle_deg * geometry::RADIANS_PER_DEGREE;
            return grid_point{
                on_grid(circle.centre_z + circle.radius * std::cos(angle), circle.decimals),
                on_grid(2 * (circle.centre_r + circle.depth_sign * circle.radius * std::sin(angle)),
                        circle.decimals)};
        };
        pass.start = nearest(from_deg);
        pass.end = nearest(to_deg);
        pass.centre_z = on_grid(circle.centre_z, circle.decimals);
        pass.centre_x =
            pass.start.x + 2 * on_grid(circle.centre_r - pass.start.x / 2, circle.decimals);
    }
    return pass;
}

// The chords of a pass, each corner given to take; their count, or 0 when
// the grid holds no such polygon (or it would hold more than a table's
// rows).
template <typename Take>
std::uint32_t walk_chords(const finish_pass& pass, Take&& take) {
    grid_point from = pass.start;
    std::uint32_t chords = 0;
    while (!(from.z == pass.end.z && from.x == pass.end.x)) {
        grid_point to{};
        if (++chords > geometry::MAX_STOPS ||
            !next_chord_corner(pass.circle, pass.from_deg, pass.to_deg, from, pass.end, to)) {
            return 0;
        }
        take(to);
        from = to;
    }
    return chords;
}

// A finish pass's sweep from from_deg to to_deg cut off at the part's
// face: the tool finishes the groove's arc at the point of it in its
// direction, so the part of a pass whose point lies at or in front of the
// face (angles up to the face's, toward the first edge) finishes nothing.
// The pass starts, or ends, where its point reaches the face. False when
// the whole pass lies in front of it.
//
// An insert's pass on the first flank ends with both corners on the arc,
// its flat over the centre line: there it finishes the arc between its
// corners' points too. Where the face stands short of the riding corner's
// reach but the far flank has no pass to end there, the pass is that end
// alone.
bool clip_at_face(const groove_plan& plan, double face_x, double& from_deg, double& to_deg) {
    const double radius = plan.shape.groove_radius;
    if (!(face_x < radius)) return true;
    if (!(face_x > -radius)) return false;
    const double face_deg = std::acos(face_x / radius) / geometry::RADIANS_PER_DEGREE;
    if (from_deg <= face_deg && to_deg <= face_deg) {
        const bool ends_between_corners = plan.shape.is_insert() && !plan.options.span.part &&
                                          !plan.options.both_flanks && from_deg < to_deg;
        if (!ends_between_corners ||
            !(face_x > -radius * std::cos(to_deg * geometry::RADIANS_PER_DEGREE))) {
            return false;
        }
        from_deg = to_deg;
        return true;
    }
    from_deg = std::max(from_deg, face_deg);
    to_deg = std::max(to_deg, face_deg);
    return true;
}

// One finish pass down the arc from from_deg to to_deg: from a wall at the
// surface to the centre line (0 to 90, or 180 to 90 for the far flank), or
// downhill over a part arc's span. far_flank: the pass runs toward 0.
void write_finish_pass(mover& tool, bool far_flank, double from_deg, double to_deg) {
    const groove_plan& plan = tool.plan();
    const plan_options& options = plan.options;
    const double asked_from_deg = from_deg;
    if (finish_arc_drawn(plan) && !clip_at_face(plan, tool.stock().face_x, from_deg, to_deg)) {
        return;
    }
    const geometry::placement& where = options.where;
    const bool outside = where.side == geometry::groove_side::outside;
    // The cuts that meet the pass at its wall: a plan of stops cut the
    // first wall first; roughing ends at both walls.
    const bool first_cuts = options.strategy == cut_strategy::plunge && !far_flank;
    tool.mark_finish(far_flank);
    if (!finish_arc_drawn(plan)) {
        // No arc to run: the finish is one plunge at the centre line to the
        // groove's depth.
        tool.plunge(0.0, plan.shape.groove_radius, plan.shape.path_radius(), move_kind::finish);
        return;
    }
    if (plan.shape.is_insert() && from_deg == to_deg && from_deg != asked_from_deg) {
        // The face cut the pass down to its end: a plunge to it, the
        // insert at the centre line with both corners on the arc (on the
        // grid within the form's tolerance, or finish_on_grid refused the
        // plan).
        grid_point end{};
        end_on_grid(path_circle_of(plan, far_flank), to_deg, end);
        tool.plunge_at(end.z, tool.doc_of(end.x), move_kind::finish, true);
        return;
    }
    const finish_pass pass = finish_pass_of(plan, far_flank, from_deg, to_deg);
    const double start_z = pass.start.z;
    tool.rapid_z(start_z);
    // Down the wall to where the arc begins, then round the arc. A pass
    // the face cuts off starts beside cuts of any age.
    const bool cut_off = from_deg != asked_from_deg;
    geometry::first_meeting met =
        cut_off ? tool.planned_contact_at(start_z) : tool.contact_doc_at(start_z, first_cuts);
    const double begin_doc = tool.doc_of(pass.start.x);
    const double contact = std::min(met.depth, begin_doc);
    // Stock met no higher than the start (the nose where a stop cut, on
    // the edges of that cut) stands above nothing the pass takes.
    const double entry =
        tool.entry_x(contact, met.on_stock && met.depth < begin_doc - NOTHING_LEFT);
    if (tool.deeper(entry, tool.clearance_x())) tool.rapid_x(entry);
    const double air = std::max(contact - tool.doc_of(entry), 0.0);
    tool.feed_x(pass.start.x, air, move_kind::finish);
    const double turn_deg = std::fabs(to_deg - from_deg);
    if (options.dialect == gcode_dialect::g1) {
        // Chords through the band inside the path, walked twice: the count
        // goes on the first.
        tool.set_chords(walk_chords(pass, [](const grid_point&) {}));
        walk_chords(pass, [&tool](const grid_point& to) { tool.feed_zx(to.z, to.x); });
    } else {
        // The tip runs round a circle of the path radius: outside, the first
        // flank's pass turns clockwise (G2), the far flank's the other way;
        // a bore mirrors both.
        // An arc whose ends meet on the grid would be read as a whole
        // circle: such a pass has nothing to run.
        if (pass.end.z != start_z || pass.end.x != pass.start.x) {
            tool.arc(pass.end.z, pass.end.x, pass.centre_z, pass.centre_x, far_flank != outside,
                     plan.shape.path_radius() * turn_deg * geometry::RADIANS_PER_DEGREE);
        }
    }
    if (options.span.part || plan.shape.is_insert() || !far_flank) {
        // A part arc's pass (and an insert's, which ends at the centre
        // stop, a general point) leaves at the feed: past the ridges the other
        // pass is still to take beside the centre line (no higher than the
        // finish takes) and the approach, and past the arc's end point, off
        // the start's circle by the rounding of the start; then clear. So
        // does a round nose's first pass: beside its end the other flank
        // still stands at the finish's depth above it, and straight out the
        // nose's far side would shave it at the rapid.
        const double end_doc = tool.doc_of(pass.end.x);
        const double out = tool.tip_x_away(end_doc - plan.cutting.finish_depth - options.approach);
        tool.feed_x(out, 0.0, move_kind::finish);
    }
    tool.rapid_x(tool.clearance_x());
}

// One groove's moves; gives the Z where they leave the tool.
double generate_groove_moves(const groove_plan& plan, double start_z, move_sink& sink);

}  // namespace

bool finish_arc_drawn(const groove_plan& plan) {
    const geometry::groove_shape& shape = plan.shape;
    const double path = shape.path_radius();
    if (!(path > 0)) return false;
    // The plunge standing where it should: its corners' centres on the
    // path, or the nose as deep as the groove.
    const double depth =
        std::min(std::sqrt(std::max((path - shape.flat_half) * (path + shape.flat_half), 0.0)),
                 shape.groove_radius - shape.tool_radius);
    return centre_plunge_gap(plan, 0.0, depth) > path_circle_of(plan, false).tolerance / 2;
}

namespace {

// Marks each operation after the first (a groove's start, a finish pass's)
// with the approach a restart there makes: its marks move onto it.
class operation_marker final : public move_sink {
public:
    operation_marker(const groove_plan& plan, double start_z, move_sink& to)
        : to_(to), frame_(frame_of(plan)), z_(start_z), x_(frame_.clearance_x) {}
    void take(const program_move& move) override {
        program_move marked = move;
        if (started_ && (move.finish_start || move.groove_start > 1)) {
            // To the clearance diameter, in front of the face when it is
            // known, and along Z to where the operation begins: a rapid
            // along Z at the clearance diameter that begins it is taken in.
            const bool along_z = move.kind == move_kind::rapid && move.x == frame_.clearance_x &&
                                 x_ == frame_.clearance_x;
            program_move restart{};
            restart.kind = move_kind::rapid;
            restart.z = along_z ? move.z : z_;
            restart.x = frame_.clearance_x;
            const double via_z = frame_.has_front ? frame_.front_z : z_;
            restart.length = std::fabs(restart.x - x_) / 2 + std::fabs(via_z - z_) +
                             std::fabs(restart.z - via_z);
            restart.finish_start = move.finish_start;
            restart.second_flank = move.second_flank;
            restart.groove_start = move.groove_start;
            restart.restart = ++operation_;
            started_ = true;
            z_ = restart.z;
            x_ = restart.x;
            to_.take(restart);
            if (along_z) return;
            marked.finish_start = false;
            marked.groove_start = 0;
        }
        started_ = true;
        z_ = marked.z;
        x_ = marked.x;
        to_.take(marked);
    }
    void take_pecks(const peck_run& run) override {
        started_ = true;
        z_ = run.z;
        x_ = run.bottom_x;
        to_.take_pecks(run);
    }
    bool each_peck() const override { return to_.each_peck(); }

private:
    move_sink& to_;
    program_frame frame_;
    double z_;
    double x_;
    bool started_ = false;
    std::uint32_t operation_ = 1;
};

}  // namespace

void generate_moves(const groove_plan& plan, double start_z, move_sink& to) {
    const auto one = plan.options.convex ? generate_convex_moves : generate_groove_moves;
    operation_marker sink(plan, start_z, to);
    if (plan.options.groove_count <= 1) {
        one(plan, start_z, sink);
        return;
    }
    // Several grooves are cut in turn, each whole, its blocks repeated at
    // its own Z: every coordinate stays absolute (no shift of the work
    // coordinates is left active if the program is stopped between them).
    class groove_marker final : public move_sink {
    public:
        explicit groove_marker(move_sink& to) : to_(to) {}
        void start(std::uint32_t groove) { pending_ = groove; }
        void take(const program_move& move) override {
            program_move marked = move;
            marked.groove_start = pending_;
            pending_ = 0;
            to_.take(marked);
        }
        void take_pecks(const peck_run& run) override { to_.take_pecks(run); }
        bool each_peck() const override { return to_.each_peck(); }

    private:
        move_sink& to_;
        std::uint32_t pending_ = 0;
    };
    groove_marker marker(sink);
    groove_plan groove = plan;
    double z = start_z;
    for (int index = 0; index < plan.options.groove_count; ++index) {
        const auto number = static_cast<std::uint32_t>(index);
        groove.options.where.centre_z = groove_centre_z(plan.options, number);
        marker.start(number + 1);
        z = one(groove, z, marker);
    }
}

namespace {

// Calls pass(far_flank, from_deg, to_deg) for each finish pass of a groove,
// in the order they are cut.
template <typename Pass>
void for_each_finish_pass(const groove_plan& plan, Pass&& pass) {
    const geometry::arc_span& span = plan.stops.span;
    if (!plan.options.finish_arc || plan.shape.path_radius() < 0) return;
    if (span.part) {
        // Downhill from each end of a part arc toward the centre line.
        if (span.from_deg < QUARTER_TURN_DEG) {
            pass(false, span.from_deg, std::min(span.to_deg, QUARTER_TURN_DEG));
        }
        if (span.to_deg > QUARTER_TURN_DEG && finish_arc_drawn(plan)) {
            pass(true, span.to_deg, std::max(span.from_deg, QUARTER_TURN_DEG));
        }
    } else if (!(plan.shape.is_insert() && geometry::flank_lateral_span(plan.shape) == 0.0)) {
        // (An insert as wide as the groove has no flank to ride: its one
        // plunge is all it cuts.)
        // An insert's corner rides each flank to where both corners touch.
        const double end =
            plan.shape.is_insert() ? geometry::flank_end_deg(plan.shape) : QUARTER_TURN_DEG;
        pass(false, 0.0, end);
        if (plan.options.both_flanks && finish_arc_drawn(plan)) {
            pass(true, HALF_TURN_DEG,
                 plan.shape.is_insert() ? HALF_TURN_DEG - end : QUARTER_TURN_DEG);
        }
    }
}

double generate_groove_moves(const groove_plan& plan, double start_z, move_sink& sink) {
    mover tool(plan, start_z, sink);
    if (plan.options.strategy == cut_strategy::rough_finish) {
        write_roughing(tool);
    } else {
        write_stop_plunges(tool);
    }
    for_each_finish_pass(plan, [&tool](bool far_flank, double from_deg, double to_deg) {
        write_finish_pass(tool, far_flank, from_deg, to_deg);
    });
    return tool.z();
}

// Whether every finish pass of one groove lies on the grid.
bool groove_finish_on_grid(const groove_plan& plan) {
    if (!finish_arc_drawn(plan)) {
        return !(plan.shape.path_radius() >= 0) ||
               printed_centre_plunge_gap(plan) <= path_circle_of(plan, false).tolerance;
    }
    bool on_grid = true;
    const double face_x = stock_of(plan).face_x;
    for_each_finish_pass(plan, [&](bool far_flank, double from_deg, double to_deg) {
        // As write_finish_pass cuts it: from the face, if the face cuts it.
        if (plan.shape.path_radius() > 0 && !clip_at_face(plan, face_x, from_deg, to_deg)) return;
        // (A pass cut down to its end is a plunge to it.)
        if (plan.shape.is_insert() && from_deg == to_deg) {
            grid_point end{};
            on_grid = on_grid && end_on_grid(path_circle_of(plan, far_flank), to_deg, end);
            return;
        }
        const finish_pass pass = finish_pass_of(plan, far_flank, from_deg, to_deg);
        if (!pass.found) {
            on_grid = false;
        } else if (plan.options.dialect == gcode_dialect::g1 &&
                   !(pass.start.z == pass.end.z && pass.start.x == pass.end.x)) {
            on_grid = on_grid && walk_chords(pass, [](const grid_point&) {}) > 0;
        }
    });
    return on_grid;
}

}  // namespace

bool finish_on_grid(const groove_plan& plan) {
    groove_plan groove = plan;
    for (int index = 0; index < std::max(plan.options.groove_count, 1); ++index) {
        if (plan.options.groove_count > 1) {
            groove.options.where.centre_z =
                groove_centre_z(plan.options, static_cast<std::uint32_t>(index));
        }
        if (!(plan.options.convex ? convex_arc_on_grid(groove) : groove_finish_on_grid(groove))) {
            return false;
        }
    }
    return true;
}

namespace {

// Each plunge's bottom as printed (the roughing's, or the stops'): the
// tool's middle's lateral place and its corners' (its nose's) centres'
// depth below O.
class printed_bottoms final : public move_sink {
public:
    printed_bottoms(const groove_plan& plan, std::vector<geometry::plunge_cut>& cuts)
        : where_(plan.options.where),
          middle_z_(geometry::stop_z(where_, plan.shape.half_width(), 0.0)),
          tool_(plan.shape.tool_radius),
          cuts_(cuts) {}
    void take(const program_move& move) override {
        if (move.kind == move_kind::feed) add(move.z, move.x);
    }
    void take_pecks(const peck_run& run) override {
        if (run.kind == move_kind::feed) add(run.z, run.bottom_x);
    }
    bool each_peck() const override { return false; }

private:
    void add(double z, double x) {
        const bool outside = where_.side == geometry::groove_side::outside;
        const double radial = outside ? where_.diameter - x : x - where_.diameter;
        cuts_.push_back({z - middle_z_, radial / 2 - where_.centre_depth - tool_});
    }
    const geometry::placement& where_;
    double middle_z_;
    double tool_;
    std::vector<geometry::plunge_cut>& cuts_;
};

// The highest ridge the cuts leave above `shape`'s arc over the groove's
// span behind its face: between neighbours, and between the outermost ones
// and the span's ends (where the grid moved them toward the centre line).
double ridge_of_cuts(const groove_plan& plan, const geometry::groove_shape& shape,
                     std::vector<geometry::plunge_cut>& cuts) {
    constexpr std::uint32_t BESIDE = 4;  // cuts each side of a gap that bound its ridge
    const geometry::arc_span& span = plan.stops.span;
    double low_deg = span.part ? span.from_deg : 0.0;
    const double high_deg =
        span.part ? span.to_deg : (plan.options.both_flanks ? HALF_TURN_DEG : QUARTER_TURN_DEG);
    // Nothing stands in front of the face to be left.
    const double face_x = face_lateral(plan.options);
    const double radius = shape.groove_radius;
    if (face_x < radius) {
        low_deg = std::max(
            low_deg, std::acos(std::max(face_x / radius, -1.0)) / geometry::RADIANS_PER_DEGREE);
    }
    if (cuts.empty()) return radius;
    const double surface_depth = -plan.options.where.centre_depth;
    // On one turn that holds every cut: a wall's stands at or above O.
    const auto direction = [](const geometry::plunge_cut& cut) {
        const double angle = std::atan2(cut.depth, cut.x) / geometry::RADIANS_PER_DEGREE;
        return angle < -QUARTER_TURN_DEG ? angle + 2 * HALF_TURN_DEG : angle;
    };
    std::sort(cuts.begin(), cuts.end(),
              [&](const geometry::plunge_cut& a, const geometry::plunge_cut& b) {
                  return direction(a) < direction(b);
              });
    const auto count = static_cast<std::uint32_t>(cuts.size());
    double worst = 0;
    for (std::uint32_t gap = 0; gap <= count; ++gap) {
        const double from = std::max(gap == 0 ? low_deg : direction(cuts[gap - 1]), low_deg);
        const double to = std::min(gap == count ? high_deg : direction(cuts[gap]), high_deg);
        if (!(to > from)) continue;
        const std::uint32_t first = gap > BESIDE ? gap - BESIDE : 0;
        const std::uint32_t last = std::min(gap + BESIDE, count);
        worst = std::max(
            worst, geometry::highest_ridge(shape, cuts.data() + first, last - first, from, to));
        // Where neighbours' cuts do not meet, the stock stands between them
        // up to the surface (above O the form's walls stand straight up).
        const double reach = shape.flat_half + shape.tool_radius;
        const double low_x = gap == count ? radius * std::cos(to * geometry::RADIANS_PER_DEGREE)
                                          : cuts[gap].x + reach;
        const double high_x = gap == 0 ? radius * std::cos(from * geometry::RADIANS_PER_DEGREE)
                                       : cuts[gap - 1].x - reach;
        if (high_x > low_x) {
            const double across = std::clamp(0.0, low_x, high_x);
            const double nearest =
                surface_depth < 0 ? std::fabs(across) : std::hypot(across, surface_depth);
            worst = std::max(worst, radius - nearest);
        }
    }
    return worst;
}

}  // namespace

double planned_ridge(const groove_plan& plan) {
    const bool roughed = plan.options.strategy == cut_strategy::rough_finish;
    std::vector<geometry::plunge_cut> cuts;
    if (roughed) {
        cuts = plan.cutting.plunges;
        return ridge_of_cuts(plan, geometry::rough_shape(plan.shape, plan.options.allowance), cuts);
    }
    const double face_x = face_lateral(plan.options);
    const std::uint32_t count = plan.stops.stop_count();
    for (std::uint32_t index = 0; index < count; ++index) {
        const geometry::stop at = geometry::stop_at(plan.stops, index);
        // (A stop in front of the face is no plunge.)
        if (at.x - plan.shape.half_width() < face_x) {
            cuts.push_back({at.x, at.doc - plan.shape.tool_radius});
        }
    }
    return ridge_of_cuts(plan, plan.shape, cuts);
}

double printed_ridge(const groove_plan& plan) {
    const bool roughed = plan.options.strategy == cut_strategy::rough_finish;
    const geometry::groove_shape shape =
        roughed ? geometry::rough_shape(plan.shape, plan.options.allowance) : plan.shape;
    const double start_z = cutting_start_z(frame_of(plan));
    double worst = 0;
    groove_plan groove = plan;
    std::vector<geometry::plunge_cut> cuts;
    for (int index = 0; index < std::max(plan.options.groove_count, 1); ++index) {
        groove.options.where.centre_z =
            groove_centre_z(plan.options, static_cast<std::uint32_t>(index));
        cuts.clear();
        printed_bottoms sink(groove, cuts);
        mover tool(groove, start_z, sink);
        if (roughed) {
            write_roughing(tool);
        } else {
            write_stop_plunges(tool);
        }
        worst = std::max(worst, ridge_of_cuts(groove, shape, cuts));
    }
    return worst;
}

move_counter::move_counter(const groove_plan& plan, double start_z)
    : plan_(plan),
      insert_(plan.shape.is_insert() && !plan.options.convex),
      spindle_(spindle_model_of(plan.options)),
      z_(start_z),
      x_(frame_of(plan).clearance_x) {
    totals_.first_z = start_z;
    totals_.end_z = start_z;
    totals_.centre_line_doc = -HUGE_VAL;
}

void move_counter::at_centre_line(double z, double x) {
    if (!insert_) return;
    geometry::placement where = plan_.options.where;
    where.centre_z = groove_centre_z(plan_.options, groove_);
    const double half = plan_.shape.half_width();
    const double lateral = z - geometry::stop_z(where, half, 0.0);
    // (A centre stop's Z rounded to the grid stays well within the flat.)
    const double hair = 1e-9 * std::max(half, 1.0);
    if (std::fabs(lateral) > plan_.shape.flat_half + hair) return;
    const bool outside = where.side == geometry::groove_side::outside;
    const double radial = outside ? where.diameter - x : x - where.diameter;
    totals_.centre_line_doc = std::max(totals_.centre_line_doc, radial / 2 - where.centre_depth);
}

void move_counter::add(const program_move& move) {
    if (move.in_peck_run) {
        z_ = move.z;
        x_ = move.x;
        return;
    }
    if (totals_.moves++ == 0 || move.restart > 0) ++totals_.operations;
    if (std::isnan(totals_.first_z)) totals_.first_z = move.z;
    if (move.groove_start > 0) groove_ = move.groove_start - 1;
    if (move.kind == move_kind::feed || move.kind == move_kind::finish) {
        at_centre_line(move.z, move.x);
    }
    totals_.end_z = move.z;
    if (move.kind == move_kind::feed || move.kind == move_kind::finish) {
        totals_.largest_fed_at = totals_.feeds++ == 0 ? x_ : std::max(totals_.largest_fed_at, x_);
    }
    double weight = 0;
    double air = 0;
    if (move.kind == move_kind::feed || move.kind == move_kind::finish) {
        if (move.arc) {
            weight = arc_weight(
                spindle_, {z_, x_, move.z, move.x, move.centre_z, move.centre_x, move.clockwise},
                move.length);
        } else {
            weight = straight_weight(spindle_, x_, move.x, move.length);
        }
        // The air is where the move starts.
        if (move.air > 0) {
            const double air_x = x_ + (move.x - x_) * (move.air / move.length);
            air = straight_weight(spindle_, x_, air_x, move.air);
        }
    }
    z_ = move.z;
    x_ = move.x;
    switch (move.kind) {
        case move_kind::rapid:
        case move_kind::peck_retract: totals_.rapid += move.length; break;
        case move_kind::feed:
            totals_.cutting_feed += weight;
            totals_.cutting_air += air;
            totals_.deepest_plunge = std::max(totals_.deepest_plunge, move.length - move.air);
            break;
        case move_kind::finish:
            totals_.finish_feed += weight;
            totals_.finish_air += air;
            break;
        case move_kind::dwell: totals_.dwell_seconds += move.seconds; break;
    }
}

void move_counter::add_run(const peck_run& run) {
    const double count = static_cast<double>(run.stops);
    // The first feed, from where the tool stands to the first stop.
    const double first_length = std::fabs(run.first_x - run.from_x) / 2;
    const double first_air = std::min(run.first_air, first_length);
    double weight = straight_weight(spindle_, run.from_x, run.first_x, first_length);
    double air = straight_weight(
        spindle_, run.from_x, run.from_x + (run.first_x - run.from_x) * (first_air / first_length),
        first_air);
    // The feeds between the stops, from back_x above one to the next: sums
    // over the stops (each part of a feed weighs the difference of along_x
    // at its ends, of one sign all along the run).
    const std::uint64_t between = run.stops - 1;
    const double starts = along_x_sum(spindle_, run.first_x + run.back_x, run.step_x, between);
    weight +=
        std::fabs(along_x_sum(spindle_, run.first_x + run.step_x, run.step_x, between) - starts);
    air += std::fabs(along_x_sum(spindle_, run.first_x, run.step_x, between) - starts);
    // The last feed, from back_x above the last stop to the bottom.
    const double last = run.stop_x(between);
    const double last_start = last + run.back_x;
    const double last_length = std::fabs(run.bottom_x - last_start) / 2;
    const double last_air = std::min(std::fabs(run.back_x) / 2, last_length);
    weight += straight_weight(spindle_, last_start, run.bottom_x, last_length);
    if (last_air > 0) {
        air += straight_weight(spindle_, last_start,
                               last_start + (run.bottom_x - last_start) * (last_air / last_length),
                               last_air);
    }
    if (run.kind == move_kind::finish) {
        totals_.finish_feed += weight;
        totals_.finish_air += air;
    } else {
        totals_.cutting_feed += weight;
        totals_.cutting_air += air;
    }
    totals_.rapid += count * std::fabs(run.retract_x) / 2;
    if (run.comes_back) totals_.rapid += count * std::fabs(run.retract_x - run.back_x) / 2;
    // The feeds start further out the deeper they go in a bore.
    const double largest = std::max({run.from_x, run.first_x + run.back_x, last_start});
    totals_.largest_fed_at =
        totals_.feeds == 0 ? largest : std::max(totals_.largest_fed_at, largest);
    const auto saturated = [](std::uint32_t total, std::uint64_t more) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(total + more, UINT32_MAX));
    };
    totals_.feeds = saturated(totals_.feeds, run.stops + 1);
    totals_.moves = saturated(totals_.moves, run.stops * (run.comes_back ? 3 : 2) + 1);
    totals_.end_z = run.z;
    at_centre_line(run.z, run.bottom_x);
    z_ = run.z;
    x_ = run.bottom_x;
}

move_totals total_moves(const groove_plan& plan, double start_z) {
    // The moves added up as they come, a peck run whole.
    class counting_sink final : public move_sink {
    public:
        counting_sink(const groove_plan& plan, double start_z) : counter_(plan, start_z) {}
        void take(const program_move& move) override { counter_.add(move); }
        void take_pecks(const peck_run& run) override { counter_.add_run(run); }
        bool each_peck() const override { return false; }
        const move_totals& totals() const { return counter_.totals(); }

    private:
        move_counter counter_;
    };
    counting_sink sink(plan, start_z);
    generate_moves(plan, start_z, sink);
    return sink.totals();
}

}  // namespace plan
