// groove-plan in process, the process's start left out. Every form and
// tool in every format (table, CSV, G-code, SVG, DXF) at about a million
// rows, each parsed, planned (every gap's cusp), written and put in its
// file's place as the program does it but for the sync to the disk (the
// peers do not sync either), beside a floor loop that computes the same
// stops and writes as many bytes in rows of the same lengths with no cusp
// and no conversion. And --cusp plans of every form and tool, searched and
// written as tables: the slowest searches there are, and plans of about a
// million rows. And a rough-finish program, whose cost should not depend on
// a --step-deg its roughing does not use, at a fine step beside a coarse
// one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "block_output/block_output.hpp"
#include "geometry/stops.hpp"
#include "groove-plan/groove_plan.hpp"
#include "groove-plan/options.hpp"
#include "groove-plan/writers.hpp"
#include "platform/files.hpp"
#include "temporary_file.hpp"

namespace {

using arguments = std::vector<const char*>;

block_output::file output;
plan::groove_plan planned;

const std::string& output_path() {
    static const bench::temporary_file file("plan.out");
    return file.path();
}

// Parses, plans and writes as groove-plan does; false on any refusal or
// failure.
bool run_ours(const arguments& given) {
    arguments argv{"groove-plan"};
    argv.insert(argv.end(), given.begin(), given.end());
    plan::plan_options options;
    const plan::parse_outcome parsed =
        plan::parse_options(static_cast<int>(argv.size()), argv.data(), options);
    if (!parsed.run || plan::make_plan(options, planned).status != plan::EXIT_WRITTEN) return false;
    platform::output_request request;
    request.sync = false;
    if (!block_output::open(output, output_path().c_str(), request)) return false;
    switch (options.format) {
        case plan::output_format::table: plan::write_table(planned, output); break;
        case plan::output_format::csv: plan::write_csv(planned, output); break;
        case plan::output_format::gcode: plan::write_gcode(planned, output); break;
        case plan::output_format::svg: plan::write_svg(planned, output); break;
        case plan::output_format::dxf: plan::write_dxf(planned, output); break;
        default: return false;
    }
    return block_output::close(output);
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Our output cut where the stops' rows begin and end: the text before
// them, each stop's bytes, and the text after them.
struct row_layout {
    std::string head;
    std::vector<std::uint32_t> rows;
    std::string tail;
    bool whole = false;  // the cuts were found
};

std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find('\n', from);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(from, next - from));
        from = next;
    }
    return lines;
}

// A table's and a CSV's stops are their last lines, one each. A G-code's
// plunges have as many lines as its writer needs for each (a Z move only
// where Z changes, pecks, approaches), and a picture's or a drawing's
// stops several elements apart (a ridge, a nose): there the whole output
// is shared out over the stops, as many bytes in all.
row_layout layout_of(const std::string& bytes, std::uint32_t stops, bool shared) {
    row_layout layout;
    if (stops == 0) return layout;
    if (shared) {
        const std::size_t share = bytes.size() / stops;
        const std::size_t rest = bytes.size() % stops;
        for (std::uint32_t stop = 0; stop < stops; ++stop) {
            layout.rows.push_back(static_cast<std::uint32_t>(share + (stop < rest ? 1 : 0)));
        }
        layout.whole = true;
        return layout;
    }
    const std::vector<std::string> lines = lines_of(bytes);
    if (lines.size() < stops) return layout;
    const std::size_t first = lines.size() - stops;
    for (std::size_t line = 0; line < first; ++line) layout.head += lines[line];
    for (std::size_t line = first; line < lines.size(); ++line) {
        layout.rows.push_back(static_cast<std::uint32_t>(lines[line].size()));
    }
    layout.whole = true;
    return layout;
}

// The same stops, each row a fixed text of its length, through a block of
// the program's size written out whenever it fills.
bool write_floor(const row_layout& layout, const geometry::stop_plan& stops) {
    static char block[block_output::BLOCK_SIZE];
    static const std::string filler(sizeof block, '0');
    std::FILE* file = std::fopen(output_path().c_str(), "wb");
    if (file == nullptr) return false;
    std::fwrite(layout.head.data(), 1, layout.head.size(), file);
    std::size_t used = 0;
    const std::uint32_t count = stops.stop_count();
    for (std::uint32_t index = 0; index < count; ++index) {
        const geometry::stop at = geometry::stop_at(stops, index);
        benchmark::DoNotOptimize(at);
        const std::uint32_t length = layout.rows[index];
        if (sizeof block - used < length) {
            std::fwrite(block, 1, used, file);
            used = 0;
        }
        std::memcpy(block + used, filler.data(), std::min<std::size_t>(length, sizeof block));
        used += length;
    }
    std::fwrite(block, 1, used, file);
    std::fwrite(layout.tail.data(), 1, layout.tail.size(), file);
    return std::fclose(file) == 0;
}

// Each form and tool at about a million rows: its plan's options, and
// those its G-code needs as well (a stock to cut from; a concave form's
// roughing a plunge per stop, so that the program cuts at the stops the
// floor walks).
struct form_case {
    const char* name;
    arguments plan;
    arguments gcode;
};
const form_case FORMS[] = {
    // 90 / 0.00009000009 + 1 stops, one flank.
    {"groove",
     {"--flanks", "one", "--step-deg", "0.00009000009"},
     {"--od", "4", "--strategy", "plunge"}},
    {"insert",
     {"--insert", "0.2", "--corner", "0.03", "--flanks", "one", "--step-deg", "0.00009000009"},
     {"--od", "4", "--strategy", "plunge"}},
    {"convex",
     {"--shape", "convex", "-R", "1", "-d", "0.25", "--step-deg", "0.00017"},
     {"--od", "4"}},
    {"ball", {"--ball", "1", "--step-deg", "0.00018"}, {}},
    {"part arc", {"--from-deg", "30", "--to-deg", "150", "--step-deg", "0.00013"}, {"--od", "4"}},
    {"3 grooves",
     {"--count", "3", "--pitch", "2.5", "--flanks", "one", "--step-deg", "0.0003"},
     {"--od", "4", "--strategy", "plunge"}},
};
const char* const FORMATS[] = {"table", "csv", "gcode", "svg", "dxf"};

arguments arguments_of(const form_case& form, const char* format) {
    arguments given{"-f", format};
    given.insert(given.end(), form.plan.begin(), form.plan.end());
    if (std::string(format) == "gcode")
        given.insert(given.end(), form.gcode.begin(), form.gcode.end());
    return given;
}

void ours(benchmark::State& state, const arguments& given) {
    for (auto _ : state) {
        if (!run_ours(given)) state.SkipWithError("groove-plan refused or failed");
    }
    state.counters["rows"] = planned.stops.stop_count();
}

void floor(benchmark::State& state, const arguments& given) {
    if (!run_ours(given)) {
        state.SkipWithError("groove-plan refused or failed");
        return;
    }
    const std::string bytes = file_bytes(output_path());
    const bool lines = std::find(given.begin(), given.end(), std::string("table")) != given.end() ||
                       std::find(given.begin(), given.end(), std::string("csv")) != given.end();
    const geometry::stop_plan stops = planned.stops;
    const row_layout layout = layout_of(bytes, stops.stop_count(), !lines);
    if (!layout.whole) {
        state.SkipWithError("the output's rows were not found");
        return;
    }
    if (!write_floor(layout, stops) || file_bytes(output_path()).size() != bytes.size()) {
        state.SkipWithError("the floor's file is not as long as ours");
        return;
    }
    for (auto _ : state) {
        if (!write_floor(layout, stops)) state.SkipWithError("cannot write the floor's file");
    }
}

// --cusp: the two slowest searches the search had (noses apart, the bands
// decide every ridge: -R 10 -d 0.005 --cusp 0.01, and -u mm -R 1.91034
// -d 0.000251701 --cusp 0.0213229 --flanks both), a plan of 990,636 rows
// (--cusp 2.2e-12), and bands deciding over 157,079 rows (-d 0.00001
// --cusp 0.00002); and plans of nearly a million rows whose noses do not
// meet, so that the bands decide every ridge: one flank and both, inches
// and millimetres, a target far above the tool (the count well below where
// the noses meet) and a part arc.
const arguments CUSP_WIDE_GROOVE = {"-R", "10", "-d", "0.005", "--cusp", "0.01"};
const arguments CUSP_FINE_TOOL = {"-u",          "mm",     "-R",        "1.91034",  "-d",
                                  "0.000251701", "--cusp", "0.0213229", "--flanks", "both"};
const arguments CUSP_MILLION = {"--flanks", "one", "--cusp", "2.2e-12"};
const arguments CUSP_BANDS = {"-R", "1", "-d", "0.00001", "--cusp", "0.00002"};
const arguments CUSP_BANDS_MILLION = {"--flanks", "one",       "-R",     "1",
                                      "-d",       "0.0000016", "--cusp", "0.000003"};
const arguments CUSP_BANDS_BOTH = {"-R",     "1",        "-d",       "0.0000032",
                                   "--cusp", "0.000004", "--flanks", "both"};
const arguments CUSP_BANDS_MM = {"--flanks", "one", "-u",      "mm",     "-R",
                                 "25",       "-d",  "0.00004", "--cusp", "0.0001"};
const arguments CUSP_BANDS_MM_BOTH = {"-u",      "mm",     "-R",     "25",       "-d",
                                      "0.00008", "--cusp", "0.0001", "--flanks", "both"};
const arguments CUSP_BANDS_WIDE_TARGET = {"--flanks", "one",       "-R",     "1",
                                          "-d",       "0.0000016", "--cusp", "0.0003"};
const arguments CUSP_BANDS_PART_ARC = {"-R",     "1",          "-d", "0.0000016", "--cusp",
                                       "0.0003", "--from-deg", "1",  "--to-deg",  "91"};

// The other tools and forms at fine targets. An insert's flat leaves a strip
// at the centre line whatever the steps, so its corners nearly meet.
const arguments CUSP_INSERT = {"--insert", "0.2", "--corner", "0.0999", "--cusp", "6e-8"};
const arguments CUSP_INSERT_FINE = {"-R",       "0.1",      "--insert", "0.01",
                                    "--corner", "0.004999", "--cusp",   "1e-9"};
const arguments CUSP_CONVEX = {"--shape", "convex", "-R", "1", "-d", "0.25", "--cusp", "1e-10"};
const arguments CUSP_BALL = {"--ball", "1", "--cusp", "1e-10"};

// The insert's rough-finish program is the same at both steps.
const arguments ROUGH_FINE_STEP = {"-f",       "gcode", "--od",     "4",   "--insert",   "0.2",
                                   "--corner", "0.03",  "--flanks", "one", "--step-deg", "0.0001"};
const arguments ROUGH_COARSE_STEP = {"-f",       "gcode", "--od",     "4",   "--insert",   "0.2",
                                     "--corner", "0.03",  "--flanks", "one", "--step-deg", "1"};

const bool registered = [] {
    const struct {
        const char* job;
        const arguments* given;
    } jobs[] = {
        {"cusp plan wide groove", &CUSP_WIDE_GROOVE},
        {"cusp plan fine tool", &CUSP_FINE_TOOL},
        {"cusp plan million", &CUSP_MILLION},
        {"cusp plan bands", &CUSP_BANDS},
        {"cusp plan bands million", &CUSP_BANDS_MILLION},
        {"cusp plan bands both flanks", &CUSP_BANDS_BOTH},
        {"cusp plan bands mm", &CUSP_BANDS_MM},
        {"cusp plan bands mm both flanks", &CUSP_BANDS_MM_BOTH},
        {"cusp plan bands wide target", &CUSP_BANDS_WIDE_TARGET},
        {"cusp plan bands part arc", &CUSP_BANDS_PART_ARC},
        {"cusp plan insert", &CUSP_INSERT},
        {"cusp plan insert fine", &CUSP_INSERT_FINE},
        {"cusp plan convex", &CUSP_CONVEX},
        {"cusp plan ball", &CUSP_BALL},
    };
    for (const form_case& form : FORMS) {
        for (const char* format : FORMATS) {
            const std::string job = std::string("groove-plan ") + format + " " + form.name;
            const arguments given = arguments_of(form, format);
            benchmark::RegisterBenchmark(("ours/" + job).c_str(), ours, given)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("floor/" + job).c_str(), floor, given)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const auto& job : jobs) {
        const arguments given = *job.given;
        benchmark::RegisterBenchmark((std::string("ours/") + job.job).c_str(), ours, given)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("ours/rough-finish insert program", ours, ROUGH_FINE_STEP)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("coarse_step/rough-finish insert program", ours, ROUGH_COARSE_STEP)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
