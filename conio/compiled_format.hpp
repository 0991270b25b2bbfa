// conio: formats compiled into the program, for one format applied to
// many values (the rows of a table). Opt-in beside conio/conio.hpp:
//
//     #include "conio/compiled_format.hpp"
//
//     constexpr conio::compiled_format<"%6.3lf  %6.3lf\r\n"> row;
//     char line[32];
//     row.format(line, sizeof line, 0.0625, 1.5);  // " 0.063   1.500\r\n"
//
// format() writes exactly what conio::format(out, size, text, args...)
// writes and returns the same length. The format is parsed when the
// program is compiled, and its arguments are checked then: as many as its
// conversions and '*'s take, each of the kind its conversion takes (an
// integer for d i u o x X c and for a '*', a floating value for f F e E g
// G, a C string for s), by the walk and the kinds that check
// conio::format's format. A mismatch is a compile error. An unknown directive prints its own text,
// as conio::format prints it.
//
// When every piece is literal text or a fixed conversion (f or F without
// flags but '#', no '*'), each piece is written by code chosen for it
// when the program is compiled: a literal as a copy of its known length,
// a conversion by the writer for its precision, with its width a
// constant. Any other format has its pieces written one after another
// through the formatter's own conversions, without parsing the text.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "conio/conio.hpp"
#include "conio/detail/compiler.hpp"
#include "conio/detail/float_text.hpp"
#include "conio/detail/format_args.hpp"
#include "conio/detail/format_check.hpp"
#include "conio/detail/format_parse.hpp"
#include "conio/detail/format_pieces.hpp"
#include "conio/detail/format_sink.hpp"

namespace conio::detail {
inline namespace CONIO_WIDE {

// A piece of a compiled format and the arguments it takes: the '*'s of
// a directive (known or not) first, then a known conversion's value.
struct compiled_piece {
    format_piece piece;
    piece_arguments takes;
    std::size_t first_argument;
};

// The pieces of `Text` as the formatter parses them.
template <format_string Text>
struct compiled_pieces {
    static constexpr std::size_t count() {
        std::size_t pieces = 0;
        argument_list none{nullptr, 0, 0};
        for (const char* cursor = Text.text; *cursor != '\0'; ++pieces) next_piece(cursor, none);
        return pieces;
    }
    static constexpr std::size_t COUNT = count();

    static constexpr std::array<compiled_piece, COUNT> parse() {
        std::array<compiled_piece, COUNT> pieces{};
        argument_list none{nullptr, 0, 0};
        std::size_t arguments = 0;
        const char* cursor = Text.text;
        for (compiled_piece& piece : pieces) {
            const char* const start = cursor;
            piece.piece = next_piece(cursor, none);
            piece.takes = arguments_of(start, piece.piece);
            piece.first_argument = arguments;
            arguments += piece.takes.count();
        }
        return pieces;
    }
    static constexpr std::array<compiled_piece, COUNT> PIECE = parse();

    static constexpr std::size_t ARGUMENTS =
        COUNT == 0 ? 0 : PIECE[COUNT - 1].first_argument + PIECE[COUNT - 1].takes.count();

    // The kind each argument must be of.
    static constexpr std::array<argument_kind, ARGUMENTS + 1> kinds() {
        std::array<argument_kind, ARGUMENTS + 1> kind{};
        std::size_t at = 0;
        for_each_argument(Text.text, [&](argument_kind taken) { kind[at++] = taken; });
        return kind;
    }
    static constexpr std::array<argument_kind, ARGUMENTS + 1> KIND = kinds();

    template <typename... Args, std::size_t... Index>
    static constexpr bool kinds_match(std::index_sequence<Index...> /*arguments*/) {
        return (is_of_kind<Args>(KIND[Index]) && ...);
    }

    // Every piece literal text or a quick fixed conversion without '*':
    // the format whose pieces compiled code writes straight into the
    // output.
    static constexpr bool all_quick() {
        for (const compiled_piece& piece : PIECE) {
            if (piece.takes.width_star || piece.takes.precision_star ||
                piece.piece.kind == format_piece::type::conversion) {
                return false;
            }
        }
        return true;
    }
    static constexpr bool QUICK = all_quick();
};

// Writes quick piece `Index` at `cursor`, not past `limit`; false, with
// the cursor where it was, when it cannot (too little room, or a value
// the quick writers leave undecided).
template <format_string Text, std::size_t Index>
CONIO_ALWAYS_INLINE bool put_quick_piece(char*& cursor, const char* limit, const double* values) {
    static constexpr compiled_piece PIECE = compiled_pieces<Text>::PIECE[Index];
    if constexpr (PIECE.piece.kind == format_piece::type::literal) {
        if (static_cast<std::size_t>(limit - cursor) < PIECE.piece.length) return false;
        std::memcpy(cursor, PIECE.piece.text, PIECE.piece.length);
        cursor += PIECE.piece.length;
        return true;
    } else {
        // Static, so that a writer's fallback takes it from the program's
        // constants instead of a copy made on the stack at every call.
        static constexpr conversion_spec SPEC = PIECE.piece.spec;
        const double value = values[PIECE.first_argument];
        char* end = nullptr;
        if constexpr (is_short_fixed(SPEC)) {
            end = write_short_fixed_with<SPEC.precision>(cursor, limit, SPEC, value);
        } else {
            constexpr int PRECISION = SPEC.precision < 0 ? 6 : SPEC.precision;
            end = write_quick_fixed_with<PRECISION>(cursor, limit, SPEC, value);
        }
        if (end == nullptr) return false;
        cursor = end;
        return true;
    }
}

template <format_string Text, std::size_t... Index>
CONIO_ALWAYS_INLINE bool put_quick_pieces(char*& cursor, const char* limit, const double* values,
                                          std::index_sequence<Index...> /*pieces*/) {
    return (put_quick_piece<Text, Index>(cursor, limit, values) && ...);
}

// Writes piece `Index` through the sink, its '*'s read from their
// arguments as the formatter reads them.
template <format_string Text, std::size_t Index>
CONIO_ALWAYS_INLINE void put_general_piece(format_sink& sink, const format_arg* args) {
    static constexpr compiled_piece PIECE = compiled_pieces<Text>::PIECE[Index];
    if constexpr (!PIECE.takes.value) {
        sink.write(PIECE.piece.text, PIECE.piece.length);
    } else {
        conversion_spec spec = PIECE.piece.spec;
        std::size_t at = PIECE.first_argument;
        if constexpr (PIECE.takes.width_star) set_star_width(spec, star_value(&args[at++]));
        if constexpr (PIECE.takes.precision_star)
            spec.precision = star_precision(star_value(&args[at++]));
        put_argument(sink, spec, &args[at]);
    }
}

template <format_string Text, std::size_t... Index>
CONIO_ALWAYS_INLINE void put_pieces(format_sink& sink, const format_arg* args,
                                    std::index_sequence<Index...> /*pieces*/) {
    (put_general_piece<Text, Index>(sink, args), ...);
}

// The text of `Text` with `args` piece by piece through a sink, from the
// start: a format that is not quick, or a quick one with a piece the quick
// writers cannot write. Out of line, so that the quick path around it
// keeps no stack frame of its own.
template <format_string Text, typename... Args>
CONIO_NOINLINE std::size_t format_compiled_by_pieces(char* out, std::size_t size,
                                                     const Args&... args) {
    using pieces = compiled_pieces<Text>;
    const format_arg packed[sizeof...(Args) + 1] = {make_format_arg(args)...};
    format_sink sink{out, size == 0 ? 0 : size - 1, 0, 0, nullptr, nullptr};
    put_pieces<Text>(sink, packed, std::make_index_sequence<pieces::COUNT>{});
    if (size != 0) out[sink.used] = '\0';
    return sink.total;
}

// The text of `Text` with `args` (checked by compiled_format), as vformat
// gives it: written by the quick pieces when the format is quick, else
// (and whenever a quick piece cannot be written) by
// format_compiled_by_pieces.
template <format_string Text, typename... Args>
CONIO_ALWAYS_INLINE std::size_t format_compiled(char* out, std::size_t size, const Args&... args) {
    using pieces = compiled_pieces<Text>;
    if constexpr (pieces::QUICK) {
        // One place more than the values, so that a format without any
        // still has an array.
        const double values[sizeof...(Args) + 1] = {static_cast<double>(args)...};
        char* cursor = out;
        const char* const limit = out + (size == 0 ? 0 : size - 1);
        if (put_quick_pieces<Text>(cursor, limit, values,
                                   std::make_index_sequence<pieces::COUNT>{})) {
            if (size != 0) *cursor = '\0';
            return static_cast<std::size_t>(cursor - out);
        }
    }
    return format_compiled_by_pieces<Text>(out, size, args...);
}

}  // namespace CONIO_WIDE
}  // namespace conio::detail

namespace conio {
inline namespace CONIO_WIDE {

// A format parsed when the program is compiled; see the top of this file.
template <format_string Text>
class compiled_format {
public:
    template <typename... Args>
    CONIO_ALWAYS_INLINE std::size_t format(char* out, std::size_t size, const Args&... args) const {
        using pieces = detail::compiled_pieces<Text>;
        static_assert(sizeof...(Args) == pieces::ARGUMENTS,
                      "conio::compiled_format: the arguments are not as many as the format's "
                      "conversions and '*'s take");
        static_assert(
            sizeof...(Args) != pieces::ARGUMENTS ||
                pieces::template kinds_match<Args...>(std::make_index_sequence<sizeof...(Args)>{}),
            "conio::compiled_format: an argument is not of the kind its conversion "
            "takes (an integer for d i u o x X c and '*', a floating value for f F e "
            "E g G, a C string for s)");
        return detail::format_compiled<Text>(out, size, args...);
    }
};

}  // namespace CONIO_WIDE
}  // namespace conio

// conio's compiler switches stay inside conio.
#include "conio/detail/compiler_end.hpp"
