// The form of a format that conio::compiled_format keeps: the format text
// parsed when the program is compiled, by the formatter's own parser, and
// each piece written by code chosen for it then: a literal as a copy of
// its known length, a quick fixed conversion by the writer for its
// precision with its width a constant. Not an interface of its own: use
// conio::compiled_format.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "conio/float_text.hpp"
#include "conio/format_args.hpp"
#include "conio/format_parse.hpp"

namespace conio::detail {

// The pieces of `text` as the formatter parses them.
template <const char* Text>
struct compiled_pieces {
    struct parsed {
        std::size_t count = 0;
        bool uses_star = false;
    };

    static constexpr parsed scan() {
        parsed result;
        argument_list none{nullptr, 0, 0};
        for (const char* cursor = Text; *cursor != '\0'; ++result.count) {
            next_piece(cursor, none, result.uses_star);
        }
        return result;
    }
    static constexpr parsed SCAN = scan();
    static constexpr std::size_t COUNT = SCAN.count;

    static constexpr std::array<format_piece, COUNT> parse() {
        std::array<format_piece, COUNT> pieces{};
        argument_list none{nullptr, 0, 0};
        bool uses_star = false;
        const char* cursor = Text;
        for (format_piece& piece : pieces) piece = next_piece(cursor, none, uses_star);
        return pieces;
    }
    static constexpr std::array<format_piece, COUNT> PIECE = parse();

    // Every piece literal text or a quick fixed conversion, with no '*':
    // the format that compiled code writes.
    static constexpr bool all_quick() {
        if (SCAN.uses_star) return false;
        for (const format_piece& piece : PIECE) {
            if (piece.kind == format_piece::type::conversion) return false;
        }
        return true;
    }
    static constexpr bool QUICK = all_quick();

    // The conversions before piece `index`: which value it takes.
    static constexpr std::size_t value_index(std::size_t index) {
        std::size_t conversions = 0;
        for (std::size_t i = 0; i < index; ++i) {
            if (PIECE[i].kind != format_piece::type::literal) ++conversions;
        }
        return conversions;
    }
    static constexpr std::size_t CONVERSIONS = value_index(COUNT);
};

// Writes piece `Index` at `cursor`, not past `limit`; false, with the
// cursor where it was, when it cannot (too little room, or a value the
// quick writers leave undecided).
template <const char* Text, std::size_t Index>
CONIO_ALWAYS_INLINE bool put_compiled_piece(char*& cursor, const char* limit,
                                            const double* values) {
    using pieces = compiled_pieces<Text>;
    static constexpr format_piece PIECE = pieces::PIECE[Index];
    if constexpr (PIECE.kind == format_piece::type::literal) {
        if (static_cast<std::size_t>(limit - cursor) < PIECE.length) return false;
        std::memcpy(cursor, PIECE.text, PIECE.length);
        cursor += PIECE.length;
        return true;
    } else {
        const double value = values[pieces::value_index(Index)];
        char* end = nullptr;
        if constexpr (is_short_fixed(PIECE.spec)) {
            end = write_short_fixed_with<PIECE.spec.precision>(cursor, limit, PIECE.spec, value);
        } else {
            constexpr int PRECISION = PIECE.spec.precision < 0 ? 6 : PIECE.spec.precision;
            end = write_quick_fixed_with<PRECISION>(cursor, limit, PIECE.spec, value);
        }
        if (end == nullptr) return false;
        cursor = end;
        return true;
    }
}

template <const char* Text, std::size_t... Index>
CONIO_ALWAYS_INLINE bool put_compiled_pieces(char*& cursor, const char* limit, const double* values,
                                             std::index_sequence<Index...> /*pieces*/) {
    return (put_compiled_piece<Text, Index>(cursor, limit, values) && ...);
}

// The text of `Text` with `args`, as vformat gives it: written by the
// compiled pieces when every piece is literal or quick fixed and every
// argument a floating value, else (and whenever a piece cannot be written
// so) by vformat from the start.
template <const char* Text, typename... Args>
std::size_t format_compiled(char* out, std::size_t size, const Args&... args) {
    using pieces = compiled_pieces<Text>;
    if constexpr (pieces::QUICK && pieces::CONVERSIONS == sizeof...(Args) &&
                  (std::is_floating_point_v<Args> && ...)) {
        // One place more than the values, so that a format without any
        // still has an array.
        const double values[sizeof...(Args) + 1] = {static_cast<double>(args)...};
        char* cursor = out;
        const char* const limit = out + (size == 0 ? 0 : size - 1);
        if (put_compiled_pieces<Text>(cursor, limit, values,
                                      std::make_index_sequence<pieces::COUNT>{})) {
            if (size != 0) *cursor = '\0';
            return static_cast<std::size_t>(cursor - out);
        }
    }
    if constexpr (sizeof...(Args) == 0) {
        return vformat(out, size, Text, nullptr, 0);
    } else {
        const format_arg packed[] = {make_format_arg(args)...};
        return vformat(out, size, Text, packed, sizeof...(Args));
    }
}

}  // namespace conio::detail
