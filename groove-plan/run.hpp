// The whole groove-plan run: parse, plan, write; gives the exit status
// (0 written, 1 not written, 2 bad usage, 3 impossible geometry).
#pragma once

#include <cstddef>

#include "groove-plan/options.hpp"

namespace plan {

// From the argument vector, through CLI11 (command_line.cpp).
int plan_run(int argc, const char* const* argv);

// From a request's fields, mapped through the same rows: no parser in the
// way, so that a page can run it.
int run_request(const request_field* fields, std::size_t count);

// Plans the mapped options and writes the output they name.
int run_options(const plan_options& options);

}  // namespace plan
