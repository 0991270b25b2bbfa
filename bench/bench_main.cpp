// Runs the benchmarks, then prints for each pair the ratio of our time to
// the peer's (medians when repetitions are asked for) beside its target
// where it has one, and fails when
// any of our outputs differed from the exact reference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_values.hpp"

namespace {

// The ratios we hold ourselves to: at most `ratio` of the peer's time.
struct target {
    const char* job;
    const char* peer;
    double ratio;
};
constexpr target TARGETS[] = {
    {"table ", "unformatted", 2.0},
    {"table ", "fprintf", 0.20},
    {"format ", "to_chars", 0.7},
    {"format ", "fmt_compile", 0.5},
    {"compiled format ", "to_chars", 0.7},
    {"compiled format ", "fmt_compile", 0.35},
    {"format %6.3lf [-1000,1000)", "snprintf", 0.12},
    {"ndec 1", "conio_format+from_chars", 1.0},
    {"groove-plan ", "floor", 4.0},
    // --step-deg 0.0001 against 1 for the same program.
    {"rough-finish insert program", "coarse_step", 1.5},
    {"groove 900001 rows", "unformatted", 1.6},
    {"groove 900001 rows", "fprintf", 0.16},
    // Machining time (rough_bench.cpp): rough-finish against the program of
    // a plunge per stop written before.
    {"cycle time default groove (s)", "plunges_before", 0.5},
    {"cycle time sheave groove (s)", "plunges_before", 0.3},
};

// The times we hold ourselves to where no peer does the same work: at most
// `milliseconds` for each job beginning with `job` (they report in ms).
struct time_target {
    const char* job;
    double milliseconds;
};
constexpr time_target TIME_TARGETS[] = {
    {"cusp plan ", 1000.0},
};

// The target for `job` against `peer`, or 0 when there is none. A
// target's job ending in a blank names every job that begins with it.
double target_for(const std::string& job, const std::string& peer) {
    for (const target& t : TARGETS) {
        const std::string name = t.job;
        const bool matches = name.back() == ' ' ? job.rfind(name, 0) == 0 : job == name;
        if (matches && peer == t.peer) return t.ratio;
    }
    return 0;
}

// Keeps the real time of each benchmark: its median, or its only run.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                failed_.push_back(run.run_name.function_name);
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string name = run.run_name.function_name;
            if (median || times_.count(name) == 0) times_[name] = run.GetAdjustedRealTime();
        }
    }

    void print_ratios() const {
        std::printf("\n%-44s %14s %14s %8s\n", "ours / theirs", "ours", "theirs", "ratio");
        for (const auto& [name, time] : times_) {
            // Ours: "ours/<job>", and "ours_compiled/<job>" shown as
            // "compiled <job>" (the same work through a compiled format).
            const std::size_t slash = name.find('/');
            if (name.rfind("ours", 0) != 0) continue;
            const std::string job = name.substr(slash + 1);
            const std::string shown =
                name.rfind("ours_compiled/", 0) == 0 ? "compiled " + job : job;
            for (const auto& [other, other_time] : times_) {
                const std::size_t other_slash = other.find('/');
                if (other.rfind("ours", 0) == 0 || other.substr(other_slash + 1) != job) continue;
                const std::string peer = other.substr(0, other_slash);
                const double ratio = time / other_time;
                const double limit = target_for(shown, peer);
                char verdict[40] = "";
                if (limit > 0)
                    std::snprintf(verdict, sizeof verdict, "  target <= %.2f %s", limit,
                                  ratio <= limit ? "met" : "NOT MET");
                std::printf("%-44s %14.1f %14.1f %8.3f  vs %s%s\n", shown.c_str(), time, other_time,
                            ratio, peer.c_str(), verdict);
            }
            for (const time_target& t : TIME_TARGETS) {
                if (job.rfind(t.job, 0) != 0) continue;
                std::printf("%-44s %11.1f ms  target <= %.0f ms %s\n", job.c_str(), time,
                            t.milliseconds, time <= t.milliseconds ? "met" : "NOT MET");
            }
        }
    }

    // The benchmarks that could not run (a refused plan among them): each
    // is a figure missing from the table, so the run fails.
    const std::vector<std::string>& failed() const { return failed_; }

private:
    std::map<std::string, double> times_;
    std::vector<std::string> failed_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    for (const std::string& name : reporter.failed())
        std::fprintf(stderr, "FAILED to run: %s\n", name.c_str());
    if (bench::mismatch_seen()) {
        std::fprintf(stderr, "FAILED: an output differed from the exact reference\n");
        return 1;
    }
    return reporter.failed().empty() ? 0 : 1;
}
