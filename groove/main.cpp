#include <cstdlib>

#include "groove/groove.hpp"
#include "platform/terminal.hpp"

int main(int argc, char** argv) {
    const int status = groove::groove_run(argc, argv);
    // Whatever the way out, the shell gets its own colours back.
    platform::restore_colours();
    std::exit(status);
}
