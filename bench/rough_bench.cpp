// Machining time, not computing time: the cycle time of the program
// groove-plan writes (its moves at 0.002 in/rev, 500 rpm, rapids at 100
// in/min), reported as each benchmark's manual time in seconds so that the
// ratio table sets it beside its peers. The fixed peer, "plunges_before",
// is the program groove-plan wrote before it roughed (a plunge from the
// clearance to every stop, then one finish arc), from its measured feed
// and rapid lengths: the default groove with both flanks in a 4 in bar
// feeds 29.44 in and rapids 30.19 in, the small sheave groove feeds
// 5.13 in and rapids 5.20 in. "plunge_strategy" is today's plunge
// strategy of the same plan. tests/plan_rough_test.py measures the same
// programs by simulating the material they cut.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "groove-plan/groove_plan.hpp"
#include "groove-plan/lathe_program.hpp"
#include "groove-plan/options.hpp"

namespace {

using arguments = std::vector<const char*>;

constexpr double FEED_PER_MINUTE = 0.002 * 500;  // in/min
constexpr double RAPID_PER_MINUTE = 100;
constexpr double SECONDS_PER_MINUTE = 60;

double earlier_seconds(double feed_length, double rapid_length) {
    return (feed_length / FEED_PER_MINUTE + rapid_length / RAPID_PER_MINUTE) * SECONDS_PER_MINUTE;
}

plan::groove_plan planned;

// The program's cycle time, or -1 when the plan is refused.
double program_seconds(const arguments& given) {
    arguments argv{"groove-plan", "-f",  "gcode",   "--feed", "0.002",
                   "--rpm",       "500", "--rapid", "100"};
    argv.insert(argv.end(), given.begin(), given.end());
    plan::plan_options options;
    const plan::parse_outcome parsed =
        plan::parse_options(static_cast<int>(argv.size()), argv.data(), options);
    if (!parsed.run || plan::make_plan(options, planned).status != plan::EXIT_WRITTEN) return -1;
    return plan::cycle_time_of(planned).seconds;
}

void program(benchmark::State& state, const arguments& given) {
    for (auto pass : state) {
        const double seconds = program_seconds(given);
        if (seconds < 0) {
            state.SkipWithError("the plan was refused");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void fixed(benchmark::State& state, double seconds) {
    for (auto pass : state) state.SetIterationTime(seconds);
}

const arguments DEFAULT_GROOVE = {"--od", "4", "--flanks", "both"};
const arguments SHEAVE_GROOVE = {"-R", "0.206",    "-d",   "0.25",   "--od",
                                 "3",  "--flanks", "both", "--cusp", "0.0005"};

const bool registered = [] {
    const struct {
        const char* job;
        const arguments* given;
        double before;
    } jobs[] = {
        {"cycle time default groove (s)", &DEFAULT_GROOVE, earlier_seconds(29.44, 30.19)},
        {"cycle time sheave groove (s)", &SHEAVE_GROOVE, earlier_seconds(5.13, 5.20)},
    };
    for (const auto& job : jobs) {
        const arguments rough = *job.given;
        arguments plunge = rough;
        plunge.insert(plunge.end(), {"--strategy", "plunge"});
        const std::string job_name = std::string("/") + job.job;
        for (const auto* who : {"ours", "plunge_strategy"}) {
            benchmark::RegisterBenchmark((who + job_name).c_str(), program,
                                         std::string(who) == "ours" ? rough : plunge)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
        benchmark::RegisterBenchmark(("plunges_before" + job_name).c_str(), fixed, job.before)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    return true;
}();

}  // namespace
