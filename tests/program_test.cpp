// The groove program end to end, driven through its real binary with
// piped input.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program_runner.hpp"

namespace {

// The table rows (lines 5 and on) without their CR LF.
std::vector<std::string> rows_of(const std::string& file) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    for (int line = 0; start < file.size(); ++line) {
        const std::size_t end = file.find("\r\n", start);
        if (end == std::string::npos) break;
        if (line >= 4) rows.push_back(file.substr(start, end - start));
        start = end + 2;
    }
    return rows;
}

TEST(GrooveRun, LinearDefaultsGiveTheWorkedFileAndConsole) {
    const program_result run = run_groove("\n\nl\n\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.file, golden("linear_defaults.out"));
    EXPECT_EQ(run.file.size(), 318u);
    EXPECT_EQ(run.output, golden("linear_defaults.console"));
}

TEST(GrooveRun, AngularDefaultsGiveTheWorkedRows) {
    for (const char* key : {"a", "A", "\n", "\x1b", "7", "\xe9", "x"}) {
        SCOPED_TRACE(key);
        const program_result run = run_groove(std::string("\n\n") + key + "\n\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.file, golden("angular_defaults.out"));
        EXPECT_NE(run.output.find("Angular increment [5 deg] ? "), std::string::npos);
    }
    const program_result upper = run_groove("\n\nL\n\n");
    EXPECT_EQ(upper.file, golden("linear_defaults.out"));
}

TEST(GrooveRun, KeyMayStandBeforeTheIncrementReply) {
    EXPECT_EQ(run_groove("\n\nl0.0625\n").file, golden("linear_defaults.out"));
    EXPECT_EQ(run_groove("\r\n\r\nl\r\n\r\n").file, golden("linear_defaults.out"));
    // End of input at every question: every default, the key as Enter.
    EXPECT_EQ(run_groove("").file, golden("angular_defaults.out"));
    // A UTF-8 key counts by its first byte; none of it reaches the reply.
    EXPECT_EQ(run_groove("\n\n\xc3\xa9\n\n").file, golden("angular_defaults.out"));
}

TEST(GrooveRun, RowCountsAndLastRows) {
    const struct {
        const char* input;
        std::size_t rows;
        const char* first;
        const char* last;
    } cases[] = {
        {"\n\nl\n0.1\n", 9, " 0.875   0.125", " 0.075   0.997"},
        {"\n\nl\n1\n", 1, " 0.875   0.125", " 0.875   0.125"},
        {"\n\na\n7\n", 13, " 0.875   0.125", nullptr},
        {"\n\na\n0.1\n", 901, " 0.875   0.125", " 0.000   1.000"},
        {"\n\na\n0.2\n", 450, " 0.875   0.125", nullptr},
        {"1\n2\nl\n\n", 1, " 0.000   1.000", " 0.000   1.000"},
        {"1\n2\na\n\n", 19, " 0.000   1.000", " 0.000   1.000"},
        {"0.1\n0.5\nl\n\n", 0, nullptr, nullptr},
        {"0.1\n0.5\na\n45\n", 3, "-0.150   0.250", " 0.000   0.400"},
        {"150\n0.25\nl\n100\n", 2, "149.875   0.125", "49.875  141.458"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const program_result run = run_groove(c.input);
        EXPECT_EQ(run.status, 0);
        const std::vector<std::string> rows = rows_of(run.file);
        ASSERT_EQ(rows.size(), c.rows);
        if (c.first != nullptr) {
            EXPECT_EQ(rows.front(), c.first);
        }
        if (c.last != nullptr) {
            EXPECT_EQ(rows.back(), c.last);
        }
    }
    // Increment 7: the last row is at 84 degrees.
    const std::vector<std::string> seven = rows_of(run_groove("\n\na\n7\n").file);
    EXPECT_EQ(seven.back(), " 0.091   0.995");
}

TEST(GrooveRun, HeaderLinesShowFourDecimalsByTheRule) {
    const program_result run = run_groove("0.03125\n0.00015\nl\n\n");
    EXPECT_EQ(run.file.substr(0, run.file.find("\r\n\r\n")),
              "Groove radius = 0.0313 in\r\nLathe tool diameter = 0.0002 in");
    const program_result wide = run_groove("1.5\n\nl\n\n");
    EXPECT_EQ(wide.file.substr(0, 27), "Groove radius = 1.5000 in\r\n");
}

TEST(GrooveRun, UnusableRepliesAreRefusedAndAskedAgain) {
    const struct {
        const char* input;
        const char* refusal;
    } cases[] = {
        {"\n\nl\n0\n0.25\n", "THE INCREMENT MUST BE A POSITIVE NUMBER\n"},
        {"\n\nl\n-1\n0.25\n", "THE INCREMENT MUST BE A POSITIVE NUMBER\n"},
        {"\n\nl\nnan\n0.25\n", "THE INCREMENT MUST BE A POSITIVE NUMBER\n"},
        {"\n\na\ninf\n30\n", "THE INCREMENT MUST BE A POSITIVE NUMBER\n"},
        {"\n\nl\n1e-300\n0.25\n",
         "THE INCREMENT IS TOO SMALL: THE TABLE WOULD HAVE MORE THAN 1000000 ROWS\n"},
        {"\n\na\n0.00001\n30\n",
         "THE INCREMENT IS TOO SMALL: THE TABLE WOULD HAVE MORE THAN 1000000 ROWS\n"},
        {"inf\n1\n\nl\n0.25\n", "THE SIZE MUST BE A FINITE NUMBER BELOW 1E154\n"},
        {"1e999\n1\n\nl\n0.25\n", "THE SIZE MUST BE A FINITE NUMBER BELOW 1E154\n"},
        {"\nnan\n0.25\nl\n0.25\n", "THE SIZE MUST BE A FINITE NUMBER BELOW 1E154\n"},
        {"1e153\n-1e300\n0.25\nl\n1e152\n", "THE SIZE MUST BE A FINITE NUMBER BELOW 1E154\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const program_result run = run_groove(c.input);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.output.find(c.refusal), std::string::npos);
        EXPECT_NE(run.output.find("Your data is on: CUTPATH.OUT"), std::string::npos);
        EXPECT_EQ(run.file.find("nan"), std::string::npos);
        EXPECT_EQ(run.file.find("inf"), std::string::npos);
    }
}

TEST(GrooveRun, EndOfInputAfterARefusalStops) {
    for (const char* input : {"\n\nl\n0\n", "\n\nl\n0", "1e200\n", "1e150\n\nl\n"}) {
        SCOPED_TRACE(input);
        const program_result run = run_groove(input);
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.timed_out);
        EXPECT_NE(run.output.find("END OF INPUT: NO TABLE WRITTEN\n"), std::string::npos);
        EXPECT_EQ(run.output.find("Your data is on"), std::string::npos);
    }
}

TEST(GrooveFaults, UncreatableFileEndsWithStatusOneAndNoQuestion) {
    program_options options;
    options.prepare = [](const std::filesystem::path& dir) {
        std::filesystem::create_directory(dir / "CUTPATH.OUT");
    };
    const program_result run = run_groove("\n\nl\n\n", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.output,
        "INCREMENTAL CUTTING OF A U-SHAPED GROOVE\n\nFAILED TO OPEN OUTPUT FILE: CUTPATH.OUT\n");
}

TEST(GrooveFaults, FullDiskIsReportedNotHidden) {
    program_options options;
    options.prepare = [](const std::filesystem::path& dir) {
        std::filesystem::create_symlink("/dev/full", dir / "CUTPATH.OUT");
    };
    const program_result run = run_groove("\n\nl\n\n", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("FAILED TO WRITE OUTPUT FILE: CUTPATH.OUT\n"), std::string::npos);
    EXPECT_EQ(run.output.find("Your data is on"), std::string::npos);
}

TEST(GrooveFaults, ExistingFileIsEmptiedAtTheStart) {
    program_options options;
    options.prepare = [](const std::filesystem::path& dir) {
        std::ofstream(dir / "CUTPATH.OUT") << std::string(5000, 'x');
    };
    EXPECT_EQ(run_groove("\n\nl\n\n", options).file, golden("linear_defaults.out"));
}

TEST(GrooveFaults, HostileRepliesStillGiveACompleteRun) {
    const std::string long_reply = std::string(10000, '9') + "\n";
    const std::string with_nul = std::string(
        "1\0"
        "5\n",
        4);
    const struct {
        std::string input;
        const char* expected_file;
    } cases[] = {
        {long_reply + "\nl\n\n", nullptr},  // 39 nines: too large, refused, then end of input
        {"\n" + long_reply + "l\n\n", nullptr},
        {with_nul + "\nl\n\n", "linear_defaults.out"},  // the reply text ends at its NUL: 1
        {"\r\n\r\nl\r\n\r\n", "linear_defaults.out"},
        {"\n\n\xff\xfe\n\n", "angular_defaults.out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 20));
        const program_result run = run_groove(c.input);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.signal, 0);
        if (c.expected_file != nullptr) {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.file, golden(c.expected_file));
        } else {
            EXPECT_TRUE(run.status == 0 || run.status == 1);
        }
    }
}

}  // namespace
