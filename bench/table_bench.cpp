// The whole table writer for a table of a million rows, beside an fprintf
// loop over the same values and a single fwrite of the same bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/groove.hpp"
#include "bench_values.hpp"
#include "reference_rule.hpp"

namespace {

constexpr double BENCH_ANGULAR_INC = 0.00009;  // 90 / 0.00009 + 1 rows

const std::string& table_path() {
    static const std::string path = [] {
        char pattern[] = "/tmp/groove-bench-XXXXXX";
        const char* directory = mkdtemp(pattern);
        return std::string(directory != nullptr ? directory : "/tmp") + "/CUTPATH.OUT";
    }();
    return path;
}

void set_default_groove() {
    groove_radius = 1.0;
    tool_diameter = 0.25;
    linear_mode = 0;
    angular_inc = BENCH_ANGULAR_INC;
    tool_radius = tool_diameter * HALF;
    path_radius = groove_radius - tool_radius;
}

bool write_ours() {
    set_default_groove();
    if (!table_open(outfile, table_path().c_str())) return false;
    write_table();
    return table_close(outfile);
}

void ours(benchmark::State& state) {
    for (auto _ : state) {
        if (!write_ours()) state.SkipWithError("cannot write the table file");
    }
    state.counters["rows"] = 1000001;
}

void c_library(benchmark::State& state) {
    set_default_groove();
    for (auto _ : state) {
        std::FILE* file = std::fopen(table_path().c_str(), "w");
        std::fprintf(file, "Groove radius = %.4f in\n", groove_radius);
        std::fprintf(file, "Lathe tool diameter = %.4f in\n", tool_diameter);
        std::fprintf(file, "\n%6s  %6s\n", "X", "DOC");
        const double path_squared = path_radius * path_radius;
        for (double angle = 0.0; angle <= ANGLE_UPPER_BOUND; angle = angle + angular_inc) {
            const double x = path_radius * std::cos(angle * DEG_TO_RAD);
            std::fprintf(file, "%6.3f  %6.3f\n", x, std::sqrt(path_squared - x * x) + tool_radius);
        }
        std::fclose(file);
    }
}

std::string our_bytes() {
    write_ours();
    std::ifstream in(table_path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void single_fwrite(benchmark::State& state) {
    static const std::string bytes = our_bytes();
    for (auto _ : state) {
        std::FILE* file = std::fopen(table_path().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

// Right-aligned in at least six characters, as "%6.3lf" gives it.
std::string in_six(const std::string& text) {
    return std::string(text.size() < 6 ? 6 - text.size() : 0, ' ') + text;
}

// Every row of our table is the reference's text of the same values.
void check_against_reference() {
    const std::string bytes = our_bytes();
    set_default_groove();
    std::size_t at = bytes.find("DOC\r\n");
    if (at == std::string::npos) {
        bench::mismatch_seen() = true;
        return;
    }
    at += 5;
    const double path_squared = path_radius * path_radius;
    long rows = 0;
    for (double angle = 0.0; angle <= ANGLE_UPPER_BOUND; angle = angle + angular_inc, ++rows) {
        const double x = path_radius * std::cos(angle * DEG_TO_RAD);
        const double doc = std::sqrt(path_squared - x * x) + tool_radius;
        const std::string row =
            in_six(reference::fixed(x, 3)) + "  " + in_six(reference::fixed(doc, 3)) + "\r\n";
        if (bytes.compare(at, row.size(), row) != 0) {
            std::fprintf(stderr, "MISMATCH table row %ld\n", rows);
            bench::mismatch_seen() = true;
            return;
        }
        at += row.size();
    }
    if (at != bytes.size()) bench::mismatch_seen() = true;
}

const bool registered = [] {
    check_against_reference();
    benchmark::RegisterBenchmark("ours/table 1000001 rows", ours)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fprintf/table 1000001 rows", c_library)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fwrite/table 1000001 rows", single_fwrite)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
