#include "groove-plan/run.hpp"

int main(int argc, char** argv) { return plan::plan_run(argc, argv); }
