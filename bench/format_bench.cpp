// conio::format beside snprintf and std::to_chars on the same values.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "bench_values.hpp"
#include "conio/conio.hpp"
#include "reference_rule.hpp"

namespace {

struct format_case {
    const char* format;
    int precision;
};
constexpr format_case FORMATS[] = {{"%6.3lf", 3}, {"%.4lf", 4}, {"%.9lf", 9}};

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

void ours(benchmark::State& state, const char* format_text, bench::value_set set) {
    // Once, before the first of ours is timed.
    static const bool checked = (check_against_reference(), true);
    benchmark::DoNotOptimize(checked);
    over_values(state, set, [format_text](char* out, std::size_t size, double value) {
        return conio::format(out, size, format_text, value);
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

// Our output on every value of every set must be the reference's.
void check_against_reference() {
    char out[64];
    for (bench::value_set set :
         {bench::value_set::unit, bench::value_set::thousand, bench::value_set::log_range}) {
        for (const format_case& f : FORMATS) {
            for (double value : bench::values(set)) {
                conio::format(out, sizeof out, f.format, value);
                std::string expected = reference::fixed(value, f.precision);
                if (f.precision == 3 && expected.size() < 6)
                    expected.insert(0, 6 - expected.size(), ' ');
                if (expected != out) {
                    std::fprintf(stderr, "MISMATCH %s of %.17g: %s != %s\n", f.format, value, out,
                                 expected.c_str());
                    bench::mismatch_seen() = true;
                }
            }
        }
    }
}

const bool registered = [] {
    for (bench::value_set set :
         {bench::value_set::unit, bench::value_set::thousand, bench::value_set::log_range}) {
        for (const format_case& f : FORMATS) {
            const std::string suffix = std::string(f.format) + " " + bench::set_name(set);
            benchmark::RegisterBenchmark(("ours/format " + suffix).c_str(), ours, f.format, set);
            benchmark::RegisterBenchmark(("snprintf/format " + suffix).c_str(), c_library, f.format,
                                         set);
            benchmark::RegisterBenchmark(("to_chars/format " + suffix).c_str(), to_chars,
                                         f.precision, set);
        }
    }
    return true;
}();

}  // namespace
