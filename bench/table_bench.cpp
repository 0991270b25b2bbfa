// The whole table writer for a table of a million rows, beside an fprintf
// loop over the same values and a single fwrite of the same bytes; and, to
// show what the rest of the work costs, the same loop with std::to_chars
// rows, with our conversion called directly and with rows that need no
// conversion at all.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_values.hpp"
#include "block_output/block_output.hpp"
#include "conio/detail/float_text.hpp"
#include "groove/groove.hpp"
#include "reference_rule.hpp"
#include "temporary_file.hpp"

namespace {

constexpr double BENCH_ANGULAR_INC = 0.00009;  // 90 / 0.00009 + 1 rows
// The whole groove run's table: 900,001 rows, counted first as groove
// counts them.
constexpr double WHOLE_RUN_ANGULAR_INC = 0.00009999999;
constexpr std::uint32_t WHOLE_RUN_ROWS = 900001;

// The increment of the benchmark running now.
double table_increment = BENCH_ANGULAR_INC;

const std::string& table_path() {
    static const bench::temporary_file table("CUTPATH.OUT");
    return table.path();
}

// The groove every table here is of: groove's defaults in angular steps,
// and the radii the peers' loops derive as groove's writer does.
groove::groove_inputs inputs;
double groove_radius = 0;
double tool_diameter = 0;
double angular_inc = 0;
double tool_radius = 0;
double path_radius = 0;
groove::table_file outfile;

void set_default_groove() {
    inputs = groove::groove_inputs{1.0, 0.25, false, table_increment};
    groove_radius = inputs.groove_radius;
    tool_diameter = inputs.tool_diameter;
    angular_inc = inputs.increment;
    tool_radius = tool_diameter * groove::HALF;
    path_radius = groove_radius - tool_radius;
}

bool write_ours() {
    set_default_groove();
    // The peers do not sync their files either.
    if (!groove::table_open(outfile, table_path().c_str(), groove::table_sync::left_to_the_system))
        return false;
    groove::write_table(outfile, inputs);
    return groove::table_close(outfile);
}

void check_against_reference();

void ours(benchmark::State& state) {
    // Once, before the first run is timed.
    static const bool checked = (check_against_reference(), true);
    benchmark::DoNotOptimize(checked);
    for (auto _ : state) {
        if (!write_ours()) state.SkipWithError("cannot write the table file");
    }
    state.counters["rows"] = 1000001;
}

// The same lines through fprintf, with the CR LF line ends of our file
// (text mode on POSIX would write LF only).
void c_library(benchmark::State& state) {
    set_default_groove();
    for (auto _ : state) {
        std::FILE* file = std::fopen(table_path().c_str(), "wb");
        std::fprintf(file, "Groove radius = %.4f in\r\n", groove_radius);
        std::fprintf(file, "Lathe tool diameter = %.4f in\r\n", tool_diameter);
        std::fprintf(file, "\r\n%6s  %6s\r\n", "X", "DOC");
        const double path_squared = path_radius * path_radius;
        for (double angle = 0.0; angle <= groove::ANGLE_UPPER_BOUND; angle = angle + angular_inc) {
            const double x = path_radius * std::cos(angle * groove::DEG_TO_RAD);
            std::fprintf(file, "%6.3f  %6.3f\r\n", x,
                         std::sqrt(path_squared - x * x) + tool_radius);
        }
        std::fclose(file);
    }
}

// The same rows by std::to_chars (fixed, 3 decimals, right-aligned in six
// characters), which does not implement the rounding rule: what the
// fastest conversion of the standard library costs here.
char* put_in_six(char* to, double value) {
    char text[32];
    const auto length = static_cast<std::size_t>(
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3).ptr - text);
    for (std::size_t i = length; i < 6; ++i) *to++ = ' ';
    std::memcpy(to, text, length);
    return to + length;
}

// Writes the rows of the table, each made by `make_row` into a block of
// the program's size written out whenever it fills.
template <typename MakeRow>
void write_rows(const MakeRow& make_row) {
    static char block[block_output::BLOCK_SIZE];
    std::FILE* file = std::fopen(table_path().c_str(), "wb");
    std::size_t used = 0;
    const double path_squared = path_radius * path_radius;
    for (double angle = 0.0; angle <= groove::ANGLE_UPPER_BOUND; angle = angle + angular_inc) {
        const double x = path_radius * std::cos(angle * groove::DEG_TO_RAD);
        const double doc = std::sqrt(path_squared - x * x) + tool_radius;
        if (sizeof block - used < 64) {
            std::fwrite(block, 1, used, file);
            used = 0;
        }
        used = static_cast<std::size_t>(make_row(block + used, x, doc) - block);
    }
    std::fwrite(block, 1, used, file);
    std::fclose(file);
}

// The rows "%6.3lf  %6.3lf\r\n" with each number written by `put`.
template <char* (*put)(char*, double)>
void rows_put_by(benchmark::State& state) {
    set_default_groove();
    for (auto _ : state) {
        write_rows([](char* to, double x, double doc) {
            to = put(to, x);
            *to++ = ' ';
            *to++ = ' ';
            to = put(to, doc);
            *to++ = '\r';
            *to++ = '\n';
            return to;
        });
    }
}

// The same loop with every row a fixed text of the same length: the
// cosine, the square root and the file, without any conversion.
void unformatted_rows(benchmark::State& state) {
    set_default_groove();
    for (auto _ : state) {
        write_rows([](char* to, double x, double doc) {
            benchmark::DoNotOptimize(x + doc);
            return std::copy_n(" 0.000   0.000\r\n", 16, to);
        });
    }
}

// The same rows through the writer the library chooses for "%6.3lf",
// called through its pointer as a prepared format calls it, without a row
// format around it: how much of our time is the conversion itself. A
// value that writer leaves undecided goes through the whole formatter, as
// in the program.
char* put_six_three(char* to, double value) {
    static const conio::detail::conversion_spec spec{0, 6, 3, conio::detail::length_modifier::l,
                                                     'f'};
    static const conio::detail::quick_fixed_writer writer =
        conio::detail::quick_fixed_writer_for(spec);
    char* const end = writer(to, to + 64, spec, value);
    return end != nullptr ? end : to + conio::format(to, 64, "%6.3lf", value);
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
    for (double angle = 0.0; angle <= groove::ANGLE_UPPER_BOUND;
         angle = angle + angular_inc, ++rows) {
        const double x = path_radius * std::cos(angle * groove::DEG_TO_RAD);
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

// The table part of a whole groove run: the rows counted as the increment
// is checked (the row limit), then the table written.
void whole_run(benchmark::State& state) {
    for (auto _ : state) {
        set_default_groove();
        const geometry::cutpath_input input{tool_radius, path_radius, false, angular_inc};
        if (geometry::count_cutpath_rows(input, groove::MAX_ROWS) != WHOLE_RUN_ROWS) {
            state.SkipWithError("the table does not have its rows");
            break;
        }
        if (!groove::table_open(outfile, table_path().c_str(),
                                groove::table_sync::left_to_the_system)) {
            state.SkipWithError("cannot write the table file");
            break;
        }
        groove::write_table(outfile, inputs);
        if (!groove::table_close(outfile)) state.SkipWithError("cannot write the table file");
    }
    state.counters["rows"] = WHOLE_RUN_ROWS;
}

// The row count alone, as groove checks the increment: its share of the
// whole run.
void row_count(benchmark::State& state) {
    set_default_groove();
    const geometry::cutpath_input input{tool_radius, path_radius, false, angular_inc};
    for (auto _ : state) {
        benchmark::DoNotOptimize(geometry::count_cutpath_rows(input, groove::MAX_ROWS));
    }
}

void with_increment(benchmark::State& state, void (*run)(benchmark::State&), double increment) {
    table_increment = increment;
    run(state);
}

const bool registered = [] {
    const struct {
        const char* name;
        void (*run)(benchmark::State&);
        double increment;
    } tables[] = {
        {"ours/table 1000001 rows", ours, BENCH_ANGULAR_INC},
        {"fprintf/table 1000001 rows", c_library, BENCH_ANGULAR_INC},
        {"fwrite/table 1000001 rows", single_fwrite, BENCH_ANGULAR_INC},
        {"to_chars/table 1000001 rows", rows_put_by<put_in_six>, BENCH_ANGULAR_INC},
        {"unformatted/table 1000001 rows", unformatted_rows, BENCH_ANGULAR_INC},
        {"kernel/table 1000001 rows", rows_put_by<put_six_three>, BENCH_ANGULAR_INC},
        {"ours/groove 900001 rows", whole_run, WHOLE_RUN_ANGULAR_INC},
        {"fprintf/groove 900001 rows", c_library, WHOLE_RUN_ANGULAR_INC},
        {"unformatted/groove 900001 rows", unformatted_rows, WHOLE_RUN_ANGULAR_INC},
        {"count/groove 900001 rows", row_count, WHOLE_RUN_ANGULAR_INC},
    };
    for (const auto& table : tables) {
        benchmark::RegisterBenchmark(table.name, with_increment, table.run, table.increment)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
