// A format checked against the types of its arguments when the program is
// compiled, by the formatter's own parser: what conio::format_text's
// consteval constructor and conio::compiled_format ask. Not an interface
// of its own: use conio::format, conio::print and conio::compiled_format.
#pragma once

#include <cstddef>
#include <type_traits>

#include "conio/detail/format_parse.hpp"
#include "conio/detail/format_pieces.hpp"

namespace conio::detail {

// Whether an argument of type T is of `kind`: an integer (char and bool
// too) for d i u o x X c and '*', a floating value for f F e E g G, a C
// string for s.
template <typename T>
constexpr bool is_of_kind(argument_kind kind) {
    switch (kind) {
        case argument_kind::integer: return std::is_integral_v<T>;
        case argument_kind::floating: return std::is_floating_point_v<T>;
        default: return std::is_convertible_v<const T&, const char*>;
    }
}

// The kinds T is of, one bit each.
template <typename T>
constexpr unsigned kinds_of() {
    return (is_of_kind<T>(argument_kind::integer) ? 1U : 0U) |
           (is_of_kind<T>(argument_kind::floating) ? 2U : 0U) |
           (is_of_kind<T>(argument_kind::string) ? 4U : 0U);
}

constexpr unsigned kind_bit(argument_kind kind) { return 1U << static_cast<unsigned>(kind); }

// The kinds of each of Args, and 0 past the last.
template <typename... Args>
inline constexpr unsigned ARGUMENT_KINDS[sizeof...(Args) + 1] = {kinds_of<Args>()..., 0U};

// The type an argument of type T is checked as: its kind's widest type,
// or T itself when it is of no kind.
template <typename T>
using checked_as = std::conditional_t<
    std::is_integral_v<T>, long long,
    std::conditional_t<
        std::is_floating_point_v<T>, double,
        std::conditional_t<std::is_convertible_v<const T&, const char*>, const char*, T>>>;

// Never defined and not constexpr: a check that reaches one of them stops
// the compile, and the compiler's message names it.
[[noreturn]] void the_format_takes_more_arguments_than_given();
[[noreturn]] void the_format_takes_fewer_arguments_than_given();
[[noreturn]] void an_argument_is_not_of_the_kind_its_conversion_takes();

// Stops the compile unless `format` takes exactly the arguments Args, in
// their order, each of the kind its conversion or '*' takes. Run by the
// compiler on the text itself; the static analyzer, which would walk it
// as code that runs on a text it does not know, is left out.
template <typename... Args>
consteval void check_format([[maybe_unused]] const char* format) {
#ifndef __clang_analyzer__
    std::size_t next = 0;
    for_each_argument(format, [&](argument_kind kind) {
        if (next == sizeof...(Args)) {
            the_format_takes_more_arguments_than_given();
        } else if ((ARGUMENT_KINDS<Args...>[next] & kind_bit(kind)) == 0) {
            an_argument_is_not_of_the_kind_its_conversion_takes();
        }
        ++next;
    });
    if (next != sizeof...(Args)) the_format_takes_fewer_arguments_than_given();
#endif
}

}  // namespace conio::detail
