// groove-plan's writers in process, through its own run and output file
// (so these run under wine too): the worked numbers as each format shows
// them, groove's own file from the cutpath format, and a file replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/ridges.hpp"
#include "groove-plan/gcode_comment.hpp"
#include "groove-plan/groove_plan.hpp"
#include "groove-plan/lathe_program.hpp"
#include "groove-plan/numbers.hpp"
#include "groove-plan/options.hpp"
#include "groove-plan/program_moves.hpp"
#include "groove-plan/program_size.hpp"
#include "groove-plan/run.hpp"
#include "groove-plan/writers.hpp"

namespace {

namespace fs = std::filesystem;

class PlanWriters : public testing::Test {
protected:
    void SetUp() override {
        directory_ = fs::temp_directory_path() /
                     ("groove-plan-writers-" +
                      std::to_string(testing::UnitTest::GetInstance()->random_seed()) +
                      testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory_);
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(directory_, error);
    }

    // Runs groove-plan with the arguments into a file; gives its bytes.
    std::string run(std::vector<std::string> arguments, int expected_status = 0) {
        const std::string target = (directory_ / "out.txt").string();
        arguments.insert(arguments.begin(), "groove-plan");
        arguments.insert(arguments.end(), {"-o", target});
        std::vector<const char*> argv;
        argv.reserve(arguments.size());
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        EXPECT_EQ(plan::plan_run(static_cast<int>(argv.size()), argv.data()), expected_status);
        return read(target);
    }

    // The refusal of a plan (arguments after the program's name), as
    // make_plan gives it.
    static plan::refusal refusal_of(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "groove-plan");
        std::vector<const char*> argv;
        argv.reserve(arguments.size());
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        plan::plan_options options;
        EXPECT_TRUE(plan::parse_options(static_cast<int>(argv.size()), argv.data(), options).run);
        plan::groove_plan planned;
        return plan::make_plan(options, planned);
    }

    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> found;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) found.push_back(line);
        return found;
    }

    static bool has_line(const std::string& text, const std::string& wanted) {
        for (const std::string& line : lines(text)) {
            if (line == wanted) return true;
        }
        return false;
    }

    fs::path directory_;
};

TEST_F(PlanWriters, TableShowsTheWorkedLatheRows) {
    const std::string table =
        run({"--step-x", "0.0625", "--od", "4", "--zc", "-1.5", "--flanks", "one"});
    const struct {
        const char* line;
    } cases[] = {
        {"worst cusp 0.0563 in, between rows 1 and 2"},
        {"  1     0.0000   0.8750   0.1250   0.0563  -0.6250   3.7500"},
        {"  2    21.7868   0.8125   0.4498   0.0237  -0.6875   3.1005  -0.0625    0.6495"},
        {"  3    31.0027   0.7500   0.5757   0.0145  -0.7500   2.8486  -0.0625    0.2519"},
        {" 15    90.0000   0.0000   1.0000           -1.5000   2.0000  -0.0625    0.0045"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(has_line(table, c.line)) << table;
    }
    EXPECT_NE(table.find("warning: the noses of neighbouring stops do not meet (rows 1 and 2"),
              std::string::npos);
}

TEST_F(PlanWriters, TableRowsOfTheLargestExactSizesAreWrittenWhole) {
    // 4.5e11 at 4 decimals is 4.5e15 units of the last decimal, just
    // within the 2^52 a double holds exactly.
    const std::string table =
        run({"-R", "1e11", "-d", "1e10", "--od", "4.5e11", "--step-deg", "45", "--flanks", "one"});
    const std::vector<std::string> all = lines(table);
    std::istringstream last(all.back());
    std::vector<std::string> fields;
    for (std::string field; last >> field;) fields.push_back(field);
    ASSERT_EQ(fields.size(), 8u) << all.back();  // no cusp on the last row
    EXPECT_EQ(fields[3], "100000000000.0000");   // doc: the groove radius
    EXPECT_EQ(fields[5], "250000000000.0000");   // X: 4.5e11 - 2e11
}

TEST_F(PlanWriters, ARepeatedOptionsLastValueCountsAndTheGivenTextIsKeptWhole) {
    EXPECT_EQ(run({"-R", "2", "-d", "0.5", "-R", "1", "--step-deg", "30"}),
              run({"-d", "0.5", "-R", "1", "--step-deg", "30"}));
    EXPECT_EQ(run({"-f", "svg", "-f", "csv", "--od", "3", "--od", "4"}),
              run({"-f", "csv", "--od", "4"}));
    const std::string given = "5.00000000000000000000000000000000000001";
    const std::string table = run({"--step-deg", given});
    EXPECT_NE(table.find("(given " + given + ")"), std::string::npos) << table;
}

// Each word of an option sets the choice it names in the plan's options,
// and a default is the one its option states.
TEST(PlanOptions, EachWordSetsTheChoiceItNames) {
    const auto parsed = [](std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "groove-plan");
        plan::plan_options options;
        EXPECT_TRUE(
            plan::parse_options(static_cast<int>(arguments.size()), arguments.data(), options).run);
        return options;
    };
    using plan::output_format;
    // A program needs a placement.
    const std::pair<std::vector<const char*>, output_format> formats[] = {
        {{"-f", "table"}, output_format::table},
        {{"-f", "csv"}, output_format::csv},
        {{"-f", "gcode", "--od", "4"}, output_format::gcode},
        {{"-f", "svg"}, output_format::svg},
        {{"-f", "cutpath"}, output_format::cutpath},
        {{"-f", "dxf"}, output_format::dxf}};
    for (const auto& [arguments, format] : formats) {
        EXPECT_EQ(parsed(arguments).format, format) << arguments[1];
    }
    EXPECT_EQ(parsed({}).format, output_format::table);
    EXPECT_EQ(parsed({}).unit, plan::length_unit::inch);
    EXPECT_EQ(parsed({"-u", "mm"}).unit, plan::length_unit::millimetre);
    EXPECT_FALSE(parsed({"--flanks", "one"}).both_flanks);
    EXPECT_TRUE(parsed({"--flanks", "both"}).both_flanks);
    EXPECT_FALSE(parsed({"--shape", "groove"}).convex);
    EXPECT_TRUE(parsed({"--shape", "convex"}).convex);
    EXPECT_EQ(parsed({"--od", "4", "--zref", "left"}).where.reference, geometry::z_reference::left);
    EXPECT_EQ(parsed({"--od", "4", "--zref", "right"}).where.reference,
              geometry::z_reference::right);
    EXPECT_EQ(parsed({"--od", "4"}).where.reference, geometry::z_reference::centre);
    EXPECT_EQ(parsed({"--od", "4", "--dial", "radius"}).where.dial, geometry::dial_kind::radius);
    EXPECT_EQ(parsed({"--od", "4"}).where.dial, geometry::dial_kind::diameter);
    EXPECT_EQ(parsed({"--od", "4", "--strategy", "plunge"}).strategy, plan::cut_strategy::plunge);
    EXPECT_EQ(parsed({"--od", "4"}).strategy, plan::cut_strategy::rough_finish);
    EXPECT_FALSE(parsed({"--od", "4", "--finish", "none"}).finish_arc);
    EXPECT_TRUE(parsed({"--od", "4"}).finish_arc);
    // The program's own words.
    const auto program = [&](std::vector<const char*> more) {
        std::vector<const char*> arguments = {"-f", "gcode", "--od", "4"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return parsed(arguments);
    };
    EXPECT_EQ(program({}).dialect, plan::gcode_dialect::fanuc);
    EXPECT_EQ(program({"--dialect", "linuxcnc"}).dialect, plan::gcode_dialect::linuxcnc);
    const plan::plan_options g1 = program({"--dialect", "g1", "--feed-per-min", "5"});
    EXPECT_EQ(g1.dialect, plan::gcode_dialect::g1);
    EXPECT_FALSE(g1.end_home);  // a control without arcs stays
    EXPECT_TRUE(program({}).end_home);
    EXPECT_FALSE(program({"--end", "stay"}).end_home);
    EXPECT_EQ(program({}).coolant, plan::coolant_kind::off);
    EXPECT_EQ(program({"--coolant", "flood"}).coolant, plan::coolant_kind::flood);
    EXPECT_EQ(program({"--coolant", "mist"}).coolant, plan::coolant_kind::mist);
    EXPECT_FALSE(program({"--spindle", "cw"}).spindle_reverse);
    EXPECT_TRUE(program({"--spindle", "ccw"}).spindle_reverse);
    EXPECT_EQ(program({}).work_offset, 0);
    EXPECT_EQ(program({"--work-offset", "G54"}).work_offset, 54);
    EXPECT_EQ(program({"--work-offset", "G59"}).work_offset, 59);
}

TEST_F(PlanWriters, TableStepsForATargetCusp) {
    const struct {
        std::vector<std::string> arguments;
        const char* steps;
        const char* worst;
    } cases[] = {
        {{"--cusp", "0.001", "--flanks", "one"}, "steps: 1.9149 deg", "worst cusp 0.0010 in"},
        {{"--cusp", "0.0005", "--flanks", "one"}, "steps: 1.3636 deg", "worst cusp 0.0005 in"},
        {{"-u", "mm", "--cusp", "0.02", "--flanks", "one"},
         "steps: 1.6667 deg",
         "worst cusp 0.019 mm"},
        {{"-u", "mm", "--cusp", "0.02", "--decimals", "4", "--flanks", "one"},
         "steps: 1.6667 deg",
         "worst cusp 0.0194 mm"},
        {{"--max-cut", "0.1", "--flanks", "one"}, "steps: 6.4286 deg", "worst cusp"},
        {{"--step-x", "0.1", "--fit", "--flanks", "one"},
         "steps: 0.0972 in of x (given 0.1, fitted",
         "worst cusp"},
        // Both flanks: the fewest equal steps over the whole groove, here
        // 19 (no stop at the centre) leaving 0.000456.
        {{"-R", "0.206", "-d", "0.25", "--cusp", "0.0005", "--flanks", "both", "--decimals", "6"},
         "steps: 9.4737 deg",
         "both flanks (edge to far edge), 20 rows\nx:"},
        {{"-R", "0.206", "-d", "0.25", "--cusp", "0.0005", "--flanks", "both", "--decimals", "6"},
         "worst cusp 0.000456 in",
         "worst cusp 0.000456 in"},
        // A target any step meets: the fewest stops.
        {{"-R", "0.5", "-d", "0.75", "--cusp", "0.6", "--flanks", "one"},
         "steps: 90.0000 deg",
         ", 2 rows\n"},
        // One flank short of the centre: its last stop's gap to its mirror
        // image counts (7 degrees: 12 degrees across the centre line).
        {{"--step-deg", "7", "--flanks", "one"},
         "steps: 7.0000 deg",
         "worst cusp 0.0446 in, between row 13 and its mirror image across the centre line"},
        {{"--step-deg", "91", "--flanks", "one"},
         "steps: 91.0000 deg",
         "worst cusp 1.0000 in, between row 1 and"},
        // A convex arc the nose fits at one stop only: no step at all.
        {{"-R", "1", "-d", "0.5", "--shape", "convex", "--from-deg", "80", "--to-deg", "81",
          "--cusp", "0.01"},
         "steps: none, one stop, so no ridge between stops (every ridge at most 0.01 in asked), ",
         ", 1 row\n"},
        {{"-R", "1", "-d", "0.5", "--shape", "convex", "--from-deg", "5", "--to-deg", "10",
          "--max-cut", "0.1"},
         "steps: none, one stop, so no cut along the centre path between stops (at most 0.1 in "
         "asked), ",
         ", 1 row\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        const std::string table = run(c.arguments);
        EXPECT_NE(table.find(c.steps), std::string::npos) << table;
        EXPECT_NE(table.find(c.worst), std::string::npos) << table;
    }
    // And the program's header says the same.
    const std::string program =
        run({"-f", "gcode", "--od", "4", "--zc", "-2", "-R", "1", "-d", "0.5", "--shape", "convex",
             "--from-deg", "80", "--to-deg", "81", "--cusp", "0.01"});
    EXPECT_TRUE(
        has_line(program, "(NO STEPS, ONE STOP, SO NO CUSP BETWEEN STOPS - AT MOST 0.01 ASKED)"))
        << program;
}

TEST_F(PlanWriters, GcodeFinishArcOfTheWorkedExample) {
    // A finish pass down each flank to the centre line: clockwise from the
    // first edge, the other way from the far one.
    const std::string program =
        run({"-f", "gcode", "--strategy", "plunge", "--step-x", "0.0625", "--max-finish", "0.06",
             "--od", "4", "--zc", "-1.5", "--flanks", "both"});
    for (const char* line : {"%", "O1000 (GROOVE-PLAN)", "G20", "N1 G40 G99", "G28 U0.", "G28 W0.",
                             "T0101", "G97 S300 M03", "G0 X4.1000", "G0 Z-0.6250",
                             "G1 X3.7500 F0.0020", "G2 X2.0000 Z-1.5000 I0.0000 K-0.8750 F0.0020",
                             "G0 Z-2.3750", "G3 X2.0000 Z-1.5000 I0.0000 K0.8750 F0.0020", "M30"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(has_line(program, line)) << program;
    }
    const std::string linuxcnc = run({"-f", "gcode", "--dialect", "linuxcnc", "--bore", "20",
                                      "--face", "6", "-u", "mm", "-R", "5", "-d", "3"});
    for (const char* line : {"N1 G7 G18 G21 G90 G40 G95", "T1 M6 G43", "G0 Z8.500", "G0 X18.000",
                             "G3 X30.000 Z0.000 I0.000 K-3.500 F0.050", "M5 M9", "M2"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(has_line(linuxcnc, line)) << linuxcnc;
    }
}

// Every F word of a program, in the order written.
std::vector<std::string> f_words(const std::string& program) {
    std::vector<std::string> words;
    std::istringstream in(program);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '(') continue;
        const std::size_t at = line.find(" F");
        if (at != std::string::npos) words.push_back(line.substr(at + 1));
    }
    return words;
}

// A feed is written at its own resolution, whatever the coordinates'
// decimals: per revolution at least 4 decimals in inches and 3 in
// millimetres, per minute 2 and 1, more until it lies within 0.5% of the
// feed asked; the plunges' feed and the finish feed each so, in every
// dialect and every form.
TEST_F(PlanWriters, GcodeFeedsKeepTheirOwnResolution) {
    const struct {
        std::vector<std::string> arguments;
        const char* feed;    // the plunges' F word
        const char* finish;  // the finish passes' F word
    } cases[] = {
        // (A nose of 0.2 in puts the groove's centre and path on the
        // coarse grids: else they are refused.)
        {{"--od", "4", "-d", "0.2", "--decimals", "2", "--feed", "0.005"}, "F0.0050", "F0.0050"},
        {{"--od", "4", "--decimals", "3", "--feed", "0.0015"}, "F0.0015", "F0.0015"},
        {{"--od", "4", "-d", "0.2", "--decimals", "1"}, "F0.0020", "F0.0020"},
        {{"-u", "mm", "--od", "100", "--decimals", "1"}, "F0.050", "F0.050"},
        {{"-u", "mm", "--od", "100", "--decimals", "0", "--feed", "0.5"}, "F0.500", "F0.500"},
        {{"--od", "4", "-d", "0.2", "--feed", "0.00123456", "--finish-feed", "0.0012345",
          "--decimals", "2"},
         "F0.00123",
         "F0.00123"},
        {{"--dialect", "linuxcnc", "--od", "4", "-d", "0.2", "--decimals", "2", "--finish-feed",
          "0.0015"},
         "F0.0020",
         "F0.0015"},
        {{"--dialect", "g1", "--od", "4", "--feed-per-min", "1.5", "--finish-feed", "0.777"},
         "F1.50",
         "F0.78"},
        {{"--dialect", "g1", "-u", "mm", "--od", "100", "--feed-per-min", "23.45678",
          "--finish-feed", "0.0123"},
         "F23.5",
         "F0.0123"},
        {{"--dialect", "linuxcnc", "-u", "mm", "--od", "100", "--decimals", "0", "--feed-per-min",
          "12.345"},
         "F12.3",
         "F12.3"},
        // Every form: a part arc, a convex form, a ball, an insert, grooves.
        {{"--od", "4", "--from-deg", "30", "--to-deg", "120", "--decimals", "3", "--feed",
          "0.00155"},
         "F0.00155",
         "F0.00155"},
        {{"--od", "4", "--shape", "convex", "-R", "0.5", "--zc", "-1", "--decimals", "4",
          "--finish-feed", "0.0015"},
         "F0.0020",
         "F0.0015"},
        {{"--ball", "1", "--zc", "-1", "-d", "0.125", "--decimals", "4", "--feed", "0.0013"},
         "F0.0013",
         "F0.0013"},
        {{"--dialect", "linuxcnc", "--od", "4", "--insert", "0.125", "--decimals", "4", "--feed",
          "0.0015", "--finish-feed", "0.0025"},
         "F0.0015",
         "F0.0025"},
        {{"--dialect", "g1", "--od", "4", "--count", "2", "--pitch", "2.5", "--decimals", "4",
          "--feed-per-min", "0.8", "--finish-feed", "0.3333"},
         "F0.80",
         "F0.333"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"-f", "gcode"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(testing::PrintToString(arguments));
        const std::string program = run(arguments);
        const std::vector<std::string> words = f_words(program);
        ASSERT_FALSE(words.empty()) << program;
        EXPECT_EQ(words.front(), c.feed) << program;
        EXPECT_EQ(words.back(), c.finish) << program;
        for (const std::string& word : words) {
            EXPECT_TRUE(word == c.feed || word == c.finish) << word;
        }
    }
}

// The header's cycle time is counted at the feed written: two feeds that
// write the same F words make the same program, header and all.
TEST_F(PlanWriters, GcodeCycleTimeIsCountedAtTheFeedWritten) {
    const struct {
        std::vector<std::string> asked, written;
    } cases[] = {
        {{"--feed", "0.00123456"}, {"--feed", "0.00123"}},
        {{"--feed", "0.0020099", "--finish-feed", "0.001496"}, {"--finish-feed", "0.0015"}},
        {{"-u", "mm", "--od", "100", "--feed-per-min", "12.345"},
         {"-u", "mm", "--od", "100", "--feed-per-min", "12.3"}},
        {{"--dialect", "g1", "--feed-per-min", "1.2345", "--shape", "convex", "-R", "0.5", "--zc",
          "-1"},
         {"--dialect", "g1", "--feed-per-min", "1.23", "--shape", "convex", "-R", "0.5", "--zc",
          "-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.asked));
        std::vector<std::string> asked = {"-f", "gcode", "--od", "4"};
        std::vector<std::string> written = asked;
        asked.insert(asked.end(), c.asked.begin(), c.asked.end());
        written.insert(written.end(), c.written.begin(), c.written.end());
        const std::string program = run(asked);
        EXPECT_NE(program.find("(CYCLE TIME ABOUT "), std::string::npos) << program;
        EXPECT_EQ(program, run(written));
    }
}

// A comment keeps upper case letters, digits, blanks and . , + - / and
// nothing else, whatever its text holds.
TEST(PlanComments, KeepOnlyWhatEveryControlReads) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"GROOVE-PLAN", "(GROOVE-PLAN)\n"},
        {"X4.1000 + 0.5, 1/2", "(X4.1000 + 0.5, 1/2)\n"},
        {"A; B: C'S = D", "(A B CS  D)\n"},
        {"(NESTED) lower case%\t\"", "(NESTED  )\n"},
        {"", "()\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const plan::comment_line line = plan::comment_of_text(c.text);
        EXPECT_EQ(std::string(line.text, line.length), c.line);
    }
    const plan::comment_line formatted = plan::comment_of("Z%.1f; %s", -1.25, "FORM'S");
    EXPECT_EQ(std::string(formatted.text, formatted.length), "(Z-1.3 FORMS)\n");
    for (int character = 1; character < 256; ++character) {
        const char as_char = static_cast<char>(character);
        const bool expected = (as_char >= 'A' && as_char <= 'Z') ||
                              (as_char >= '0' && as_char <= '9') ||
                              std::string(" .,+-/").find(as_char) != std::string::npos;
        EXPECT_EQ(plan::kept_in_comment(as_char), expected) << character;
    }
}

// Every comment of every form's program, with each tool, in each dialect,
// holds only those characters: the man page promises it, and ";" or ":"
// ends a block or names a program to a Fanuc-family control.
TEST_F(PlanWriters, GcodeCommentsHoldOnlyWhatEveryControlReads) {
    const std::vector<std::vector<std::string>> plans = {
        {"--od", "4"},
        {"--od", "4", "--strategy", "plunge", "--flanks", "both", "--peck", "0.2", "--dwell",
         "0.5"},
        {"--bore", "3", "--face", "0", "-R", "0.5", "--zc", "-1", "--zref", "left"},
        {"--od", "4", "--from-deg", "30", "--to-deg", "120"},
        {"--od", "4", "--from-deg", "30", "--to-deg", "120", "--strategy", "plunge"},
        {"--od", "4", "--count", "3", "--pitch", "2.5", "--face", "1", "--finish", "none"},
        {"--od", "4", "--insert", "0.125", "--flanks", "both", "--zref", "right"},
        {"--od", "4", "--insert", "0.125", "--strategy", "plunge", "--fit", "--cusp", "0.002"},
        {"--od", "4", "--shape", "convex", "-R", "0.5", "--zc", "-1", "--face", "0.5"},
        {"--bore", "4", "--face", "0", "--shape", "convex", "-R", "0.5", "--zc", "-1"},
        {"--od", "4", "--shape", "convex", "-R", "0.5", "--zc", "-1", "--count", "2", "--pitch",
         "1.5", "--max-cut", "0.05"},
        {"--ball", "1", "--zc", "-1", "-d", "0.125", "--dwell", "0.2"},
        {"-u", "mm", "--od", "100", "-R", "25", "-d", "6", "--zc", "-40", "--end", "stay",
         "--coolant", "mist"},
        {"--od", "4", "-R", "0.12503", "-d", "0.25"},
        {"--od", "4", "--stock", "4.2", "--peck", "0.3", "--reach", "1.5"},
    };
    const struct {
        const char* dialect;
        std::vector<std::string> arguments;
    } dialects[] = {
        {"fanuc", {"--css", "300", "--max-rpm", "2000", "--coolant", "flood"}},
        {"linuxcnc", {"--spindle", "ccw", "--index", "250", "100", "--work-offset", "G55"}},
        {"g1", {"--feed-per-min", "2", "--end", "stay"}},
    };
    for (const auto& dialect : dialects) {
        for (const auto& given : plans) {
            std::vector<std::string> arguments = {"-f", "gcode", "--dialect", dialect.dialect};
            arguments.insert(arguments.end(), dialect.arguments.begin(), dialect.arguments.end());
            arguments.insert(arguments.end(), given.begin(), given.end());
            SCOPED_TRACE(testing::PrintToString(arguments));
            const std::string program = run(arguments);
            std::size_t comments = 0;
            for (const std::string& line : lines(program)) {
                const std::size_t open = line.find('(');
                if (open == std::string::npos) {
                    EXPECT_EQ(line.find(')'), std::string::npos) << line;
                    continue;
                }
                ++comments;
                // One comment, at the end of its line.
                ASSERT_EQ(line.back(), ')') << line;
                const std::string inside = line.substr(open + 1, line.size() - open - 2);
                for (const char character : inside) {
                    EXPECT_TRUE(plan::kept_in_comment(character)) << line;
                }
            }
            EXPECT_GT(comments, 10u) << program;
        }
    }
}

// A figure of a program's header shows four significant digits, and no
// fewer decimals than the coordinates.
TEST(PlanFigures, FourSignificantDigitsAndTheCoordinatesDecimals) {
    const struct {
        double value;
        int least;
        const char* text;
    } cases[] = {
        {0.0, 0, "0.000"},        {-0.0, 0, "0.000"},       {1.0, 0, "1.000"},
        {0.875, 0, "0.8750"},     {0.01, 1, "0.01000"},     {0.0099, 0, "0.009900"},
        {-0.25, 0, "-0.2500"},    {9.9994, 0, "9.999"},     {10.0, 0, "10.00"},
        {100.0, 4, "100.0000"},   {2500.0, 3, "2500.000"},  {2500.0, 0, "2500."},
        {123456.0, 0, "123456."}, {1e-7, 0, "0.000000100"}, {1e-12, 0, "0.000"},
        {-1e-12, 0, "0.000"},     {0.005, 6, "0.005000"},   {1.0625, 4, "1.0625"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_STREQ(plan::figure(c.value, c.least).text, c.text);
    }
}

// A bound a reader is told to give at least is rounded up at those
// digits, so that giving the figure is enough, and never shown as 0.
TEST(PlanFigures, ALeastFigureIsRoundedUp) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0046638, "0.004664"},  {0.0046630, "0.004663"}, {0.0025, "0.002500"},
        {0.00250001, "0.002501"}, {5.5e-9, "0.000000006"}, {1e-12, "0.000000001"},
        {59.791, "59.80"},        {1.0, "1.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const plan::number_text least = plan::figure_at_least(c.value);
        EXPECT_STREQ(least.text, c.text);
        EXPECT_GE(std::stod(least.text), c.value);
    }
}

TEST_F(PlanWriters, GcodeHeaderFiguresKeepFourSignificantDigits) {
    const struct {
        std::vector<std::string> arguments;
        std::vector<const char*> lines;
    } cases[] = {
        // (A nose of 0.2 in puts the groove's centre and path on a grid of
        // one decimal: else it is refused.)
        {{"--od", "4", "-d", "0.2", "--decimals", "1"},
         {"(GROOVE RADIUS 1.000, TOOL DIAMETER 0.2000, PATH RADIUS 0.9000, UNITS INCH)",
          "(STEPOVER 0.1146, THE DEFAULT, ALLOWANCE 0.01000, RIDGES UP TO 0.02000 ABOVE THE "
          "ROUGHING ARC)",
          "(EACH CUT FEEDS FROM 0.005000 ABOVE WHERE THE NOSE FIRST MEETS WHAT A CUT LEFT, FROM "
          "0.05000 ABOVE THE RAW STOCK, DIAMETER 4.000)",
          "(OUTSIDE DIAMETER 4.000, ARC CENTRE 0.000 BELOW THE SURFACE, GROOVE CENTRE LINE "
          "Z0.000)",
          "(CLEARANCE DIAMETER 4.1, FEED 0.0020 PER REV)",
          "(CYCLE TIME ABOUT 29 MIN 13 S, RAPIDS AT 100.0 PER MINUTE)"}},
        // (And one of 1 in puts them on a grid of whole inches.)
        {{"--od", "4", "-R", "1.5", "-d", "1", "--zc", "-2", "--decimals", "0", "--feed-per-min",
          "2"},
         {"(GROOVE RADIUS 1.500, TOOL DIAMETER 1.000, PATH RADIUS 1.000, UNITS INCH)",
          "(START WITH THE TOOL AT X5. OR ABOVE)"}},
        {{"--od", "4", "-R", "0.12503", "-d", "0.25", "--feed-per-min", "2"},
         {"(GROOVE RADIUS 0.1250, TOOL DIAMETER 0.2500, PATH RADIUS 0.00003000, UNITS INCH)"}},
        {{"-u", "mm", "--od", "100", "-R", "25", "-d", "6", "--decimals", "0", "--peck", "2"},
         {"(GROOVE RADIUS 25.00, TOOL DIAMETER 6.000, PATH RADIUS 22.00, UNITS MM)",
          "(PECKS OF 2.000, RETRACT 0.5000)"}},
        // The coordinates' decimals where they are more.
        {{"--dialect", "linuxcnc", "--od", "4", "--decimals", "6", "--face", "0.3"},
         {"(STEPOVER 0.127656, THE DEFAULT, ALLOWANCE 0.010000, RIDGES UP TO 0.020000 ABOVE THE "
          "ROUGHING ARC)",
          "(START WITH THE TOOL AT X4.100000 OR ABOVE, OR IN FRONT OF THE FACE AT Z0.475000 OR "
          "MORE)"}},
        {{"--ball", "1", "--zc", "-1", "-d", "0.125", "--decimals", "4"},
         {"(CONVEX FORM RADIUS 0.5000, TOOL DIAMETER 0.1250, PATH RADIUS 0.5625, THE FORM "
          "RADIUS PLUS THE TOOL RADIUS, UNITS INCH)",
          "(THE TIP STOPS ON THE AXIS, SO THE NOSE LEAVES A PIP 0.04193 HIGH ON THE AXIS AT THE "
          "FREE END)"}},
        {{"--od", "4", "--insert", "0.125", "--decimals", "4"},
         {"(GROOVE RADIUS 1.0000, GROOVING INSERT 0.1250 WIDE WITH CORNER RADII 0.008000, CORNER "
          "PATH RADIUS 0.9920, UNITS INCH)",
          "(THE INSERT FLAT BOTTOM LEAVES 0.001500 ABOVE THE ARC AT THE CENTRE LINE, BETWEEN ITS "
          "CORNERS, WHICH NO PASS OF IT REACHES)"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"-f", "gcode"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(testing::PrintToString(arguments));
        const std::string program = run(arguments);
        for (const char* line : c.lines) EXPECT_TRUE(has_line(program, line)) << line << program;
    }
}

// g1 sets neither diameter mode nor the feed's mode: its header says the
// program assumes both; the other dialects set them.
TEST_F(PlanWriters, GOneHeaderStatesTheModesItAssumes) {
    const char* assumed =
        "(ASSUMES THE CONTROL IN DIAMETER MODE AND FEED PER MINUTE - THIS PROGRAM SETS NEITHER)";
    const struct {
        std::vector<std::string> arguments;
        bool states;
    } cases[] = {
        {{"--dialect", "g1", "--feed-per-min", "2"}, true},
        {{"--dialect", "g1", "--feed-per-min", "2", "--shape", "convex", "-R", "0.5", "--zc", "-1"},
         true},
        {{"--dialect", "fanuc"}, false},
        {{"--dialect", "linuxcnc", "--feed-per-min", "2"}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"-f", "gcode", "--od", "4"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(testing::PrintToString(arguments));
        EXPECT_EQ(has_line(run(arguments), assumed), c.states);
    }
}

// A convex form's program is a plunge per stop: --strategy plunge asks
// for the program it writes, with --ball as with --shape convex.
TEST_F(PlanWriters, ConvexProgramTakesThePlungeStrategy) {
    for (const std::vector<std::string>& form :
         {std::vector<std::string>{"--ball", "1", "--zc", "-1", "-d", "0.125"},
          std::vector<std::string>{"--od", "4", "--shape", "convex", "-R", "0.5", "--zc", "-1"}}) {
        SCOPED_TRACE(form[0]);
        std::vector<std::string> arguments = {"-f", "gcode"};
        arguments.insert(arguments.end(), form.begin(), form.end());
        const std::string program = run(arguments);
        ASSERT_NE(program.find("(ONE PLUNGE PER STOP"), std::string::npos) << program;
        arguments.insert(arguments.end(), {"--strategy", "plunge"});
        EXPECT_EQ(run(arguments), program);
    }
}

// A program too long to hold is made twice, its moves added up first, and
// reads the same as one held whole: held not at all, and given up part of
// the way through, for plunges with pecks and a dwell, roughing over several
// grooves, and a part arc with chords.
TEST_F(PlanWriters, GcodeTooLongToHoldIsTheSame) {
    const std::vector<std::vector<const char*>> plans = {
        {"--od", "4", "--strategy", "plunge", "--step-deg", "0.01", "--peck", "0.02", "--dwell",
         "0.3"},
        {"--od", "4", "--flanks", "both", "--count", "3", "--pitch", "2.5", "--face", "1.2",
         "--stepover", "0.003", "--peck", "0.05"},
        {"--dialect", "g1", "--feed-per-min", "2", "--od", "4", "--strategy", "plunge",
         "--from-deg", "30", "--to-deg", "120", "--step-deg", "0.01"},
    };
    const std::string target = (directory_ / "program.nc").string();
    const auto program = [&](const plan::groove_plan& planned, std::size_t most_held) {
        const auto out = std::make_unique<block_output::file>();
        EXPECT_TRUE(
            block_output::open(*out, target.c_str(), platform::output_opening::replace_at_commit));
        plan::write_gcode(planned, *out, most_held);
        EXPECT_TRUE(block_output::close(*out));
        return read(target);
    };
    for (const auto& given : plans) {
        std::vector<const char*> argv = {"groove-plan", "-f", "gcode"};
        argv.insert(argv.end(), given.begin(), given.end());
        plan::plan_options options;
        ASSERT_TRUE(plan::parse_options(static_cast<int>(argv.size()), argv.data(), options).run);
        plan::groove_plan planned;
        ASSERT_EQ(plan::make_plan(options, planned).status, plan::EXIT_WRITTEN);
        const std::string whole = program(planned, plan::MOST_HELD_BYTES);
        ASSERT_GT(whole.size(), block_output::BLOCK_SIZE) << given[1];
        EXPECT_EQ(program(planned, 0), whole) << given[1];
        EXPECT_EQ(program(planned, block_output::BLOCK_SIZE), whole) << given[1];
    }
}

TEST_F(PlanWriters, GcodeWithoutFinishEndsAfterThePlunges) {
    const std::string program = run({"-f", "gcode", "--od", "4", "--finish", "none"});
    EXPECT_EQ(program.find("FINISH PASS"), std::string::npos);
    EXPECT_EQ(program.find("(FINISH,"), std::string::npos);
    EXPECT_EQ(program.find("\nG2 "), std::string::npos);
    const std::vector<std::string> all = lines(program);
    ASSERT_GE(all.size(), 7u);
    // The last plunge's rapid back out, the spindle and coolant off, the
    // return, the end.
    const std::vector<std::string> end(all.end() - 7, all.end());
    EXPECT_EQ(end, (std::vector<std::string>{"G0 X4.1000", "M09", "M05", "G28 U0.", "G28 W0.",
                                             "M30", "%"}));
}

// The program's frame as a lathe programmer writes it: the safety block
// with the work offset when one is asked for, the tool called only at the
// reference point or the tool-change position, and at the end the spindle
// left at a constant rpm after a surface speed and the return to where the
// tool was called; the header says where and in which offset.
TEST_F(PlanWriters, GcodeFrameCallsTheToolAtASafePlace) {
    struct frame_case {
        std::vector<std::string> arguments;
        std::vector<std::string> start;  // the blocks from the first to the spindle's
        std::vector<std::string> end;    // the last blocks, from the spindle's stop
        std::vector<std::string> header;
    };
    const std::vector<frame_case> cases = {
        {{"--od", "4"},
         {"G20", "N1 G40 G99", "G28 U0.", "G28 W0.", "T0101", "G97 S300 M03"},
         {"M09", "M05", "G28 U0.", "G28 W0.", "M30"},
         {"(TOOL CALLED AT THE REFERENCE POINT, X FIRST, THEN Z)",
          "(NO WORK OFFSET SET - THE PROGRAM RUNS IN THE OFFSET THAT IS ACTIVE)",
          "(ENDS AT THE REFERENCE POINT, X FIRST, THEN Z)"}},
        {{"--od", "4", "--css", "400", "--max-rpm", "2000", "--work-offset", "G55", "--index", "6",
          "2", "--coolant", "flood"},
         {"G20", "N1 G40 G99 G55", "G0 X6.0000", "G0 Z2.0000", "T0101", "G50 S2000",
          "G96 S400 M03"},
         {"M09", "M05", "G97", "G0 X6.0000", "G0 Z2.0000", "M30"},
         {"(TOOL CALLED AT THE TOOL-CHANGE POSITION X6.0000 Z2.0000, X FIRST, THEN Z)",
          "(WORK OFFSET G55)",
          "(ENDS AT THE TOOL-CHANGE POSITION X6.0000 Z2.0000, X FIRST, THEN Z)"}},
        {{"--od", "4", "--css", "400", "--max-rpm", "2000", "--end", "stay"},
         {"G20", "N1 G40 G99", "G28 U0.", "G28 W0.", "T0101", "G50 S2000", "G96 S400 M03"},
         {"M09", "M05", "G97", "M30"},
         {"(TOOL CALLED AT THE REFERENCE POINT, X FIRST, THEN Z)"}},
        {{"--dialect",     "linuxcnc", "-u", "mm", "--bore", "30",    "--face", "0",         "--zc",
          "-15",           "-R",       "4",  "-d", "6",      "--css", "120",    "--max-rpm", "2000",
          "--work-offset", "G59"},
         {"N1 G7 G18 G21 G90 G40 G95 G59", "G91 G28 X0.", "G91 G28 Z0.", "G90", "T1 M6 G43",
          "G96 D2000 S120 M3"},
         {"M5 M9", "G97", "G28 X28.000", "G28 Z4.000", "M2"},
         {"(TOOL CALLED AT THE G28 POSITION, X FIRST, THEN Z)", "(WORK OFFSET G59)"}},
        {{"--dialect", "linuxcnc", "--bore", "2", "--face", "0.5", "--index", "1", "3"},
         {"N1 G7 G18 G20 G90 G40 G95", "G0 X1.0000", "G0 Z3.0000", "T1 M6 G43", "G97 S300 M3"},
         {"M5 M9", "G0 X1.0000", "G0 Z3.0000", "M2"},
         {"(TOOL CALLED AT THE TOOL-CHANGE POSITION X1.0000 Z3.0000, X FIRST, THEN Z)"}},
    };
    for (const frame_case& c : cases) {
        SCOPED_TRACE(c.arguments[1] + " " + c.arguments.back());
        std::vector<std::string> arguments = {"-f", "gcode"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const std::string program = run(arguments);
        std::vector<std::string> blocks;
        for (const std::string& line : lines(program)) {
            if (line.empty() || line[0] == '(' || line[0] == '%' || line[0] == 'O') continue;
            blocks.push_back(line);
        }
        ASSERT_GE(blocks.size(), c.start.size() + c.end.size());
        EXPECT_EQ(std::vector<std::string>(blocks.begin(), blocks.begin() + c.start.size()),
                  c.start)
            << program;
        EXPECT_EQ(std::vector<std::string>(blocks.end() - c.end.size(), blocks.end()), c.end)
            << program;
        for (const std::string& line : c.header) EXPECT_TRUE(has_line(program, line)) << line;
    }
    // A control without arcs calls no tool.
    const std::string g1 =
        run({"-f", "gcode", "--dialect", "g1", "--feed-per-min", "2", "--od", "4"});
    EXPECT_EQ(g1.find("TOOL CALLED"), std::string::npos) << g1;
    EXPECT_EQ(g1.find("G28"), std::string::npos) << g1;
}

// Each operation (each groove's cutting, each finish pass) begins at a
// sequence number, N1 on the start's safety block, and every one after the
// first restates the safety block, the spindle and the coolant and comes
// from the clearance diameter (and the front of the face) to where it
// begins, with M01 before it when optional stops are asked for; the header
// says so.
TEST_F(PlanWriters, GcodeOperationsRestartAtTheirSequenceNumbers) {
    struct operations_case {
        std::vector<std::string> arguments;
        std::vector<std::string> restart;  // the blocks from the second operation's number on
        std::size_t operations;
        std::vector<std::string> header;
    };
    const std::vector<operations_case> cases = {
        {{"--od", "4", "--coolant", "mist", "--css", "400", "--max-rpm", "2500", "--work-offset",
          "G56", "--optional-stop"},
         {"M01", "(FINISH PASS, THE FIRST FLANK, DOWN TO THE CENTRE LINE)", "N2 G40 G99 G56",
          "G50 S2500", "G96 S400 M03", "M07", "G0 X4.1000", "G0 Z0.8750"},
         3,
         {"(OPERATIONS AT N1 TO N3, EACH RESTATING THE MODES, SPINDLE, COOLANT AND APPROACH - TO "
          "RESTART AT ONE, HAVE TOOL 1 AND ITS OFFSET IN EFFECT AND THE TOOL WHERE THE PROGRAM "
          "STARTS)",
          "(AN OPTIONAL STOP, M01, BEFORE EACH OPERATION AFTER THE FIRST)"}},
        {{"--dialect", "linuxcnc", "--od", "4", "--face", "1", "--flanks", "both", "--count", "2",
          "--pitch", "3", "--optional-stop"},
         {"M1", "(FINISH PASS, THE FIRST FLANK, DOWN TO THE CENTRE LINE)",
          "N2 G7 G18 G20 G90 G40 G95", "G97 S300 M3", "G0 X4.1000", "G0 Z1.1750", "G0 Z0.8750"},
         6,
         {"(AN OPTIONAL STOP, M1, BEFORE EACH OPERATION AFTER THE FIRST)"}},
        {{"--dialect", "g1", "--feed-per-min", "2", "--od", "4", "--strategy", "plunge",
          "--step-deg", "15", "--max-finish", "1", "--coolant", "flood"},
         {"(FINISH PASS, THE FIRST FLANK, DOWN TO THE CENTRE LINE)", "N2 G90", "M3 S300", "M8",
          "G0 X4.1000", "G0 Z0.8750"},
         3,
         {"(OPERATIONS AT N1 TO N3, EACH RESTATING THE MODES, SPINDLE, COOLANT AND APPROACH - TO "
          "RESTART AT ONE, HAVE THE TOOL WHERE THE PROGRAM STARTS)"}},
        {{"--od", "4", "--finish", "none", "--optional-stop"}, {}, 1, {"(ONE OPERATION, AT N1)"}},
    };
    for (const operations_case& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        std::vector<std::string> arguments = {"-f", "gcode"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const std::string program = run(arguments);
        const std::vector<std::string> all = lines(program);
        std::vector<std::size_t> numbered;
        for (std::size_t index = 0; index < all.size(); ++index) {
            if (all[index].rfind('N', 0) == 0) numbered.push_back(index);
        }
        ASSERT_EQ(numbered.size(), c.operations) << program;
        for (std::size_t k = 0; k < numbered.size(); ++k) {
            // Built by appending: mingw-w64's g++ 12 finds a false overlap
            // (-Wrestrict) in "N" + std::string.
            std::string number = "N";
            number += std::to_string(k + 1);
            number += ' ';
            EXPECT_EQ(all[numbered[k]].rfind(number, 0), 0u) << all[numbered[k]];
        }
        // The first operation's number is on the start's safety block.
        EXPECT_TRUE(all[numbered[0]].find("G40") != std::string::npos ||
                    all[numbered[0]] == "N1 G90")
            << all[numbered[0]];
        if (!c.restart.empty()) {
            const auto from = std::find(all.begin(), all.end(), c.restart.front());
            ASSERT_NE(from, all.end()) << program;
            ASSERT_GE(static_cast<std::size_t>(all.end() - from), c.restart.size());
            EXPECT_EQ(std::vector<std::string>(
                          from, from + static_cast<std::ptrdiff_t>(c.restart.size())),
                      c.restart)
                << program;
        } else {
            EXPECT_EQ(program.find("\nM01\n"), std::string::npos) << program;
        }
        for (const std::string& line : c.header) EXPECT_TRUE(has_line(program, line)) << line;
    }
}

// The blocks a program holds, worked out before it is made: never fewer
// than it writes, and near it, over pecks, roughing, stops, chords, a
// convex form and several grooves; past the limit the program is refused
// in one line naming what makes it long.
TEST_F(PlanWriters, GcodeBlocksCountedBeforeTheProgramIsMade) {
    const std::vector<std::vector<const char*>> plans = {
        {"--od", "4"},
        {"--od", "4", "--flanks", "both", "--peck", "0.013", "--peck-retract", "0.02"},
        {"--od", "4", "--strategy", "plunge", "--step-deg", "0.5", "--peck", "0.05", "--dwell",
         "0.2"},
        {"--bore", "3", "--face", "1", "--zc", "-1.5", "--flanks", "both", "--count", "3",
         "--pitch", "2.5", "--stepover", "0.01", "--peck", "0.00017"},
        {"--dialect", "g1", "--feed-per-min", "2", "--od", "4", "--strategy", "plunge",
         "--step-deg", "1", "--flanks", "both"},
        {"--shape", "convex", "--od", "3", "-R", "0.5", "--step-deg", "2", "--dialect", "g1",
         "--feed-per-min", "2"},
        {"-u", "mm", "--od", "80", "-R", "20", "-d", "4", "--peck", "0.2", "--decimals", "2"},
    };
    for (const auto& given : plans) {
        std::vector<const char*> argv = {"groove-plan", "-f", "gcode"};
        argv.insert(argv.end(), given.begin(), given.end());
        std::string trace;
        for (const char* word : given) trace += std::string(word) + " ";
        SCOPED_TRACE(trace);
        plan::plan_options options;
        ASSERT_TRUE(plan::parse_options(static_cast<int>(argv.size()), argv.data(), options).run);
        plan::groove_plan planned;
        ASSERT_EQ(plan::make_plan(options, planned).status, plan::EXIT_WRITTEN);
        const double counted = plan::program_size_of(planned).blocks;
        std::vector<std::string> arguments(argv.begin() + 1, argv.end());
        const std::string program = run(arguments);
        const auto written = static_cast<double>(std::count(program.begin(), program.end(), '\n'));
        EXPECT_GE(counted, written);
        EXPECT_LE(counted, 1.25 * written + 200) << written;
    }
    struct long_case {
        std::vector<std::string> arguments;
        const char* names;
    };
    const std::vector<long_case> long_cases = {
        {{"--od", "4", "--stepover", "0.0001", "--flanks", "both", "--peck", "0.0001"},
         "made long by --stepover 0.0001, --peck 0.0001"},
        {{"--od", "4", "--strategy", "plunge", "--step-deg", "0.01", "--peck", "0.001", "--count",
          "50", "--pitch", "2.5"},
         "made long by --step-deg 0.01, --peck 0.001, --count 50"},
        {{"--od", "4", "--peck", "0.0001", "--count", "200", "--pitch", "2.5"},
         "made long by --peck 0.0001, --count 200"},
    };
    for (const long_case& c : long_cases) {
        std::vector<std::string> arguments = {"-f", "gcode"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const plan::refusal why = refusal_of(arguments);
        EXPECT_EQ(why.status, plan::EXIT_USAGE) << c.names;
        EXPECT_NE(std::string(why.line).find("more than 10000000; " + std::string(c.names)),
                  std::string::npos)
            << why.line;
    }
}

TEST_F(PlanWriters, GcodeFinishesAShortPathByACentrePlungeOnlyWhereItHoldsTheForm) {
    // A path radius of 0.00003: one plunge at the centre line leaves the
    // form within its tolerance, and the comment says why there is no arc.
    const std::string program =
        run({"-f", "gcode", "--od", "4", "-R", "0.12503", "-d", "0.25", "--feed-per-min", "2"});
    EXPECT_NE(program.find("(NO FINISH ARC, THE PATH RADIUS IS SO SHORT"), std::string::npos);
    EXPECT_EQ(program.find("\nG2 "), std::string::npos) << program;
    // A path that rounds to 0 on a coarse grid is no such path: a plunge at
    // the centre line would leave the walls 0.005 short. And a centre line
    // off the grid takes the plunge off it. Each refused, naming the
    // decimals that hold the finish.
    const struct {
        std::vector<std::string> arguments;
        const char* needed;
    } refused[] = {
        {{"-R", "0.13", "--decimals", "1"}, "give --decimals 3 or more"},
        {{"-R", "0.13", "--decimals", "2"}, "give --decimals 3 or more"},
        {{"-R", "0.12503", "--zc", "0.12345678"}, "give --decimals 5 or more"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> arguments = {"-f", "gcode", "--od",           "4",
                                              "-d", "0.25",  "--feed-per-min", "2"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const plan::refusal why = refusal_of(arguments);
        EXPECT_EQ(why.status, plan::EXIT_USAGE) << c.needed;
        EXPECT_NE(std::string(why.line).find(c.needed), std::string::npos) << why.line;
    }
    // At 3 decimals the arc is drawn, its ends one radius from its centre.
    const std::string drawn = run({"-f", "gcode", "--od", "4", "-R", "0.13", "-d", "0.25",
                                   "--decimals", "3", "--feed-per-min", "2"});
    EXPECT_TRUE(has_line(drawn, "G2 X3.740 Z0.000 I0.000 K-0.005 F2.00")) << drawn;
}

TEST_F(PlanWriters, GcodeWarnsOfAFinishDeeperThanTheNoseTakes) {
    const struct {
        std::vector<std::string> arguments;
        bool warned;
    } cases[] = {
        // With the plunge strategy and a limit raised past the refusal:
        // one stop at the edge, the finish cuts the whole flank; the bands
        // decide ridges of 0.66 in.
        {{"--strategy", "plunge", "--max-finish", "1", "--step-deg", "91"}, true},
        {{"--strategy", "plunge", "--max-finish", "1", "--step-deg", "30"}, true},
        {{"--strategy", "plunge", "--step-deg", "30", "--finish", "none"}, false},
        {{"--strategy", "plunge"}, false},  // 5 degree steps leave 0.0068 in
        // Roughing leaves the finish no more than its limit, whatever the steps.
        {{"--step-deg", "91"}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-f", "gcode", "--od", "4"});
        SCOPED_TRACE(arguments.front());
        const std::string program = run(arguments);
        EXPECT_EQ(program.find("(WARNING, THE FINISH CUTS UP TO ") != std::string::npos, c.warned)
            << program;
    }
}

// The legend names the flanks once, on its steps' line.
TEST_F(PlanWriters, PictureLegendNamesTheFlanksOnce) {
    for (const char* flanks : {"one", "both"}) {
        SCOPED_TRACE(flanks);
        const std::string picture = run({"-f", "svg", "--flanks", flanks});
        const std::string named = std::string(flanks) == "one" ? "one flank (edge to centre)"
                                                               : "both flanks (edge to far edge)";
        const std::size_t first = picture.find(named);
        ASSERT_NE(first, std::string::npos) << picture;
        EXPECT_EQ(picture.find(named, first + 1), std::string::npos) << picture;
    }
}

// The cutting picture's legend names what it draws: the walls the finish
// passes go down, the tool at each plunge's bottom and whose path the
// finish is; the table and the G-code say how the roughing goes.
TEST_F(PlanWriters, CuttingLegendNamesTheFlanksAndTheTool) {
    const struct {
        std::vector<std::string> arguments;
        std::vector<const char*> named, never;
    } cases[] = {
        {{"-f", "svg", "--flanks", "one", "--strategy", "rough-finish"},
         {"then a finish pass down the first wall to the centre line (green: the nose centre's "
          "path)",
          "(blue, the nose dashed at each bottom)"},
         {"each wall", "insert"}},
        {{"-f", "svg", "--flanks", "both", "--strategy", "plunge"},
         {"then a finish pass down each wall (green: the nose centre's path)"},
         {"first wall", "insert"}},
        {{"-f", "svg", "--from-deg", "30", "--to-deg", "120", "--strategy", "plunge"},
         {"then a finish pass downhill from each end of the arc toward the centre line"},
         {"wall"}},
        {{"-f", "svg", "--insert", "0.125", "--flanks", "both", "--strategy", "rough-finish"},
         {"(blue, the insert outlined at each bottom)",
          "(green: the path of the insert's middle at its corners' centres)"},
         {"nose"}},
        {{"--flanks", "one", "--strategy", "rough-finish"},
         {"roughing plunges from the centre line out, toward the first edge,"},
         {"alternately"}},
        {{"--flanks", "both", "--strategy", "rough-finish"},
         {"roughing plunges from the centre line out, alternately on each flank,"},
         {"out, toward the first edge"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--od", "4"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(testing::PrintToString(arguments));
        const std::string written = run(arguments);
        for (const char* text : c.named) EXPECT_NE(written.find(text), std::string::npos) << text;
        // The legend's lines: the <text> elements.
        std::string legend;
        for (std::size_t at = written.find("<text"); at != std::string::npos;
             at = written.find("<text", at + 1)) {
            legend += written.substr(at, written.find("</text>", at) - at);
        }
        if (legend.empty()) legend = written;
        for (const char* text : c.never) EXPECT_EQ(legend.find(text), std::string::npos) << text;
    }
}

// A program that cuts one flank leaves the far flank standing: the cutting
// picture draws the part with the slot the centre line's cut leaves and
// the first flank's arc, not the whole groove.
TEST_F(PlanWriters, OneFlankCuttingPictureLeavesTheFarFlank) {
    const auto part_outline = [](const std::string& picture) {
        const std::size_t fill = picture.find("fill=\"#c8ccd2\"");
        const std::size_t start = picture.rfind("<path", fill);
        return picture.substr(start, fill - start);
    };
    // The default groove at 330 picture units a radius, its centre line at
    // 450: the nose (41.25) in the slot at 408.75, the bottom at 391.25.
    const std::string one =
        part_outline(run({"-f", "svg", "--od", "4", "--flanks", "one", "--strategy", "plunge"}));
    EXPECT_NE(one.find("L 408.75 61.25 L 408.75 350.00 A 41.25 41.25 0 0 0 450.00 391.25"),
              std::string::npos)
        << one;
    EXPECT_NE(one.find("A 330.00 330.00 0 0 0 780.00 61.25"), std::string::npos) << one;
    EXPECT_EQ(one.find("120.00"), std::string::npos) << one;
    // Both flanks, and the stops' picture of one flank, show the whole groove.
    for (const std::vector<std::string>& whole :
         {std::vector<std::string>{"--flanks", "both", "--strategy", "plunge"},
          std::vector<std::string>{"--flanks", "one"}}) {
        std::vector<std::string> arguments = {"-f", "svg", "--od", "4"};
        arguments.insert(arguments.end(), whole.begin(), whole.end());
        const std::string outline = part_outline(run(arguments));
        EXPECT_NE(outline.find("L 120.00 61.25 A 330.00 330.00 0 0 0 780.00 61.25"),
                  std::string::npos)
            << outline;
    }
}

// A count of one names one: a row, a plunge, a roughing plunge, a stop.
TEST_F(PlanWriters, ACountOfOneIsSingular) {
    const struct {
        std::vector<std::string> arguments;
        const char* text;
    } cases[] = {
        {{"--step-deg", "91", "--flanks", "one"}, "(edge to centre), 1 row\n"},
        {{"-f", "gcode", "--od", "4", "--strategy", "plunge", "--step-deg", "91", "--flanks", "one",
          "--max-finish", "2"},
         "(1 PLUNGE, ONE FLANK, WORST CUSP "},
        {{"-f", "gcode", "--od", "4", "-R", "0.12503", "-d", "0.25", "--feed-per-min", "2"},
         "(ROUGH-FINISH, 1 ROUGHING PLUNGE FROM THE CENTRE LINE OUT"},
        {{"--od", "4", "-R", "0.13", "-d", "0.25", "--strategy", "rough-finish"},
         "cutting: rough-finish, 1 roughing plunge from"},
        {{"-f", "dxf", "--step-deg", "91", "--flanks", "one"}, ", 1 stop\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const std::string written = run(c.arguments);
        EXPECT_NE(written.find(c.text), std::string::npos) << written;
    }
}

TEST_F(PlanWriters, CycleTimeInTheTableAndThePictureOfAPlacedGroove) {
    EXPECT_EQ(run({}).find("cycle time"), std::string::npos);
    const std::string table = run({"--od", "4", "--rpm", "400"});
    EXPECT_NE(table.find("cycle time about "), std::string::npos) << table;
    EXPECT_NE(table.find("feed 0.002 in per rev at 400 rpm, rapids at 100 in/min"),
              std::string::npos)
        << table;
    const std::string picture = run({"-f", "svg", "--od", "4", "--feed-per-min", "2"});
    EXPECT_NE(picture.find(">cycle time about "), std::string::npos);
    // The same program's time, whichever output states it: the strategy's
    // default is one for every format, and a strategy given is the same.
    for (const std::vector<std::string>& strategy :
         {std::vector<std::string>{}, std::vector<std::string>{"--strategy", "plunge"},
          std::vector<std::string>{"--strategy", "rough-finish"}}) {
        const auto with = [&strategy](std::vector<std::string> arguments) {
            arguments.insert(arguments.end(), {"--od", "4", "--feed-per-min", "2"});
            arguments.insert(arguments.end(), strategy.begin(), strategy.end());
            return arguments;
        };
        SCOPED_TRACE(strategy.empty() ? "the default strategy" : strategy[1]);
        const std::string program = run(with({"-f", "gcode"}));
        const std::size_t at = program.find("(CYCLE TIME ABOUT ");
        ASSERT_NE(at, std::string::npos);
        int minutes = 0, seconds = 0;
        ASSERT_EQ(
            std::sscanf(program.c_str() + at, "(CYCLE TIME ABOUT %d MIN %d S", &minutes, &seconds),
            2);
        char stated[64];
        std::snprintf(stated, sizeof stated, "cycle time about %d min %02d s", minutes, seconds);
        EXPECT_NE(run(with({"-f", "svg"})).find(stated), std::string::npos) << stated;
        EXPECT_NE(run(with({})).find(stated), std::string::npos) << stated;
    }
    // Where the program of the same options is refused, the table and the
    // picture are written all the same and say so.
    const std::vector<std::string> tiny = {"-R", "0.01", "-d", "0.005", "--od", "1"};
    std::vector<std::string> program = tiny;
    program.insert(program.begin(), {"-f", "gcode"});
    run(program, 3);
    EXPECT_NE(run(tiny).find("no cycle time: the program of these options is refused: "
                             "--allowance 0.01: "),
              std::string::npos);
    std::vector<std::string> drawn = tiny;
    drawn.insert(drawn.begin(), {"-f", "svg"});
    EXPECT_NE(run(drawn).find(">no cycle time: the program of these options is refused"),
              std::string::npos);
}

TEST_F(PlanWriters, CuttingShownByTheTableTheCsvAndThePicture) {
    const std::vector<std::string> plan = {
        "--od",         "4",      "--flanks", "both",    "--strategy",
        "rough-finish", "--peck", "0.3",      "--dwell", "0.5"};
    const auto with = [&plan](std::vector<std::string> format) {
        format.insert(format.end(), plan.begin(), plan.end());
        return format;
    };
    // The CSV's moves take the time the program states: feeds at 2 in/min,
    // rapids at 100 in/min, the dwells.
    const std::string csv = run(with({"-f", "csv"}));
    const std::vector<std::string> records = lines(csv);
    ASSERT_GT(records.size(), 100u);
    EXPECT_EQ(records[0], "move,kind,z,x_dia,length,air,seconds\r");
    double minutes = 0;
    std::vector<std::string> kinds;
    for (std::size_t index = 1; index < records.size(); ++index) {
        char kind[32] = {};
        double z = 0, x = 0, length = 0, air = 0, seconds = 0;
        unsigned number = 0;
        ASSERT_EQ(std::sscanf(records[index].c_str(), "%u,%31[a-z ],%lf,%lf,%lf,%lf,%lf", &number,
                              kind, &z, &x, &length, &air, &seconds),
                  7)
            << records[index];
        EXPECT_EQ(number, index);
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.emplace_back(kind);
        const bool rapid = std::string(kind) == "rapid" || std::string(kind) == "peck retract";
        minutes += rapid ? length / 100 : length / 2;
        minutes += seconds / 60;
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"dwell", "feed", "finish", "peck retract", "rapid"}));
    const std::string program = run(with({"-f", "gcode", "--feed-per-min", "2"}));
    const std::size_t at = program.find("(CYCLE TIME ABOUT ");
    ASSERT_NE(at, std::string::npos);
    int stated_minutes = 0, stated_seconds = 0;
    ASSERT_EQ(std::sscanf(program.c_str() + at, "(CYCLE TIME ABOUT %d MIN %d S", &stated_minutes,
                          &stated_seconds),
              2);
    EXPECT_NEAR(stated_minutes * 60 + stated_seconds, minutes * 60, 1.5);
    // The table: the strategy, the time split, a row per roughing plunge.
    const std::string table = run(with({}));
    EXPECT_NE(table.find("cutting: rough-finish, 21 roughing plunges"), std::string::npos) << table;
    EXPECT_NE(table.find("of it cutting "), std::string::npos);
    const std::size_t rows = table.find("roughing plunges in cutting order");
    ASSERT_NE(rows, std::string::npos);
    EXPECT_EQ(lines(table.substr(rows)).size(), 22u);
    // The picture: the allowance band, a peck per peck retract, a finish
    // arc per flank.
    const std::string picture = run(with({"-f", "svg"}));
    std::size_t bands = 0, pecks = 0, arcs = 0;
    std::istringstream elements(picture);
    for (std::string element; std::getline(elements, element, '<');) {
        if (element.find("fill=\"#f0c020\"") != std::string::npos) ++bands;
        if (element.find("stroke=\"#e07000\"") != std::string::npos) ++pecks;
        if (element.find("stroke=\"#109030\"") != std::string::npos &&
            element.find(" A ") != std::string::npos) {
            ++arcs;
        }
    }
    EXPECT_EQ(bands, 1u);
    const auto retracts = std::count_if(records.begin(), records.end(), [](const std::string& r) {
        return r.find(",peck retract,") != std::string::npos;
    });
    EXPECT_EQ(pecks, static_cast<std::size_t>(retracts));
    EXPECT_GT(pecks, 0u);
    EXPECT_EQ(arcs, 2u);
    EXPECT_NE(picture.find("cycle time about "), std::string::npos);
}

TEST_F(PlanWriters, GOneChordsStayWithinTheirToleranceOfTheArc) {
    const struct {
        std::vector<std::string> arguments;
        double tolerance;
        double rounding;  // of the written coordinates
        double path_radius;
        double centre_diameter;  // the tip circle's centre on the diameter
    } cases[] = {
        {{"--od", "4"}, 0.0001, 5e-5, 0.875, 3.75},
        {{"--od", "80", "-u", "mm", "--flanks", "both"}, 0.002, 5e-4, 22.0, 74.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tolerance);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(),
                         {"-f", "gcode", "--dialect", "g1", "--feed-per-min", "2"});
        const std::string program = run(arguments);
        EXPECT_EQ(program.find("\nG2 "), std::string::npos);
        EXPECT_EQ(program.find("\nG3 "), std::string::npos);
        const std::size_t finish = program.find("(FINISH AS ");
        ASSERT_NE(finish, std::string::npos);
        int chords = 0;
        double last_z = 0, last_x = 0;
        bool have_last = false;
        for (const std::string& line : lines(program.substr(finish))) {
            // Each finish pass has its own chords.
            if (line.rfind("(FINISH AS ", 0) == 0) have_last = false;
            double z = 0, x = 0;
            if (std::sscanf(line.c_str(), "G1 Z%lf X%lf", &z, &x) != 2) continue;
            // The chord's middle lies inside the circle by the chord error.
            if (have_last) {
                const double middle_z = (z + last_z) / 2;
                const double middle_depth = (c.centre_diameter - (x + last_x) / 2) / 2;
                const double gap = c.path_radius - std::hypot(middle_z, middle_depth);
                EXPECT_LE(gap, c.tolerance + c.rounding);
                EXPECT_GE(gap, -c.rounding);
            }
            last_z = z;
            last_x = x;
            have_last = true;
            ++chords;
        }
        EXPECT_GT(chords, 10);
    }
}

TEST_F(PlanWriters, CutpathIsGroovesWorkedFile) {
    const struct {
        std::vector<std::string> arguments;
        const char* golden;
    } cases[] = {
        {{"-f", "cutpath", "--step-x", "0.0625"}, "linear_defaults.out"},
        {{"-f", "cutpath"}, "angular_defaults.out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_EQ(run(c.arguments), read(fs::path(GOLDEN_DIRECTORY) / c.golden));
    }
}

TEST_F(PlanWriters, OutputReplacesAnOldFileAndLeavesOnlyIt) {
    std::ofstream(directory_ / "out.txt")
        << "an old table that is a good deal longer than the new one" << std::string(100000, 'x');
    const std::string csv = run({"-f", "csv", "--step-deg", "30"});
    EXPECT_EQ(csv.rfind("row,angle_deg,x,doc,cusp\r\n1,0.0000,0.8750,0.1250,", 0), 0u) << csv;
    EXPECT_EQ(lines(csv).size(), 8u);  // both flanks: 0 to 180 degrees
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"out.txt"});
    // A refused run leaves it whole.
    run({"-d", "5"}, 3);
    EXPECT_EQ(read(directory_ / "out.txt"), csv);
}

// The grid's rounding takes halves away from zero and nothing else up, at
// and around every boundary it has (halves, the last fractions below them,
// 2^52 where the whole numbers begin, the limits of the 64-bit integers),
// and over values of every size: as the C library's round is defined (the
// one of mingw-w64 rounds the last fraction below a half up, so the
// reference here is the definition).
TEST(PlanGrid, RoundsHalvesAwayFromZero) {
    const double below_half = std::nextafter(0.5, 0.0);
    const double whole_from = 4503599627370496.0;  // 2^52
    EXPECT_EQ(plan::round_half_away(below_half), 0.0);
    EXPECT_EQ(plan::round_half_away(0.5), 1.0);
    EXPECT_EQ(plan::round_half_away(-2.5), -3.0);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  below_half,
                                  std::nextafter(1.5, 1.0),
                                  std::nextafter(2.5, 3.0),
                                  whole_from - 0.5,
                                  std::nextafter(whole_from, 0.0),
                                  whole_from,
                                  whole_from + 2,
                                  9.3e18,
                                  1e300,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(20261224);
    std::uniform_real_distribution<double> exponent(-12.0, 20.0);
    for (int draw = 0; draw < 100000; ++draw) {
        const double value = std::pow(10.0, exponent(random));
        values.push_back(draw % 2 == 0 ? value : std::floor(value) + 0.5);
    }
    for (const double value : values) {
        // The whole part and the rest of a magnitude are exact.
        const double down = std::floor(value);
        const double away = value - down >= 0.5 ? down + 1 : down;
        for (const double sign : {1.0, -1.0}) {
            EXPECT_EQ(plan::round_half_away(sign * value), sign * away) << sign * value;
        }
    }
    EXPECT_TRUE(std::isnan(plan::round_half_away(std::nan(""))));
}

// A value on the grid is its own on_grid, the sign of a zero and all, at
// every number of decimals and every size up to where the doubles hold no
// more units: on_grid's values, and whole units over the scale as a
// rounding away from the part makes them.
TEST(PlanGrid, AValueOnTheGridStaysAsItIs) {
    std::mt19937_64 random(20261226);
    std::uniform_real_distribution<double> exponent(-3.0, 16.0);
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const double scale = plan::GRID_SCALES[decimals];
        for (int draw = 0; draw < 20000; ++draw) {
            const double units = std::pow(10.0, exponent(random));
            const double sign = draw % 2 == 0 ? 1.0 : -1.0;
            const double given = sign * units / scale;
            const double whole_units = sign * std::ceil(units) / scale;
            for (const double on_the_grid : {plan::on_grid(given, decimals), whole_units}) {
                const double again = plan::on_grid_again(on_the_grid, decimals);
                const double full = plan::on_grid(on_the_grid, decimals);
                EXPECT_EQ(again, full) << on_the_grid << " at " << decimals;
                EXPECT_EQ(std::signbit(again), std::signbit(full)) << on_the_grid;
            }
        }
        EXPECT_FALSE(std::signbit(plan::on_grid_again(-0.0, decimals)));
    }
}

// Each gap's cusp is worked out once, by the two-nose closed form where
// no band reaches the noses' crossing, else from the cut outline: every
// cusp printed, and the worst, is the text the full search of that gap
// prints.
TEST(PlanCusps, EveryPrintedCuspIsTheSearchedOne) {
    const std::vector<std::vector<std::string>> cases = {
        {"--step-x", "0.0625", "--decimals", "9"},
        {"--step-x", "0.1", "--flanks", "both", "-f", "csv"},
        {"--step-x", "0.1", "--fit", "--flanks", "both", "--od", "4", "--decimals", "9"},
        {"--step-x", "0.001", "--bore", "3", "--zref", "right", "--decimals", "9"},
        {"--step-deg", "7", "--bore", "3", "--decimals", "9"},
        {"--step-deg", "0.01", "--flanks", "both", "--decimals", "9", "-f", "csv"},
        {"--step-deg", "7", "--fit", "--od", "4", "--dial", "radius", "--zc", "-1.5"},
        {"-R", "0.206", "-d", "0.25", "--cusp", "0.0005", "--flanks", "both", "--decimals", "9"},
        {"-R", "0.5", "-d", "0.75", "--step-deg", "10", "--decimals", "9"},
        {"-R", "0.5", "-d", "0.99", "--step-x", "0.0005", "--flanks", "both", "--decimals", "9"},
        {"-u", "mm", "--cusp", "0.02", "--od", "80", "--zref", "left", "--decimals", "9"},
        {"-R", "10", "-d", "0.005", "--step-deg", "0.05", "--decimals", "9"},
        {"-R", "10", "-d", "0.005", "--cusp", "0.01", "--decimals", "9", "--flanks", "both"},
        {"--max-cut", "0.01", "--flanks", "both", "--decimals", "9"},
        // Noses apart: the bands decide every ridge, up to 314,157 rows.
        {"-d", "0.00001", "--cusp", "0.00002", "--decimals", "9"},
        {"-d", "0.00002", "--cusp", "0.00004", "--flanks", "both", "--decimals", "9"},
        {"-u", "mm", "-R", "25", "-d", "0.00025", "--cusp", "0.0005", "--flanks", "both"},
        {"-d", "0.00002", "--cusp", "0.0001", "--from-deg", "10", "--to-deg", "80", "--decimals",
         "9"},
    };
    for (const auto& arguments : cases) {
        std::string trace;
        std::vector<const char*> argv{"groove-plan"};
        for (const std::string& argument : arguments) {
            argv.push_back(argument.c_str());
            trace += argument + " ";
        }
        SCOPED_TRACE(trace);
        plan::plan_options options;
        ASSERT_TRUE(plan::parse_options(static_cast<int>(argv.size()), argv.data(), options).run);
        plan::groove_plan planned;
        ASSERT_EQ(plan::make_plan(options, planned).status, 0);
        const int decimals = options.decimals;
        const geometry::stop_plan& stops = planned.stops;
        double highest = 0.0;
        for (std::uint32_t gap = 0; gap + 1 < stops.stop_count(); ++gap) {
            const double searched = geometry::searched_gap_cusp(stops, gap).height;
            highest = std::max(highest, searched);
            const double kept = planned.cusps.height(gap);
            ASSERT_STREQ(plan::fixed(kept, decimals).text, plan::fixed(searched, decimals).text)
                << "gap " << gap;
            // Where the bands decide, the ridge is so steep near the centre
            // line that the search falls short of its peak by up to some
            // 1e-10 R (the geometry's tests hold the cusp to the peak).
            ASSERT_GE(kept, searched - 1e-12 * options.groove_radius) << "gap " << gap;
            ASSERT_LE(kept, searched + (planned.cusps.worst().every_noses_meet ? 1e-12 : 1e-10) *
                                           options.groove_radius)
                << "gap " << gap;
        }
        if (!stops.both_flanks && !stops.centre_reached) {
            geometry::stop_plan mirrored = stops;
            mirrored.both_flanks = true;
            highest = std::max(
                highest, geometry::searched_gap_cusp(mirrored, stops.stops_per_flank - 1).height);
        }
        EXPECT_STREQ(plan::fixed(planned.cusps.worst().worst.height, decimals).text,
                     plan::fixed(highest, decimals).text);
    }
}

}  // namespace

namespace {

// A plan made in process from groove-plan's arguments.
void make_plan_of(const std::vector<std::string>& arguments, plan::groove_plan& planned) {
    std::vector<const char*> argv{"groove-plan"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    plan::plan_options options;
    ASSERT_TRUE(plan::parse_options(static_cast<int>(argv.size()), argv.data(), options).run);
    ASSERT_EQ(plan::make_plan(options, planned).status, plan::EXIT_WRITTEN);
}

std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text += argument + " ";
    return text;
}

}  // namespace

// A pecked plunge's time is summed over its stops in closed form: the same
// totals as its moves added one by one, and its pecks alike on the grid
// (each stop the same step deeper, at most the peck asked, the last feed
// to the bottom no longer than a step).
TEST(PeckRuns, SumTheirMovesAndStepEvenly) {
    const std::vector<std::vector<std::string>> cases = {
        {"--od", "4", "--peck", "0.02"},
        {"--od", "4", "--strategy", "plunge", "--peck", "0.0137", "--peck-retract", "0.011"},
        {"--od", "4", "--css", "400", "--max-rpm", "2000", "--peck", "0.03", "--flanks", "both"},
        {"--od", "1.2", "--css", "600", "--max-rpm", "3000", "--strategy", "plunge", "--peck",
         "0.005", "-R", "0.5"},
        {"--bore", "3", "--face", "0", "--zc", "-1.5", "-R", "0.8", "--css", "300", "--max-rpm",
         "2500", "--peck", "0.05", "--peck-retract", "0.002", "--approach", "0"},
        {"--od", "4", "--feed-per-min", "1.5", "--peck", "0.1", "--count", "2", "--pitch", "3"},
        {"-u", "mm", "--od", "100", "--zc", "-40", "--peck", "1.3", "--dwell", "0.5"},
        {"--od", "4", "--peck", "0.00002", "--step-x", "0.05", "--strategy", "plunge"},
        {"--od", "4", "--insert", "0.25", "--corner", "0.03", "--peck", "0.04"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(joined(arguments));
        plan::groove_plan planned;
        make_plan_of(arguments, planned);
        const double start_z = plan::cutting_start_z(plan::frame_of(planned));
        const plan::move_totals summed = plan::total_moves(planned, start_z);
        plan::move_counter walked(planned, start_z);
        std::uint64_t runs = 0;
        double peck = 0;
        double last_stop = 0;
        bool in_run = false;
        std::vector<double> steps;
        plan::visit_moves(
            planned, start_z,
            [&](const plan::program_move& move) {
                plan::program_move one = move;
                one.in_peck_run = false;
                walked.add(one);
                if (move.kind == plan::move_kind::feed && move.in_peck_run) {
                    if (in_run) steps.push_back(std::fabs(move.x - last_stop) / 2);
                    in_run = true;
                    last_stop = move.x;
                }
                if (!move.in_peck_run && in_run) {
                    // The run's steps: all alike but the last, which is no longer.
                    for (std::size_t at = 1; at + 1 < steps.size(); ++at) {
                        EXPECT_NEAR(steps[at], steps[0], 1e-12);
                    }
                    if (steps.size() > 1) {
                        EXPECT_LE(steps.back(), steps[0] + 1e-12);
                        const double unit = 0.5 / plan::GRID_SCALES[planned.options.decimals];
                        EXPECT_LE(steps[0], std::max(planned.options.peck, unit) + 1e-12);
                    }
                    steps.clear();
                    in_run = false;
                }
            },
            [&](const plan::peck_run& run) {
                ++runs;
                peck = std::fabs(run.step_x) / 2;
            });
        EXPECT_GT(runs, 0u);
        EXPECT_GT(peck, 0.0);
        const plan::move_totals& each = walked.totals();
        const auto near = [](double got, double want) {
            EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want)));
        };
        near(summed.cutting_feed, each.cutting_feed);
        near(summed.cutting_air, each.cutting_air);
        near(summed.finish_feed, each.finish_feed);
        near(summed.finish_air, each.finish_air);
        near(summed.rapid, each.rapid);
        near(summed.largest_fed_at, each.largest_fed_at);
        EXPECT_EQ(summed.end_z, each.end_z);
        EXPECT_EQ(summed.feeds, each.feeds);
        EXPECT_EQ(summed.moves, each.moves);
    }
}

// The time of a plan with many pecks takes no move per peck: a sink that
// does not want each peck is told each run whole.
TEST(PeckRuns, TimeTakesNoMovePerPeck) {
    plan::groove_plan planned;
    make_plan_of({"--od", "4", "--step-x", "0.002", "--peck", "2e-6"}, planned);
    struct counting final : plan::move_sink {
        void take(const plan::program_move& move) override {
            ++moves;
            if (move.in_peck_run) ++in_runs;
        }
        void take_pecks(const plan::peck_run& run) override { pecks += run.stops; }
        bool each_peck() const override { return false; }
        std::uint64_t moves = 0, in_runs = 0, pecks = 0;
    } sink;
    plan::generate_moves(planned, plan::cutting_start_z(plan::frame_of(planned)), sink);
    EXPECT_EQ(sink.in_runs, 0u);
    EXPECT_GT(sink.pecks, 100 * sink.moves);
}

// The ridges are drawn at the picture's resolution: a gap wider than a
// tenth of a picture unit along the arc at 25 points closed by the arc, a
// narrower one as its two ends and its peak closed straight, the peak the
// gap's cusp drawn at the picture's exaggeration.
TEST_F(PlanWriters, PictureDrawsRidgesAtItsResolution) {
    const struct {
        std::vector<std::string> arguments;
        std::size_t points;  // of each gap's shape
        bool peak_checked;   // a groove's, whose arc's centre is known
    } cases[] = {
        {{"--step-deg", "0.5"}, 25, false},
        {{"--step-deg", "0.005"}, 3, true},
        {{"--step-deg", "0.005", "--flanks", "both", "-u", "mm"}, 3, true},
        {{"--shape", "convex", "--od", "4", "--step-deg", "2"}, 25, false},
        {{"--shape", "convex", "--od", "4", "--step-deg", "0.005"}, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), {"-f", "svg"});
        const std::string picture = run(arguments);
        const std::string start = "<path fill=\"#d02020\" fill-opacity=\"0.85\" d=\"";
        const std::size_t from = picture.find(start);
        ASSERT_NE(from, std::string::npos);
        const std::size_t to = picture.find('"', from + start.size());
        std::istringstream path(picture.substr(from + start.size(), to - from - start.size()));
        // Each gap's shape: its points, and whether it closed by the arc.
        std::vector<std::vector<std::pair<double, double>>> shapes;
        std::vector<bool> by_arc;
        for (std::string word; path >> word;) {
            if (word == "M" || word == "L") {
                if (word == "M") shapes.emplace_back(), by_arc.push_back(false);
                double x = 0, y = 0;
                path >> x >> y;
                shapes.back().emplace_back(x, y);
            } else if (word == "A") {
                by_arc.back() = true;
                for (int field = 0; field < 7; ++field) path >> word;
            }
        }
        plan::groove_plan planned;
        make_plan_of(c.arguments, planned);
        ASSERT_EQ(shapes.size(), planned.stops.stop_count() - 1);
        for (std::size_t gap = 0; gap < shapes.size(); ++gap) {
            ASSERT_EQ(shapes[gap].size(), c.points) << gap;
            EXPECT_EQ(by_arc[gap], c.points > 3) << gap;
        }
        if (!c.peak_checked) continue;
        // The groove's arc is 330 units in radius about the picture's
        // middle, level with its first edge, where the first shape starts.
        const double centre_x = 450, centre_y = shapes.front().front().second;
        double highest = 0;
        for (const auto& shape : shapes) {
            highest = std::max(
                highest, 330 - std::hypot(shape[1].first - centre_x, shape[1].second - centre_y));
        }
        const std::size_t drawn = picture.find("drawn ");
        ASSERT_NE(drawn, std::string::npos);
        const double exaggeration = std::stod(picture.substr(drawn + 6));
        const double scale = 330 / planned.shape.groove_radius;
        EXPECT_NEAR(highest, exaggeration * planned.cusps.worst().worst.height * scale, 0.02);
    }
}

// The writers' fixed numbers and columns, through the quick writer of
// their decimals, are the formatter's "%.*f" and "%*.*f" byte for byte,
// and so is the length each gives, at every decimals and for values the
// quick writers leave to the general path.
TEST(WriterNumbers, FixedTextIsTheFormattersText) {
    std::mt19937_64 random(20270103);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 18);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  0.0625,
                                  1e-300,
                                  1e300,
                                  -1e153,
                                  4.5e15,
                                  0.9999999999,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int draw = 0; draw < 2000; ++draw) {
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    }
    for (int decimals = 0; decimals <= 10; ++decimals) {
        for (const double value : values) {
            char expected[plan::NUMBER_SIZE];
            char written[plan::NUMBER_SIZE];
            const std::size_t length =
                conio::format(expected, sizeof expected, "%.*f", decimals, value);
            ASSERT_EQ(plan::fixed_text(written, sizeof written, decimals, value), length);
            ASSERT_STREQ(written, expected) << decimals << " " << value;
            for (const int width : {0, 3, 12, 40, -12}) {
                const std::size_t padded =
                    conio::format(expected, sizeof expected, "%*.*f", width, decimals, value);
                ASSERT_EQ(plan::fixed_column(written, sizeof written, width, decimals, value),
                          padded);
                ASSERT_STREQ(written, expected) << width << " " << decimals << " " << value;
            }
            // Too little room: the same length, the text cut where the
            // formatter cuts it.
            for (const int width : {3, 12}) {
                const std::size_t cut = conio::format(expected, 6, "%*.*f", width, decimals, value);
                ASSERT_EQ(plan::fixed_column(written, 6, width, decimals, value), cut);
                ASSERT_STREQ(written, expected);
            }
            const std::size_t short_cut = conio::format(expected, 4, "%.*f", decimals, value);
            ASSERT_EQ(plan::fixed_text(written, 4, decimals, value), short_cut);
            ASSERT_STREQ(written, expected);
        }
    }
}
