// ndec and vpr beside the same trial loop written with snprintf and strtod.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_values.hpp"
#include "conio/conio.hpp"

namespace {

constexpr double TYPICAL[] = {1.0, 0.25, 0.0625, 1.0 / 3, 12345.678};
constexpr const char* TYPICAL_NAMES[] = {"1", "0.25", "0.0625", "1/3", "12345.678"};

// The same trial loop as ndec, through the C library.
int c_library_ndec(double value) {
    char trial[400];
    char format_text[8] = "%.0lf";
    for (int decimals = 0; decimals <= 9; ++decimals) {
        format_text[2] = static_cast<char>('0' + decimals);
        std::snprintf(trial, sizeof trial, format_text, value);
        if (std::fabs(value - std::strtod(trial, nullptr)) < 1e-9) return decimals;
    }
    return 10;
}

// The same trial loop with our own formatter, reading back with
// std::from_chars: what ndec's trials cost through their texts.
int from_chars_ndec(double value) {
    char trial[400];
    char format_text[8] = "%.0lf";
    for (int decimals = 0; decimals <= 9; ++decimals) {
        format_text[2] = static_cast<char>('0' + decimals);
        const std::size_t length =
            conio::format(trial, sizeof trial, conio::runtime_format(format_text), value);
        double read_back = 0;
        std::from_chars(trial, trial + length, read_back);
        if (std::fabs(value - read_back) < 1e-9) return decimals;
    }
    return 10;
}

// Our ndec must find what the C library's trial loop finds.
void check_against_c_library() {
    for (std::size_t i = 0; i < std::size(TYPICAL); ++i) {
        if (conio::ndec(&TYPICAL[i], "lf") != c_library_ndec(TYPICAL[i])) {
            std::fprintf(stderr, "MISMATCH ndec of %s\n", TYPICAL_NAMES[i]);
            bench::mismatch_seen() = true;
        }
    }
}

void ours_ndec(benchmark::State& state, double value) {
    // Once, before the first of ours is timed.
    static const bool checked = (check_against_c_library(), true);
    benchmark::DoNotOptimize(checked);
    for (auto _ : state) benchmark::DoNotOptimize(conio::ndec(&value, "lf"));
}
void c_library_trials(benchmark::State& state, double value) {
    for (auto _ : state) benchmark::DoNotOptimize(c_library_ndec(value));
}
void from_chars_trials(benchmark::State& state, double value) {
    for (auto _ : state) benchmark::DoNotOptimize(from_chars_ndec(value));
}

// vpr into a console that only counts; the C library's version prints
// with the decimals its own trial loop found.
std::size_t counted = 0;
void count_only(void*, const char*, std::size_t length) { counted += length; }
void no_flush(void*) {}
int no_input(void*) { return conio::CONSOLE_END; }
const conio::console_io COUNTING{count_only, no_flush, no_input, nullptr};

void ours_vpr(benchmark::State& state, double value) {
    conio::set_console(&COUNTING);
    for (auto _ : state) conio::vpr("", &value, "lf");
    conio::set_console(nullptr);
}
void c_library_vpr(benchmark::State& state, double value) {
    char text[400];
    for (auto _ : state) {
        const int decimals = c_library_ndec(value);
        const int length = std::snprintf(text, sizeof text, "%.*lf", decimals, value);
        counted += static_cast<std::size_t>(length);
        benchmark::DoNotOptimize(text);
    }
}

const bool registered = [] {
    for (std::size_t i = 0; i < std::size(TYPICAL); ++i) {
        const std::string name = TYPICAL_NAMES[i];
        benchmark::RegisterBenchmark(("ours/ndec " + name).c_str(), ours_ndec, TYPICAL[i]);
        benchmark::RegisterBenchmark(("snprintf/ndec " + name).c_str(), c_library_trials,
                                     TYPICAL[i]);
        benchmark::RegisterBenchmark(("conio_format+from_chars/ndec " + name).c_str(),
                                     from_chars_trials, TYPICAL[i]);
        benchmark::RegisterBenchmark(("ours/vpr " + name).c_str(), ours_vpr, TYPICAL[i]);
        benchmark::RegisterBenchmark(("snprintf/vpr " + name).c_str(), c_library_vpr, TYPICAL[i]);
    }
    return true;
}();

}  // namespace
