// The console as groove reads it: every byte comes from the console that
// was installed before the run, and the reply line being read is kept, so
// that a reply's text can be checked as well as the value vin took from it:
// how long the line was, what it holds, and whether a read failed. What was
// written since the last answer (the question being asked) is handed to
// the platform whenever the output is flushed for a read, to be shown again
// after Ctrl-Z and fg.
#pragma once

#include <cstddef>

#include "conio/conio.hpp"

namespace groove::reply_record {

// Installed for the run, the console before it given back at its end.
class recording {
public:
    recording();
    ~recording();
    recording(const recording&) = delete;
    recording& operator=(const recording&) = delete;
};

// The reply line being read, or the last one read: as many of its
// characters as a reply holds (conio::REPLY_LENGTH), NUL-terminated.
const char* line();

// True when that line held more characters than a reply holds (vin kept
// only the first of them).
bool line_too_long();

// The errno value of the first read that failed (every read after it
// fails too), or 0 while none has.
int read_error();

// A read error met outside the console (the key read at a terminal).
void note_read_error(int error);

// The question shown was answered past the console (the key read at a
// terminal): what is written next is the next question.
void answered();

// The key of a script or a file put back `byte`, which it had read past
// it: the next reply line begins with it.
void key_put_back(int byte);

}  // namespace groove::reply_record
