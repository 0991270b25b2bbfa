// The controlling terminal, opened apart from standard output so that
// sounds never mix with the program's text.
#pragma once

namespace platform {

// A descriptor for writing to the controlling terminal, or -1.
int controlling_terminal();

}  // namespace platform
