// The page's way into groove-plan: a request of (option, value) fields,
// mapped through the command line's rows and run as the command line runs
// it, the output kept in memory. Its refusals and notes go to standard
// error, which the page reads line by line.
#include <cstddef>
#include <string>
#include <vector>

#include "groove-plan/option_rows.hpp"
#include "groove-plan/options.hpp"
#include "groove-plan/run.hpp"
#include "platform/memory_output.hpp"

extern "C" {

// names[i] and values[i]: one option and its value; gives the exit status.
int groove_plan_request(const char* const* names, const char* const* values, int count) {
    std::vector<plan::request_field> fields;
    for (int index = 0; index < count; ++index) fields.push_back({names[index], values[index]});
    return plan::run_request(fields.data(), fields.size());
}

const char* groove_plan_output() { return platform::memory_output_bytes(); }

std::size_t groove_plan_output_size() { return platform::memory_output_size(); }

// The rows for the page's form, one a line: the long name, the kind
// (flag, pair, word or value), the value's name, the words (comma
// separated) and the help, a tab between.
const char* groove_plan_rows() {
    static std::string rows;
    if (!rows.empty()) return rows.c_str();
    for (std::size_t index = 0; index < plan::OPTION_ROWS; ++index) {
        const plan::option_row row = plan::row_of(index);
        const char* kind = row.flag ? "flag" : row.pair ? "pair" : row.words ? "word" : "value";
        rows += std::string(row.long_name) + "\t" + kind + "\t" +
                (row.type_name ? row.type_name : "") + "\t" + (row.words ? row.words : "") + "\t" +
                row.help + "\n";
    }
    return rows.c_str();
}

}  // extern "C"
