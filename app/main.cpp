#include <cstdlib>

#include "app/groove.hpp"

int main() { std::exit(groove_run()); }
