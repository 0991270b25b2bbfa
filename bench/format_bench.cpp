// conio::format and compiled formats beside snprintf, std::to_chars and
// {fmt}'s compiled formats (where {fmt} is installed) on the same values.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench_values.hpp"
#include "conio/compiled_format.hpp"
#include "conio/conio.hpp"
#include "reference_rule.hpp"

#ifdef GROOVE_BENCH_FMT
#include <fmt/compile.h>
#include <fmt/format.h>
#endif

namespace {

struct format_case {
    const char* format;
    int precision;
};
constexpr format_case FORMATS[] = {{"%6.3lf", 3}, {"%.4lf", 4}, {"%.9lf", 9}};
constexpr bench::value_set SETS[] = {bench::value_set::unit, bench::value_set::thousand,
                                     bench::value_set::log_range};

// FORMATS[Index] compiled into the program, by conio and by {fmt}.
template <std::size_t Index>
std::size_t compiled_text(char* out, std::size_t size, double value) {
    if constexpr (Index == 0) {
        return conio::compiled_format<"%6.3lf">{}.format(out, size, value);
    } else if constexpr (Index == 1) {
        return conio::compiled_format<"%.4lf">{}.format(out, size, value);
    } else {
        return conio::compiled_format<"%.9lf">{}.format(out, size, value);
    }
}

#ifdef GROOVE_BENCH_FMT
// Writes the text without a NUL, as std::to_chars does; gives its end.
template <std::size_t Index>
char* fmt_text(char* out, double value) {
    if constexpr (Index == 0) {
        return fmt::format_to(out, FMT_COMPILE("{:6.3f}"), value);
    } else if constexpr (Index == 1) {
        return fmt::format_to(out, FMT_COMPILE("{:.4f}"), value);
    } else {
        return fmt::format_to(out, FMT_COMPILE("{:.9f}"), value);
    }
}
#endif

// Converts the set's values one after another into a small buffer.
template <typename Convert>
void over_values(benchmark::State& state, bench::value_set set, const Convert& convert) {
    const std::vector<double>& values = bench::values(set);
    char out[64];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(out, sizeof out, values[i]));
        benchmark::ClobberMemory();
        i = (i + 1) % values.size();
    }
}

void check_against_reference();

// Once, before the first of ours is timed.
void check_once() {
    static const bool checked = (check_against_reference(), true);
    benchmark::DoNotOptimize(checked);
}

void ours(benchmark::State& state, const char* format_text, bench::value_set set) {
    check_once();
    over_values(state, set, [format_text](char* out, std::size_t size, double value) {
        return conio::format(out, size, conio::runtime_format(format_text), value);
    });
}

template <std::size_t Index>
void ours_compiled(benchmark::State& state, bench::value_set set) {
    check_once();
    over_values(state, set, [](char* out, std::size_t size, double value) {
        return compiled_text<Index>(out, size, value);
    });
}

void c_library(benchmark::State& state, const char* format_text, bench::value_set set) {
    over_values(state, set, [format_text](char* out, std::size_t size, double value) {
        return std::snprintf(out, size, format_text, value);
    });
}

void to_chars(benchmark::State& state, int precision, bench::value_set set) {
    over_values(state, set, [precision](char* out, std::size_t size, double value) {
        return std::to_chars(out, out + size, value, std::chars_format::fixed, precision).ptr;
    });
}

#ifdef GROOVE_BENCH_FMT
template <std::size_t Index>
void fmt_compiled(benchmark::State& state, bench::value_set set) {
    over_values(state, set, [](char* out, std::size_t /*size*/, double value) {
        return fmt_text<Index>(out, value);
    });
}
#endif

void mismatch(const char* who, const char* format_text, double value, const std::string& text,
              const std::string& expected) {
    std::fprintf(stderr, "MISMATCH %s %s of %.17g: %s != %s\n", who, format_text, value,
                 text.c_str(), expected.c_str());
    bench::mismatch_seen() = true;
}

// Every value of every set: our output, by format and compiled, is the
// reference's; {fmt}'s is the C library's (both round the exact value,
// halves to even).
template <std::size_t Index>
void check_format(const format_case& f) {
    char out[64];
    char compiled[64];
    for (const bench::value_set set : SETS) {
        for (const double value : bench::values(set)) {
            conio::format(out, sizeof out, conio::runtime_format(f.format), value);
            std::string expected = reference::fixed(value, f.precision);
            if (f.precision == 3 && expected.size() < 6)
                expected.insert(0, 6 - expected.size(), ' ');
            if (expected != out) mismatch("conio::format", f.format, value, out, expected);
            compiled_text<Index>(compiled, sizeof compiled, value);
            if (expected != compiled) mismatch("compiled", f.format, value, compiled, expected);
#ifdef GROOVE_BENCH_FMT
            std::snprintf(out, sizeof out, f.format, value);
            const std::string theirs(compiled, fmt_text<Index>(compiled, value));
            if (theirs != out) mismatch("fmt", f.format, value, theirs, out);
#endif
        }
    }
}

void check_against_reference() {
    check_format<0>(FORMATS[0]);
    check_format<1>(FORMATS[1]);
    check_format<2>(FORMATS[2]);
}

using set_benchmark = void (*)(benchmark::State&, bench::value_set);

#ifdef GROOVE_BENCH_FMT
template <std::size_t Index>
constexpr set_benchmark FMT_COMPILED = fmt_compiled<Index>;
#else
template <std::size_t Index>
constexpr set_benchmark FMT_COMPILED = nullptr;  // no {fmt}: no row
#endif

const bool registered = [] {
    // Each format with its compiled forms, ours and {fmt}'s.
    const struct {
        const format_case& format;
        set_benchmark compiled;
        set_benchmark fmt;
    } rows[] = {{FORMATS[0], ours_compiled<0>, FMT_COMPILED<0>},
                {FORMATS[1], ours_compiled<1>, FMT_COMPILED<1>},
                {FORMATS[2], ours_compiled<2>, FMT_COMPILED<2>}};
    for (const auto& row : rows) {
        const format_case& f = row.format;
        for (const bench::value_set set : SETS) {
            const std::string job = "format " + std::string(f.format) + " " + bench::set_name(set);
            benchmark::RegisterBenchmark(("ours/" + job).c_str(), ours, f.format, set);
            benchmark::RegisterBenchmark(("ours_compiled/" + job).c_str(), row.compiled, set);
            benchmark::RegisterBenchmark(("snprintf/" + job).c_str(), c_library, f.format, set);
            benchmark::RegisterBenchmark(("to_chars/" + job).c_str(), to_chars, f.precision, set);
            if (row.fmt != nullptr) {
                benchmark::RegisterBenchmark(("fmt_compile/" + job).c_str(), row.fmt, set);
            }
        }
    }
    return true;
}();

}  // namespace
