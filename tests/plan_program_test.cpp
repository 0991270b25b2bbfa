// groove-plan end to end, through its real binary: refusals, help and
// version, the cutpath format against groove's own CUTPATH.OUT, and how the
// output file is replaced.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "program_runner.hpp"

namespace {

namespace fs = std::filesystem;

struct plan_result {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> files;  // what the run directory holds afterwards
};

// Runs groove-plan with the arguments in a fresh directory (or the given
// one); prepare lays files in place first.
plan_result run_plan(const std::vector<std::string>& arguments,
                     const std::function<void(const fs::path&)>& prepare = {},
                     const std::function<void(const fs::path&)>& inspect = {},
                     const std::function<void()>& in_child = {}) {
    char pattern[] = "/tmp/groove-plan-test-XXXXXX";
    const fs::path directory = mkdtemp(pattern);
    const fs::path run_directory = directory / "run";
    fs::create_directory(run_directory);
    if (prepare) prepare(run_directory);
    const fs::path out_path = directory / "stdout";
    const fs::path err_path = directory / "stderr";
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(run_directory.c_str()) != 0) _exit(127);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (in_child) in_child();
        std::vector<char*> argv{const_cast<char*>("groove-plan")};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(GROOVE_PLAN_PROGRAM, argv.data());
        _exit(127);
    }
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    plan_result result;
    if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    result.out = read_whole(out_path);
    result.err = read_whole(err_path);
    if (inspect) inspect(run_directory);
    for (const auto& entry : fs::directory_iterator(run_directory)) {
        result.files.push_back(entry.path().filename().string());
    }
    std::error_code error;
    fs::remove_all(directory, error);
    return result;
}

std::size_t line_count(const std::string& text) {
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

TEST(PlanRefusals, OneLineOnStandardErrorAndNothingWritten) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* names;  // what the line must name
    } cases[] = {
        {{"--bogus"}, 2, "--bogus"},
        {{"extra"}, 2, "extra"},
        {{"-R"}, 2, "--radius"},
        {{"-R", "abc"}, 2, "--radius abc"},
        {{"-R", "0"}, 2, "--radius 0"},
        {{"-R", "-1"}, 2, "--radius -1"},
        {{"-R", "1e200"}, 2, "--radius 1e200"},
        {{"-d", "inf"}, 2, "--tool inf"},
        {{"-d", "nan"}, 2, "--tool nan"},
        {{"--step-x", "0"}, 2, "--step-x 0"},
        {{"--step-deg", "-5"}, 2, "--step-deg -5"},
        {{"--cusp", "0x"}, 2, "--cusp 0x"},
        {{"--step-x", "0.1", "--step-deg", "5"}, 2, "--step-x and --step-deg"},
        {{"--cusp", "0.001", "--max-cut", "0.1"}, 2, "--cusp and --max-cut"},
        {{"--step-x", "1e-7"}, 2, "--step-x 1e-7"},
        {{"--step-deg", "0.00009"}, 2, "--step-deg 0.00009"},
        {{"--step-deg", "0.00018", "--flanks", "both"}, 2, "--step-deg 0.00018"},
        {{"--cusp", "1e-13"}, 2, "--cusp 1e-13"},
        {{"-f", "xml"}, 2, "xml"},
        {{"-u", "ft"}, 2, "ft"},
        {{"--flanks", "three"}, 2, "three"},
        {{"-f", "gcode"}, 2, "gcode"},
        {{"--od", "4", "--bore", "4"}, 2, "--od and --bore"},
        {{"--zc", "1"}, 2, "--zc 1"},
        {{"--dial", "radius"}, 2, "--dial radius"},
        {{"--od", "4", "--centre-depth", "-0.1"}, 2, "--centre-depth -0.1"},
        {{"--feed", "3"}, 2, "--feed 3"},
        {{"--decimals", "12"}, 2, "--decimals 12"},
        {{"--decimals", "2.5"}, 2, "--decimals 2.5"},
        {{"-f", "gcode", "--od", "4", "--dial", "radius"}, 2, "--dial radius"},
        {{"-f", "cutpath", "-u", "mm"}, 2, "--units mm"},
        {{"-f", "cutpath", "--od", "4"}, 2, "--od 4"},
        {{"-f", "cutpath", "--fit"}, 2, "--fit"},
        {{"-f", "cutpath", "--cusp", "0.001"}, 2, "--cusp 0.001"},
        {{"-f", "cutpath", "--max-cut", "0.1"}, 2, "--max-cut 0.1"},
        {{"-f", "cutpath", "--flanks", "both"}, 2, "--flanks both"},
        {{"-f", "cutpath", "--decimals", "3"}, 2, "--decimals 3"},
        {{"-f", "cutpath", "--step-x", "1e-7"}, 2, "--step-x 1e-7"},
        {{"-d", "2.5"}, 3, "--tool 2.5"},
        {{"-f", "cutpath", "-d", "2.5"}, 3, "--tool 2.5"},
        {{"-f", "dxf", "--od", "4", "--dial", "radius"}, 2, "--dial radius"},
        {{"-f", "dxf", "--od", "4", "--feed", "0.002"}, 2, "--feed 0.002"},
        {{"-f", "dxf", "-d", "2.5"}, 3, "--tool 2.5"},
        // A part arc: both ends, in order, within the groove, one sweep
        // with its own surface, no program yet.
        {{"--from-deg", "30"}, 2, "--from-deg 30: a part arc needs both"},
        {{"--to-deg", "150"}, 2, "--to-deg 150: a part arc needs both"},
        {{"--from-deg", "-5", "--to-deg", "150"}, 2, "--from-deg -5"},
        {{"--from-deg", "30", "--to-deg", "180.5"}, 2, "--to-deg 180.5"},
        {{"--from-deg", "30", "--to-deg", "inf"}, 2, "--to-deg inf"},
        {{"--from-deg", "120", "--to-deg", "60"}, 2, "--from-deg 120 and --to-deg 60"},
        {{"--from-deg", "45", "--to-deg", "45"}, 2, "--from-deg 45 and --to-deg 45"},
        {{"--from-deg", "30", "--to-deg", "150", "--flanks", "both"}, 2, "--flanks both"},
        {{"--from-deg", "30", "--to-deg", "150", "--od", "4", "--centre-depth", "0.1"},
         2,
         "--centre-depth 0.1"},
        {{"--from-deg", "30", "--to-deg", "150", "--od", "4", "--strategy", "rough-finish"},
         2,
         "--strategy rough-finish"},
        {{"-f", "gcode", "--od", "4", "--from-deg", "30", "--to-deg", "150", "--stepover", "0.05"},
         2,
         "--stepover 0.05"},
        {{"-f", "gcode", "--od", "4", "--from-deg", "100", "--to-deg", "180"},
         2,
         "--from-deg 100 --to-deg 180"},
        {{"-f", "gcode", "--od", "4", "--from-deg", "0", "--to-deg", "60"},
         2,
         "--from-deg 0 --to-deg 60"},
        {{"-f", "gcode", "--od", "4", "--from-deg", "30", "--to-deg", "150", "--decimals", "2",
          "--feed", "0.01"},
         2,
         "--decimals 2"},
        {{"-f", "cutpath", "--from-deg", "30", "--to-deg", "150"}, 2, "--from-deg 30"},
        {{"--from-deg", "30", "--to-deg", "150", "--cusp", "1e-13"}, 2, "--cusp 1e-13"},
        {{"--from-deg", "60", "--to-deg", "120", "--od", "0.2"}, 3, "--od 0.2"},
        // Several grooves: a count with a pitch, neighbours apart, the
        // rows of all within the limit, every groove behind the face.
        {{"--count", "3"}, 2, "--count 3: several grooves need --pitch"},
        {{"--pitch", "2"}, 2, "--pitch 2: needs --count"},
        {{"--count", "0", "--pitch", "2"}, 2, "--count 0"},
        {{"--count", "2.5", "--pitch", "2"}, 2, "--count 2.5"},
        {{"--count", "1001", "--pitch", "2"}, 2, "--count 1001"},
        {{"--count", "2", "--pitch", "nan"}, 2, "--pitch nan"},
        {{"-f", "cutpath", "--count", "2", "--pitch", "2"}, 2, "--count 2"},
        {{"--count", "1000", "--pitch", "2", "--step-deg", "0.01"}, 2, "--count 1000"},
        {{"--count", "3", "--pitch", "1.5"},
         3,
         "--pitch 1.5: neighbouring grooves overlap by 0.5000 in"},
        {{"--count", "2", "--pitch", "0"},
         3,
         "--pitch 0: neighbouring grooves overlap by 2.0000 in"},
        {{"-R", "0.5", "--from-deg", "30", "--to-deg", "150", "--count", "2", "--pitch", "-0.8"},
         3,
         "--pitch -0.8: neighbouring grooves overlap by 0.0660 in"},
        {{"-f", "gcode", "--od", "4", "--zc", "-3", "--face", "0", "--count", "3", "--pitch", "-2"},
         3,
         "--face 0"},
        {{"-f", "csv", "-R", "0.1", "-d", "0.5"}, 3, "--tool 0.5"},
        // A grid too coarse to hold the finish within the form's tolerance
        // without cutting into it names the decimals that do.
        {{"-f", "gcode", "--od", "4", "--decimals", "1", "--feed-per-min", "2"},
         2,
         "at 1 decimal no finish on the grid keeps within 0.0001 in of the form without "
         "cutting into it; give --decimals 3 or more"},
        {{"-f", "gcode", "--dialect", "g1", "-u", "mm", "--od", "100", "--decimals", "2",
          "--feed-per-min", "30"},
         2,
         "within 0.0025 mm of the form without cutting into it; give --decimals 3 or more"},
        // Convex forms and balls.
        {{"--shape", "bulge"}, 2, "--shape"},
        {{"--neck", "0.3"}, 2, "--neck 0.3: needs --ball"},
        {{"--ball", "0.5", "--shape", "groove"}, 2, "--shape groove"},
        {{"--ball", "-1"}, 2, "--ball -1"},
        {{"--ball", "0.5", "-R", "1"}, 2, "--radius 1"},
        {{"--ball", "0.5", "--od", "1"}, 2, "--od 1"},
        {{"--ball", "0.5", "--from-deg", "0", "--to-deg", "90"}, 2, "--from-deg 0"},
        {{"--shape", "convex", "--flanks", "both"}, 2, "--flanks both"},
        {{"--shape", "convex", "--od", "2", "--centre-depth", "0.1"}, 2, "--centre-depth 0.1"},
        {{"--ball", "0.5", "--count", "2", "--pitch", "3"}, 2, "--count 2: --ball D turns one"},
        {{"--shape", "convex", "-R", "0.5", "-d", "0.125", "--step-deg", "10", "--count", "3",
          "--pitch", "1.1"},
         3,
         "--pitch 1.1: neighbouring convex forms' cuts overlap by 0.1430 in"},
        // The table states no convex form's cutting: its program does.
        {{"--shape", "convex", "--od", "2", "--feed", "0.001"},
         2,
         "--feed 0.001: only a convex form's program (-f gcode) states"},
        {{"--ball", "0.5", "--strategy", "plunge"},
         2,
         "--strategy plunge: only a convex form's program (-f gcode) states"},
        {{"--ball", "0.5", "-f", "gcode", "--dialect", "g1", "--feed-per-min", "5", "--decimals",
          "3"},
         2,
         "--dialect g1: at 3 decimals no chords"},
        {{"-u", "mm", "--ball", "2", "-d", "0.5", "-f", "gcode", "--dialect", "g1",
          "--feed-per-min", "50", "--decimals", "2"},
         2,
         "--dialect g1: at 2 decimals no chords"},
        {{"--ball", "0.5", "-f", "gcode", "--strategy", "rough-finish"},
         2,
         "--strategy rough-finish: a convex form is cut a plunge per stop"},
        {{"--ball", "0.5", "-f", "gcode", "--peck", "0.01"}, 2, "--peck 0.01"},
        {{"--ball", "0.5", "-f", "gcode", "--decimals", "2"}, 2, "--decimals 2"},
        {{"--ball", "0.5", "-f", "gcode", "--face", "0"}, 2, "--face 0"},
        {{"--ball", "0.5", "-d", "0.0625", "-f", "gcode", "--step-deg", "30"},
         3,
         "--max-finish 0.03"},
        {{"-f", "cutpath", "--ball", "0.5"}, 2, "--ball 0.5"},
        {{"--ball", "0.5", "--neck", "0.5"}, 3, "--neck 0.5: as wide as the ball (--ball 0.5)"},
        {{"--ball", "0.5", "-d", "0.0625", "--neck", "0.05"},
         3,
         "--neck 0.05: below the tool's reach, the nose's diameter 0.0625"},
        {{"--ball", "0.2"}, 3, "--neck 0.1: below the tool's reach, the nose's diameter 0.25"},
        {{"--shape", "convex", "--od", "1.5"}, 3, "--od 1.5"},
        {{"-f", "gcode", "--od", "1.5"}, 3, "--od 1.5"},
        {{"--od", "2", "--centre-depth", "0.01"}, 3, "--od 2"},
        {{"-f", "gcode", "--bore", "1", "--face", "0", "--clearance", "0.6"}, 3, "--clearance 0.6"},
        // A lathe program's own options: a bad value, a missing partner, a
        // dialect that cannot honour it, a size or feed the printed
        // decimals cannot hold, a tool that cannot enter the bore.
        {{"-f", "gcode", "--od", "4", "--feed", "0.05"}, 2, "--feed 0.05: above 0.02 in"},
        {{"-f", "gcode", "--od", "4", "-u", "mm", "--feed", "0.6"}, 2, "--feed-per-min"},
        {{"-f", "gcode", "--od", "4", "--feed", "0.01", "--feed-per-min", "2"},
         2,
         "--feed and --feed-per-min"},
        {{"-f", "gcode", "--od", "4", "--feed", "abc"}, 2, "--feed abc"},
        {{"-f", "gcode", "--od", "4", "--feed-per-min", "-1"}, 2, "--feed-per-min -1"},
        {{"-f", "gcode", "--od", "4", "--feed-per-min", "inf"}, 2, "--feed-per-min inf"},
        {{"-f", "gcode", "--od", "4", "--rpm", "abc"}, 2, "--rpm abc"},
        {{"-f", "gcode", "--od", "4", "--rpm", "0"}, 2, "--rpm 0"},
        {{"-f", "gcode", "--od", "4", "--rpm", "nan"}, 2, "--rpm nan"},
        {{"-f", "gcode", "--od", "4", "--rpm", "300.5"}, 2, "--rpm 300.5"},
        {{"-f", "gcode", "--od", "4", "--rpm", "300", "--css", "400"}, 2, "--rpm and --css"},
        {{"-f", "gcode", "--od", "4", "--css", "400"}, 2, "--css 400: needs --max-rpm"},
        {{"-f", "gcode", "--od", "4", "--css", "-4", "--max-rpm", "2000"}, 2, "--css -4"},
        {{"-f", "gcode", "--od", "4", "--css", "400", "--max-rpm", "inf"}, 2, "--max-rpm inf"},
        {{"-f", "gcode", "--od", "4", "--max-rpm", "2000"}, 2, "--max-rpm 2000: needs --css"},
        {{"-f", "gcode", "--od", "4", "--tool-number", "0"}, 2, "--tool-number 0"},
        {{"-f", "gcode", "--od", "4", "--tool-number", "100"}, 2, "--tool-number 100"},
        {{"-f", "gcode", "--od", "4", "--program-number", "10000"}, 2, "--program-number 10000"},
        {{"-f", "gcode", "--od", "4", "--face", "inf"}, 2, "--face inf"},
        {{"-f", "gcode", "--od", "4", "--rapid", "0"}, 2, "--rapid 0"},
        {{"-f", "gcode", "--od", "4", "--clearance", "-1"}, 2, "--clearance -1"},
        {{"-f", "gcode", "--od", "4", "--spindle", "up"}, 2, "up"},
        {{"-f", "gcode", "--od", "4", "--coolant", "oil"}, 2, "oil"},
        {{"-f", "gcode", "--od", "4", "--end", "away"}, 2, "away"},
        {{"-f", "gcode", "--bore", "2"}, 2, "--bore 2: -f gcode needs --face"},
        {{"-f", "gcode", "--od", "4", "--decimals", "5"}, 2, "--decimals 5"},
        {{"-f", "gcode", "--od", "4", "-u", "mm", "--decimals", "4"}, 2, "--decimals 4"},
        {{"-f", "gcode", "--od", "4", "--dialect", "g1", "--decimals", "5", "--feed-per-min", "2"},
         2,
         "--decimals 5"},
        {{"-f", "gcode", "--od", "4", "--dialect", "g1"}, 2, "--dialect g1"},
        {{"-f", "gcode", "--od", "4", "--dialect", "g1", "--feed", "0.002"}, 2, "--feed 0.002"},
        {{"-f", "gcode", "--od", "4", "--dialect", "g1", "--feed-per-min", "2", "--css", "400",
          "--max-rpm", "2000"},
         2,
         "--css 400"},
        {{"-f", "gcode", "--od", "4", "--dialect", "g1", "--feed-per-min", "2", "--end", "home"},
         2,
         "--end home"},
        {{"-f", "gcode", "--od", "4", "--dialect", "linuxcnc", "--program-number", "5"},
         2,
         "--program-number 5"},
        // Where the tool is called and the work offset: two numbers clear
        // of the part, a control that calls tools and keeps offsets.
        {{"-f", "gcode", "--od", "4", "--index", "6"}, 2, "--index"},
        {{"-f", "gcode", "--od", "4", "--index", "6", "--face", "0"}, 2, "--index"},
        {{"-f", "gcode", "--od", "4", "--index", "6", "abc"}, 2, "--index abc: not a number"},
        {{"-f", "gcode", "--od", "4", "--index", "-6", "2"}, 3, "--index -6 2: X is a diameter"},
        {{"-f", "gcode", "--od", "4", "--index", "4", "2"},
         3,
         "--index 4 2: the tool would cross the part between there and the cut; give X at least "
         "4.1 (the clearance diameter)"},
        {{"-f", "gcode", "--od", "4", "--face", "1", "--index", "3", "1"},
         3,
         "give X at least 4.1 (the clearance diameter) or Z at least 1.175 (in front of the face)"},
        {{"-f", "gcode", "--bore", "2", "--face", "0.5", "--index", "10", "0.5"},
         3,
         "--index 10 0.5: the tool would cross the part between there and the bore; give Z at "
         "least 0.675"},
        {{"-f", "gcode", "--od", "4", "--dialect", "g1", "--feed-per-min", "2", "--end", "stay",
          "--index", "6", "2"},
         2,
         "--index 6 2: cannot be honoured by --dialect g1"},
        {{"-f", "gcode", "--od", "4", "--dialect", "g1", "--feed-per-min", "2", "--work-offset",
          "G54"},
         2,
         "--work-offset G54: cannot be honoured by --dialect g1"},
        {{"-f", "gcode", "--od", "4", "--work-offset", "G53"}, 2, "G53 not in {G54,"},
        {{"-f", "table", "--od", "4", "--work-offset", "G54"}, 2, "--work-offset G54"},
        {{"-f", "gcode", "--od", "4", "--index", "1e17", "2"}, 2, "--index 1E+17"},
        // A program too long to write: its blocks counted before it is made.
        {{"-f", "gcode", "--od", "4", "--stepover", "0.0001", "--flanks", "both", "--peck",
          "0.0001"},
         2,
         "more than 10000000; made long by --stepover 0.0001, --peck 0.0001"},
        {{"-f", "csv", "--od", "4", "--flanks", "one", "--strategy", "plunge", "--step-deg",
          "0.0001", "--peck", "0.001"},
         2,
         "-f csv: the program would hold about"},
        {{"-f", "gcode", "--od", "1e17"}, 2, "--od 1E+17"},
        // Sizes whose last decimal a double no longer holds, in every
        // format whose rows print them (cutpath takes groove's own limit).
        {{"-f", "table", "-R", "1e150", "-d", "1e149"}, 2, "--radius 1E+150"},
        {{"-f", "csv", "--od", "1e17"}, 2, "--od 1E+17"},
        {{"-f", "svg", "--step-x", "1e12", "-R", "1e12", "--decimals", "4"}, 2, "--radius 1E+12"},
        {{"-f", "table", "--od", "4", "--zc", "1e15", "--decimals", "2"}, 2, "--zc 1E+15"},
        {{"-f", "gcode", "--od", "4", "--zc", "1e12"}, 2, "--zc 1E+12"},
        // A feed too fine to write within 0.5% at the most decimals a feed takes.
        {{"-f", "gcode", "--od", "4", "--decimals", "0", "--feed", "1e-10"},
         2,
         "--feed 1E-10: too fine"},
        {{"-f", "gcode", "--od", "4", "--feed-per-min", "4e-10"}, 2, "--feed-per-min 4E-10"},
        {{"-f", "gcode", "--od", "4", "--finish-feed", "9e-10"}, 2, "--finish-feed 9E-10"},
        {{"-f", "csv", "--od", "4", "--feed", "0.002"}, 2, "--feed 0.002"},
        {{"-f", "table", "--rpm", "300"}, 2, "--rpm 300: needs --od"},
        {{"-f", "table", "--od", "4", "--coolant", "flood"}, 2, "--coolant flood"},
        {{"-f", "gcode", "--bore", "0.1", "--face", "0", "--zc", "-1"}, 3, "--bore 0.1"},
        {{"-f", "gcode", "--bore", "0.6", "--face", "0", "--zc", "-1", "--clearance", "0.2"},
         3,
         "--bore 0.6"},
        {{"-f", "gcode", "--od", "4", "--zc", "-5", "--face", "-10"}, 3, "--face -10"},
        // An allowance that leaves no roughing arc: the advice is below it.
        {{"-f", "gcode", "--od", "4", "-R", "0.01", "-d", "0.02", "--max-finish", "0.05"},
         3,
         "--allowance 0.01: it leaves no roughing arc in a groove of radius 0.01; give less than "
         "0.01"},
        // The cutting's options, and what roughing and finishing refuse.
        {{"-f", "gcode", "--od", "4", "--strategy", "rough"}, 2, "rough"},
        {{"-f", "gcode", "--od", "4", "--stepover", "abc"}, 2, "--stepover abc"},
        {{"-f", "gcode", "--od", "4", "--stepover", "0"}, 2, "--stepover 0"},
        {{"-f", "gcode", "--od", "4", "--allowance", "-0.01"}, 2, "--allowance -0.01"},
        {{"-f", "gcode", "--od", "4", "--peck", "inf"}, 2, "--peck inf"},
        {{"-f", "gcode", "--od", "4", "--peck-retract", "0.01"}, 2, "--peck-retract 0.01: needs"},
        {{"-f", "gcode", "--od", "4", "--dwell", "nan"}, 2, "--dwell nan"},
        {{"-f", "gcode", "--od", "4", "--approach", "-1"}, 2, "--approach -1"},
        {{"-f", "gcode", "--od", "4", "--finish-feed", "0.05"}, 2, "--finish-feed 0.05"},
        {{"-f", "gcode", "--od", "4", "--max-finish", "0"}, 2, "--max-finish 0"},
        {{"-f", "gcode", "--od", "4", "--strategy", "plunge", "--stepover", "0.1"},
         2,
         "--stepover 0.1: needs --strategy rough-finish"},
        {{"-f", "table", "--strategy", "rough-finish"}, 2, "--strategy rough-finish: needs --od"},
        {{"-f", "csv", "--od", "4", "--from-deg", "30", "--to-deg", "150", "--strategy",
          "rough-finish"},
         2,
         "--strategy rough-finish"},
        // A flat insert: its sizes against each other and the groove.
        {{"-f", "table", "--insert", "0.25", "--corner", "0.13"}, 2, "--corner 0.13: above half"},
        {{"-f", "table", "--insert", "0.01"}, 2, "--corner 0.008: above half"},
        {{"-f", "table", "--corner", "0.03"}, 2, "--corner 0.03: needs --insert"},
        {{"-f", "table", "-d", "0.25", "--insert", "0.25"}, 2, "--tool and --insert"},
        {{"-f", "cutpath", "--insert", "0.25"}, 2, "--insert 0.25"},
        {{"-f", "svg", "--insert", "0.25", "--shape", "convex"}, 2, "--insert 0.25: a convex"},
        {{"-f", "svg", "--insert", "0.25", "--from-deg", "30", "--to-deg", "150"},
         2,
         "--insert 0.25: a part arc"},
        // An insert's roughing steps within its flat, the roughing arc wide
        // enough for it.
        {{"-f", "gcode", "--od", "4", "--insert", "0.25", "--corner", "0.03", "--strategy",
          "rough-finish", "--stepover", "0.2"},
         3,
         "--stepover 0.2: wider than the insert's flat (0.19"},
        {{"-f", "gcode", "--od", "4", "-R", "0.2", "--insert", "0.3", "--corner", "0.03",
          "--strategy", "rough-finish", "--allowance", "0.06", "--max-finish", "1"},
         3,
         "--allowance 0.06: the roughing arc (radius 0.14) is narrower than half the insert "
         "(width 0.3); give at most 0.05 or --strategy plunge"},
        {{"-f", "gcode", "--od", "4", "-R", "0.3", "--insert", "0.6", "--corner", "0.05"},
         3,
         "--allowance 0.01: the roughing arc (radius 0.29) is narrower than half the insert"},
        {{"-f", "table", "-R", "0.1", "--insert", "0.25", "--corner", "0.12"},
         3,
         "--corner 0.12: the insert's corner radius is larger"},
        {{"-f", "csv", "-R", "0.1", "--insert", "0.25", "--corner", "0.05"},
         3,
         "--insert 0.25: an insert of this width is wider"},
        {{"-f", "table", "--insert", "0.25", "--corner", "0.03", "--cusp", "0.004"},
         3,
         "--cusp 0.004: the insert's flat bottom leaves 0.004664 in"},
        // However small the strip, the least --cusp is named, never 0.
        {{"-f", "table", "--insert", "0.2", "--corner", "0.0999", "--cusp", "1e-12"},
         3,
         "--cusp 1e-12: the insert's flat bottom leaves 0.000000006 in"},
        // An insert's plunge plan too coarse for the finish: roughing is offered.
        {{"-f", "gcode", "--od", "4", "--insert", "0.25", "--corner", "0.03", "--strategy",
          "plunge"},
         3,
         "(the ridges between the stops); give a smaller step, a larger --max-finish or "
         "--strategy rough-finish\n"},
        {{"-f", "gcode", "--od", "4", "--stepover", "0.3"}, 3, "--stepover 0.3"},
        {{"-f", "gcode", "--od", "4", "--allowance", "0.03"}, 3, "--allowance 0.03"},
        {{"-f", "gcode", "--od", "4", "-R", "0.2", "--allowance", "0.25", "--max-finish", "1"},
         3,
         "--allowance 0.25"},
        {{"-f", "gcode", "--od", "40", "-R", "10", "-d", "0.01", "--max-finish", "0.0001"},
         3,
         "--max-finish 0.0001"},
        {{"-f", "gcode", "--od", "4", "--strategy", "plunge", "--step-deg", "30"},
         3,
         "--max-finish 0.03"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), {"-o", "out.txt"});
        std::string trace;
        for (const std::string& argument : arguments) trace += argument + " ";
        SCOPED_TRACE(trace);
        const plan_result run = run_plan(arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.files.empty());
        EXPECT_EQ(run.err.rfind("groove-plan: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.names), std::string::npos) << run.err;
        // The hint follows a usage error only.
        EXPECT_EQ(line_count(run.err), c.status == 2 ? 2u : 1u) << run.err;
        if (c.status == 2) {
            EXPECT_NE(run.err.find("\nTry 'groove-plan --help' for more information.\n"),
                      std::string::npos);
        }
    }
}

// A length is read from decimal digits only: strtod's hexadecimal (0x1.8p1
// would be 3) is refused with the usual line, and so are inf and nan; a
// decimal number with an exponent is a length like any other.
TEST(PlanRefusals, OnlyDecimalNumbersAreLengths) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* line;  // the first line on standard error, or nullptr
    } cases[] = {
        {{"-R", "0x1.8p1"}, 2, "groove-plan: --radius 0x1.8p1: not a decimal number\n"},
        {{"-R", "-0X3"}, 2, "groove-plan: --radius -0X3: not a decimal number\n"},
        {{"-d", " 0x.4p0"}, 2, "groove-plan: --tool  0x.4p0: not a decimal number\n"},
        {{"--step-x", "0x1p-4"}, 2, "groove-plan: --step-x 0x1p-4: not a decimal number\n"},
        {{"--cusp", "0x1p-10"}, 2, "groove-plan: --cusp 0x1p-10: not a decimal number\n"},
        {{"-f", "gcode", "--od", "0x4"}, 2, "groove-plan: --od 0x4: not a decimal number\n"},
        {{"-R", "inf"}, 2, "groove-plan: --radius inf: must be a finite number above 0\n"},
        {{"-R", "nan"}, 2, "groove-plan: --radius nan: must be a finite number above 0\n"},
        {{"--zc", "infinity"}, 2, "groove-plan: --zc infinity: must be a finite number\n"},
        {{"-R", "3"}, 0, nullptr},
        {{"-R", "0.3e1"}, 0, nullptr},
    };
    const plan_result three = run_plan({"-o", "-", "-R", "3"});
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), {"-o", "-"});
        SCOPED_TRACE(arguments[2] + " " + arguments[3]);
        const plan_result run = run_plan(arguments);
        EXPECT_EQ(run.status, c.status);
        if (c.line != nullptr) {
            EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.line);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(line_count(run.err), 2u) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out, three.out);
        }
    }
}

TEST(PlanRefusals, UnwritableOutputIsStatusOneNamingTheFile) {
    for (const char* target : {"missing/out.txt", "/dev/full"}) {
        SCOPED_TRACE(target);
        const plan_result run = run_plan({"-o", target});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(line_count(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find(target), std::string::npos) << run.err;
        EXPECT_TRUE(run.files.empty());
    }
}

TEST(PlanRun, HelpAndVersionGoToStandardOutput) {
    const plan_result help = run_plan({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* option :
         {"--radius",  "--tool",  "--units",     "--step-x", "--step-deg", "--cusp",
          "--max-cut", "--fit",   "--flanks",    "--od",     "--bore",     "--centre-depth",
          "--zc",      "--zref",  "--dial",      "--format", "--output",   "--decimals",
          "--dialect", "--feed",  "--clearance", "--finish", "--version",  "--force",
          "--insert",  "--corner"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // The defaults of the words that had none said.
    for (const char* said :
         {"(default both; -f cutpath: one, groove's own table)", "right (+r) (default centre)"}) {
        EXPECT_NE(help.out.find(said), std::string::npos) << said << help.out;
    }
    const plan_result version = run_plan({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("groove-plan " GROOVE_EXPECTED_VERSION
                                        "\nCopyright (c) 2026 The groove developers\n"))
        << version.out;
    EXPECT_EQ(version.err, "");
}

// A step option the strategy does not lay out the program's cuts by gives
// one note line on standard error where the output shows the program; the
// output is written all the same.
TEST(PlanRun, AStepTheProgramDoesNotUseIsNoted) {
    const char* note =
        "groove-plan: note: --cusp 0.001 lays out the stops, not the rough-finish program's cuts "
        "(its roughing steps by --stepover); --strategy plunge cuts at the stops\n";
    const struct {
        std::vector<std::string> arguments;
        bool noted;
    } cases[] = {
        {{"-f", "gcode", "--od", "4", "--cusp", "0.001"}, true},
        {{"-f", "gcode", "--od", "4", "--cusp", "0.001", "--strategy", "rough-finish"}, true},
        {{"--od", "4", "--cusp", "0.001"}, true},
        {{"-f", "svg", "--od", "4", "--cusp", "0.001"}, true},
        {{"-f", "csv", "--od", "4", "--cusp", "0.001", "--strategy", "rough-finish"}, true},
        {{"-f", "gcode", "--od", "4", "--cusp", "0.001", "--strategy", "plunge"}, false},
        {{"-f", "gcode", "--od", "4"}, false},
        {{"--cusp", "0.001"}, false},
        {{"-f", "csv", "--od", "4", "--cusp", "0.001"}, false},
        {{"-f", "dxf", "--od", "4", "--cusp", "0.001"}, false},
        {{"-f", "gcode", "--od", "4", "--from-deg", "30", "--to-deg", "150", "--cusp", "0.001"},
         false},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& argument : c.arguments) trace += argument + " ";
        SCOPED_TRACE(trace);
        const plan_result result = run_plan(c.arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_FALSE(result.out.empty());
        // Beside it at most other notes (a deep plunge's), each a line.
        const std::size_t at = result.err.find(note);
        EXPECT_EQ(at != std::string::npos, c.noted) << result.err;
        if (at != std::string::npos) {
            EXPECT_EQ(result.err.find(note, at + 1), std::string::npos) << result.err;
        }
        std::size_t from = 0;
        while (from < result.err.size()) {
            EXPECT_EQ(result.err.compare(from, 19, "groove-plan: note: "), 0) << result.err;
            from = result.err.find('\n', from) + 1;
            if (from == 0) break;
        }
    }
}

TEST(PlanCutpath, EqualsGroovesWorkedFiles) {
    EXPECT_EQ(run_plan({"-f", "cutpath", "--step-x", "0.0625"}).out, golden("linear_defaults.out"));
    EXPECT_EQ(run_plan({"-f", "cutpath"}).out, golden("angular_defaults.out"));
    EXPECT_EQ(run_plan({"-f", "cutpath", "--step-deg", "5", "--flanks", "one", "-u", "in"}).out,
              golden("angular_defaults.out"));
}

TEST(PlanCutpath, EqualsGroovesFileForOtherInputs) {
    const struct {
        const char* groove_input;
        std::vector<std::string> arguments;
    } cases[] = {
        {"\n\nl\n0.1\n", {"--step-x", "0.1"}},
        {"\n\nl\n1\n", {"--step-x", "1"}},
        {"\n\na\n7\n", {"--step-deg", "7"}},
        {"\n\na\n0.1\n", {"--step-deg", "0.1"}},
        {"\n\na\n0.2\n", {"--step-deg", "0.2"}},
        {"1.5\n0.5\nl\n0.05\n", {"-R", "1.5", "-d", "0.5", "--step-x", "0.05"}},
        {"0.03125\n0.00015\nl\n0.001\n", {"-R", "0.03125", "-d", "0.00015", "--step-x", "0.001"}},
        {"1\n2\na\n\n", {"-R", "1", "-d", "2"}},
        {"1\n2\nl\n\n", {"-R", "1", "-d", "2", "--step-x", "0.0625"}},
        {"150\n0.25\nl\n100\n", {"-R", "150", "-d", "0.25", "--step-x", "100"}},
        {"2\n0.75\na\n2.5\n", {"--radius=2", "--tool=0.75", "--step-deg=2.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groove_input);
        const program_result groove = run_groove(c.groove_input);
        ASSERT_EQ(groove.status, 0);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), {"-f", "cutpath"});
        const plan_result plan = run_plan(arguments);
        EXPECT_EQ(plan.status, 0);
        EXPECT_EQ(plan.err, "");
        EXPECT_EQ(plan.out, groove.file);
        // The same bytes into a file.
        arguments.insert(arguments.end(), {"-o", "CUTPATH.OUT"});
        std::string file;
        run_plan(arguments, {}, [&file](const fs::path& directory) {
            file = read_whole(directory / "CUTPATH.OUT");
        });
        EXPECT_EQ(file, groove.file);
    }
}

TEST(PlanOutput, ReplacesAWholeFileAndLeavesNoTemporary) {
    const plan_result first = run_plan({"-f", "csv"});
    ASSERT_EQ(first.status, 0);
    std::string replaced;
    const plan_result run = run_plan(
        {"-f", "csv", "-o", "out.csv"},
        [](const fs::path& directory) {
            std::ofstream(directory / "out.csv") << "old text that is longer than nothing\n";
        },
        [&replaced](const fs::path& directory) { replaced = read_whole(directory / "out.csv"); });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(replaced, first.out);
    EXPECT_EQ(run.files, std::vector<std::string>{"out.csv"});
}

TEST(PlanOutput, RefusedRunLeavesTheOldFileWhole) {
    std::string kept;
    const plan_result run = run_plan(
        {"-d", "3", "-o", "out.txt"},
        [](const fs::path& directory) { std::ofstream(directory / "out.txt") << "old\n"; },
        [&kept](const fs::path& directory) { kept = read_whole(directory / "out.txt"); });
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(kept, "old\n");
    EXPECT_EQ(run.files, std::vector<std::string>{"out.txt"});
}

TEST(PlanOutput, FailedWriteLeavesTheOldFileAndNoTemporary) {
    // A file size limit makes the writes fail part way (EFBIG, its signal
    // ignored), as a full disk would.
    std::string kept;
    const plan_result run = run_plan(
        {"-f", "csv", "--step-deg", "0.001", "-o", "out.csv"},
        [](const fs::path& directory) { std::ofstream(directory / "out.csv") << "old\n"; },
        [&kept](const fs::path& directory) { kept = read_whole(directory / "out.csv"); },
        [] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100000, 100000};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(kept, "old\n");
    EXPECT_EQ(run.files, std::vector<std::string>{"out.csv"});
    EXPECT_EQ(line_count(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("out.csv: cannot write: File too large"), std::string::npos) << run.err;
}

TEST(PlanOutput, FailedWriteToANewNameLeavesNothing) {
    // Nothing is made at the name until the output is whole: no empty file.
    const plan_result run =
        run_plan({"-f", "csv", "--step-deg", "0.001", "-o", "out.csv"}, {}, {}, [] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100000, 100000};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.files.empty());
    EXPECT_NE(run.err.find("out.csv: cannot write: File too large"), std::string::npos) << run.err;
}

TEST(PlanOutput, SymbolicLinkStaysALink) {
    const std::string expected = run_plan({}).out;
    bool still_link = false;
    std::string through_link;
    const plan_result run = run_plan(
        {"-o", "link.txt"},
        [](const fs::path& directory) {
            fs::create_directory(directory / "real");
            std::ofstream(directory / "real" / "table.txt") << "old\n";
            fs::create_symlink("real/table.txt", directory / "link.txt");
        },
        [&](const fs::path& directory) {
            still_link = fs::is_symlink(directory / "link.txt");
            through_link = read_whole(directory / "real" / "table.txt");
        });
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(still_link);
    EXPECT_EQ(through_link, expected);
}

TEST(PlanOutput, WritesThroughAFifo) {
    const std::string expected = run_plan({"-f", "gcode", "--od", "4"}).out;
    std::string received;
    std::thread reader;
    const plan_result run = run_plan(
        {"-f", "gcode", "--od", "4", "-o", "pipe"},
        [&](const fs::path& directory) {
            const fs::path pipe = directory / "pipe";
            ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
            reader = std::thread([pipe, &received] { received = read_whole(pipe); });
        },
        [&](const fs::path& directory) {
            // Should the program never have opened the FIFO, the reader
            // is let go rather than left waiting.
            const int unblock = open((directory / "pipe").c_str(), O_WRONLY | O_NONBLOCK);
            if (unblock >= 0) close(unblock);
            reader.join();
        });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(received, expected);
    EXPECT_FALSE(expected.empty());
}

// In the child before exec: the process id written to `path` with
// async-signal-safe calls only (the parent has threads).
void write_own_pid(const char* path) {
    char digits[24];
    std::size_t length = 0;
    for (long pid = getpid(); pid > 0; pid /= 10)
        digits[length++] = static_cast<char>('0' + pid % 10);
    char text[24];
    for (std::size_t i = 0; i < length; ++i) text[i] = digits[length - 1 - i];
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (descriptor < 0) return;
    // A failed write leaves the file empty: the watcher then reports it.
    [[maybe_unused]] const ssize_t written = write(descriptor, text, length);
    close(descriptor);
}

// Sends `number` to the program once a file beside out.csv has grown (the
// temporary file being written); false when none was seen within the time.
bool signal_while_writing(const fs::path& directory, int number) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string pid = read_whole(directory.parent_path() / "pid");
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(directory, error)) {
            if (pid.empty() || entry.path().filename() == "out.csv") continue;
            if (fs::file_size(entry.path(), error) > 0) {
                return kill(static_cast<pid_t>(std::stol(pid)), number) == 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST(PlanOutput, SignalWhileWritingLeavesTheOldFileAndNoTemporary) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        std::thread watcher;
        std::atomic<bool> signalled = false;
        std::string kept;
        // About a million rows: seconds of writing into the temporary file.
        const plan_result run = run_plan(
            {"-f", "csv", "--step-deg", "0.0001", "--flanks", "one", "--od", "2", "-o", "out.csv"},
            [&](const fs::path& directory) {
                std::ofstream(directory / "out.csv") << "old\n";
                watcher = std::thread([&signalled, directory, number] {
                    signalled = signal_while_writing(directory, number);
                });
            },
            [&](const fs::path& directory) {
                watcher.join();
                kept = read_whole(directory / "out.csv");
            },
            [] {
                // None of them may come in ignored from what runs the tests.
                for (const int ending : {SIGINT, SIGTERM, SIGHUP}) signal(ending, SIG_DFL);
                write_own_pid("../pid");
            });
        EXPECT_TRUE(signalled);
        EXPECT_EQ(run.status, -1);  // ended by the signal, not by an exit
        EXPECT_EQ(kept, "old\n");
        EXPECT_EQ(run.files, std::vector<std::string>{"out.csv"});
    }
}

TEST(PlanOutput, DashIsStandardOutput) {
    const plan_result run = run_plan({"-f", "svg", "-o", "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("<?xml", 0), 0u);
    EXPECT_TRUE(run.files.empty());
}

}  // namespace
