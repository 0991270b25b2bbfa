// The whole groove-plan run: parse, plan, write; gives the exit status
// (0 written, 1 not written, 2 bad usage, 3 impossible geometry).
#pragma once

namespace plan {

int plan_run(int argc, const char* const* argv);

}  // namespace plan
