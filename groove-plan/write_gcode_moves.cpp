// The G-code of a program's cutting: its moves (program_moves.hpp) as
// blocks of the dialect. Rapids move one axis at a time; the feeds carry
// their rate; the finish arcs their centre as I and K from the arc's start
// (I a radius value); a dwell is G04 P in milliseconds on a Fanuc-type
// control, G4 P in seconds elsewhere.
#include <cmath>
#include <cstddef>
#include <utility>

#include "conio/compiled_format.hpp"
#include "groove-plan/convex_moves.hpp"
#include "groove-plan/finish_grid.hpp"
#include "groove-plan/gcode_comment.hpp"
#include "groove-plan/held_text.hpp"
#include "groove-plan/lathe_program.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/numbers.hpp"
#include "groove-plan/program_moves.hpp"
#include "groove-plan/writers.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

constexpr double MILLISECONDS_PER_SECOND = 1000.0;

// A block's format with every length's decimals ('*') set to a number, so
// that it compiles to the quick writers: the blocks of the plunges are
// nearly the whole program.
template <conio::format_string Text, int Decimals>
constexpr auto with_decimals() {
    conio::format_string<sizeof Text.text> fixed = Text;
    for (std::size_t at = 0; at + 1 < sizeof fixed.text; ++at) {
        if (fixed.text[at] == '.' && fixed.text[at + 1] == '*') {
            fixed.text[at + 1] = static_cast<char>('0' + Decimals);
        }
    }
    return fixed;
}

constexpr int MOST_QUICK_DECIMALS = 9;

template <conio::format_string Text, int... Decimals, typename... Values>
bool print_quick(held_text& out, int decimals, std::integer_sequence<int, Decimals...> /*decimals*/,
                 const Values&... values) {
    return (
        (decimals == Decimals &&
         (out.print(conio::compiled_format<with_decimals<Text, Decimals>()>{}, values...), true)) ||
        ...);
}

// Prints a block of one or two lengths, each with `decimals`: the same
// text as block_output::print(out, Text, decimals, value, ...).
template <conio::format_string Text>
void print_block(held_text& out, int decimals, double value) {
    constexpr auto ALL = std::make_integer_sequence<int, MOST_QUICK_DECIMALS + 1>{};
    if (!print_quick<Text>(out, decimals, ALL, value)) {
        out.print(Text.text, decimals, value);
    }
}

template <conio::format_string Text>
void print_block(held_text& out, int decimals, double first, double second) {
    constexpr auto ALL = std::make_integer_sequence<int, MOST_QUICK_DECIMALS + 1>{};
    if (!print_quick<Text>(out, decimals, ALL, first, second)) {
        out.print(Text.text, decimals, first, decimals, second);
    }
}

}  // namespace

move_totals write_moves(const groove_plan& plan, held_text& out, double start_z) {
    const plan_options& options = plan.options;
    const int decimals = options.decimals;
    const bool fanuc = options.dialect == gcode_dialect::fanuc;
    // The feeds at their own decimals; a plunge's F word, the same in every
    // plunge, is formatted once.
    const written_feed feed = written_feed_of(options, options.feed);
    const written_feed finish = written_feed_of(options, options.finish_feed);
    char feed_word[64];
    const std::size_t feed_word_length =
        conio::format(feed_word, sizeof feed_word, text::GCODE_F_WORD, feed.decimals, feed.value);
    const auto at = [decimals](double value) { return on_grid(value, decimals); };
    // Every move ends on the grid (program_moves.hpp).
    const auto end_at = [decimals](double on_the_grid) {
        return on_grid_again(on_the_grid, decimals);
    };
    // A comment on a line of its own, its text kept to what a control reads.
    const auto comment = [&out]<typename... Args>(conio::format_text<Args...> format,
                                                  const Args&... args) {
        const comment_line line = comment_of(format, args...);
        out.write(line.text, line.length);
    };
    double z = start_z;
    double x = frame_of(plan).clearance_x;
    move_counter counter(plan, start_z);
    if (options.strategy == cut_strategy::rough_finish) {
        comment(text::GCODE_ROUGHING_START);
    }
    const bool arc_drawn = options.convex || finish_arc_drawn(plan);
    // What each operation after the first restates, so that a restart at
    // its sequence number finds it in effect.
    const mode_blocks modes = mode_blocks_of(options);
    const program_frame frame = frame_of(plan);
    visit_moves(
        plan, start_z,
        [&](const program_move& move) {
            counter.add(move);
            if (move.restart > 0 && options.optional_stop) {
                out.print("%s",
                          fanuc ? text::GCODE_OPTIONAL_STOP_FANUC : text::GCODE_OPTIONAL_STOP);
            }
            if (move.groove_start > 0) {
                comment(
                    conio::either<text::GCODE_FORM_START, text::GCODE_GROOVE_START>(options.convex),
                    move.groove_start, options.groove_count, decimals,
                    at(groove_centre_z(options, move.groove_start - 1)));
                if (move.groove_start > 1 && options.strategy == cut_strategy::rough_finish) {
                    comment(text::GCODE_ROUGHING_START);
                }
            }
            if (move.finish_start && options.convex) {
                comment(text::GCODE_CONVEX_FINISH_PASS);
            } else if (move.finish_start && plan.shape.is_insert()) {
                // Which corner the pass guides, and the point the program moves.
                comment(text::GCODE_FINISH_PASS_INSERT,
                        move.second_flank ? text::GCODE_FAR : text::GCODE_FIRST,
                        move.second_flank ? text::GCODE_MINUS_Z_CORNER : text::GCODE_PLUS_Z_CORNER,
                        z_reference_text(options.where.reference, text::GCODE_INSERT_Z_OF));
            } else if (move.finish_start) {
                comment(conio::either<text::GCODE_FINISH_PART_PASS, text::GCODE_FINISH_PASS>(
                            plan.stops.span.part),
                        move.second_flank ? text::GCODE_FAR : text::GCODE_FIRST);
                if (!arc_drawn) comment(text::GCODE_NO_FINISH);
            }
            if (move.restart > 0) {
                // From where a restart begins, as at the start: to the
                // clearance diameter, in front of the face when it is known,
                // then along Z to where the operation begins.
                out.print(text::GCODE_SEQUENCE, move.restart);
                out.print("%s%s%s", modes.safety, modes.spindle, modes.coolant);
                print_block<text::GCODE_RAPID_X>(out, decimals, end_at(frame.clearance_x));
                if (frame.has_front) {
                    print_block<text::GCODE_RAPID_Z>(out, decimals, end_at(frame.front_z));
                }
                if (!frame.has_front || move.z != frame.front_z) {
                    print_block<text::GCODE_RAPID_Z>(out, decimals, end_at(move.z));
                }
                z = move.z;
                x = move.x;
                return;
            }
            switch (move.kind) {
                case move_kind::rapid:
                case move_kind::peck_retract:
                    if (move.z != z)
                        print_block<text::GCODE_RAPID_Z>(out, decimals, end_at(move.z));
                    if (move.x != x)
                        print_block<text::GCODE_RAPID_X>(out, decimals, end_at(move.x));
                    break;
                case move_kind::feed:
                    print_block<text::GCODE_FEED_X>(out, decimals, end_at(move.x));
                    out.write(feed_word, feed_word_length);
                    break;
                case move_kind::finish:
                    if (move.arc) {
                        out.print(text::GCODE_FINISH_ARC, move.clockwise ? "G2" : "G3", decimals,
                                  end_at(move.x), decimals, end_at(move.z), decimals,
                                  at((move.centre_x - x) / 2), decimals, at(move.centre_z - z),
                                  finish.decimals, finish.value);
                    } else if (!move.chord) {
                        out.print(text::GCODE_FINISH_FEED_X, decimals, end_at(move.x),
                                  finish.decimals, finish.value);
                    } else {
                        if (move.chords > 0 && options.convex) {
                            comment(
                                text::GCODE_CONVEX_CHORDS, move.chords,
                                counted(move.chords, text::GCODE_CHORD, text::GCODE_CHORDS_WORD),
                                CONVEX_STRAY_DECIMALS, convex_chord_stray(plan));
                        } else if (move.chords > 0) {
                            comment(
                                text::GCODE_CHORDS, move.chords,
                                counted(move.chords, text::GCODE_CHORD, text::GCODE_CHORDS_WORD),
                                CONVEX_STRAY_DECIMALS, form_tolerance(plan));
                        }
                        out.print(text::GCODE_FINISH_CHORD, decimals, end_at(move.z), decimals,
                                  end_at(move.x), finish.decimals, finish.value);
                    }
                    break;
                case move_kind::dwell:
                    if (fanuc) {
                        out.print(
                            text::GCODE_DWELL_FANUC,
                            static_cast<int>(std::lround(move.seconds * MILLISECONDS_PER_SECOND)));
                    } else {
                        out.print(text::GCODE_DWELL_SECONDS, move.seconds);
                    }
                    break;
            }
            z = move.z;
            x = move.x;
        },
        // A peck run's time is counted whole; its moves are printed one by one.
        [&counter](const peck_run& run) { counter.add_run(run); });
    return counter.totals();
}

}  // namespace plan
