// Every text the groove program shows or writes, in one place.
#pragma once

#include "geometry/limits.hpp"
#include "groove/version.hpp"

namespace groove::messages {

// groove --help and groove --version; the only arguments it reads.
inline constexpr char USAGE[] =
    "Usage: groove [--help | --version]\n"
    "\n"
    "Asks for the radius of a U-shaped groove, the diameter of the round-nosed\n"
    "tool and a step (equal steps of X in inches, or of angle in degrees), and\n"
    "writes the table of cuts, X against the depth of cut, to CUTPATH.OUT in the\n"
    "current directory. Each question offers a default in square brackets that\n"
    "Enter takes. Any other argument is ignored.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "groove-plan plans the whole groove from the command line. See groove(1).\n";
inline constexpr char VERSION[] =
    "groove " GROOVE_VERSION_TEXT "\n" GROOVE_COPYRIGHT_TEXT "\n" GROOVE_LICENSE_TEXT "\n";
inline constexpr char HELP_ARGUMENT[] = "--help";
inline constexpr char VERSION_ARGUMENT[] = "--version";

inline constexpr char TITLE[] = "INCREMENTAL CUTTING OF A U-SHAPED GROOVE\n";
inline constexpr char OPEN_FAILED[] = "FAILED TO OPEN OUTPUT FILE: %s\n";
inline constexpr char WRITE_FAILED[] = "FAILED TO WRITE OUTPUT FILE: %s\n";
inline constexpr char KEY_PROMPT[] = "[A]ngular or (L)inear increment ? ";
inline constexpr char DATA_IS_ON[] = "\nYour data is on: %s\n";
// On standard error, the one line that ever goes there: CUTPATH.OUT is a
// FIFO that has no reader yet.
inline constexpr char WAITING_FOR_READER[] = "WAITING UP TO %d SECONDS FOR A READER OF %s\n";

// Refusals at a question. At a terminal the question is then asked again;
// from a script or a file the run ends with REPLY_REFUSED, and when the
// input has ended with INPUT_ENDED.
inline constexpr char SIZE_REFUSED[] =
    "THE SIZE MUST BE A FINITE NUMBER BELOW " GROOVE_SIZE_LIMIT_TEXT "\n";
inline constexpr char PATH_RADIUS_REFUSED[] =
    "THE PATH RADIUS (GROOVE RADIUS LESS HALF THE TOOL DIAMETER) MUST BE "
    "BELOW " GROOVE_SIZE_LIMIT_TEXT "\n";
inline constexpr char INCREMENT_NOT_FINITE[] = "THE INCREMENT MUST BE A FINITE NUMBER\n";
inline constexpr char INCREMENT_NOT_POSITIVE[] = "THE INCREMENT MUST BE A POSITIVE NUMBER\n";
inline constexpr char INCREMENT_TOO_SMALL[] =
    "THE INCREMENT IS TOO SMALL: THE TABLE WOULD HAVE MORE THAN " GROOVE_MAX_ROWS_TEXT " ROWS\n";
inline constexpr char DECIMAL_COMMA_REFUSED[] =
    "A COMMA IN A NUMBER IS NOT READ AS A DECIMAL POINT: TYPE 1.5, NOT 1,5\n";
inline constexpr char REPLY_TOO_LONG[] = "A REPLY HOLDS AT MOST 39 CHARACTERS\n";
inline constexpr char HEXADECIMAL_REFUSED[] =
    "A HEXADECIMAL NUMBER IS NOT READ: TYPE IT IN DECIMAL (3, NOT 0x1.8p1)\n";
inline constexpr char REPLY_REFUSED[] = "REPLY REFUSED: NO TABLE WRITTEN\n";
inline constexpr char INPUT_ENDED[] = "END OF INPUT: NO TABLE WRITTEN\n";
// A read of the input failed (with the system's reason): the run ends,
// at a terminal too.
inline constexpr char READ_FAILED[] = "FAILED TO READ INPUT (%s): NO TABLE WRITTEN\n";

// The questions.
inline constexpr char GROOVE_RADIUS[] = "Groove radius";
inline constexpr char TOOL_DIAMETER[] = "Lathe tool diameter";
inline constexpr char LINEAR_INCREMENT[] = "Linear increment";
inline constexpr char ANGULAR_INCREMENT[] = "Angular increment";
inline constexpr char INCHES[] = "in";
inline constexpr char DEGREES[] = "deg";

}  // namespace groove::messages
