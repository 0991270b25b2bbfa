// The page's way into groove-plan: a request of (option, value) fields,
// mapped through the command line's rows and run as the command line runs
// it, the output kept in memory. Its refusals and notes go to standard
// error, which the page reads line by line.
#include <cstddef>
#include <vector>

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

}  // extern "C"
