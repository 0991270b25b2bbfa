// groove's table file: CUTPATH.OUT through the shared block output, claimed
// at the start of the run (opened without cutting it, created empty when
// absent) so that a name that cannot be written is refused before any
// question. Until table_close succeeds, an existing table stays whole.
#pragma once

#include <cstdint>
#include <cstdio>

#include "block_output/block_output.hpp"
#include "conio/conio.hpp"
#include "groove/messages.hpp"
#include "platform/files.hpp"

namespace groove {

using table_file = block_output::file;

// A FIFO without a reader yet is waited for; the wait is told on standard
// error, apart from the dialogue on standard output, which stays as it is.
inline void tell_waiting_for_reader(const char* name) {
    char line[128];
    conio::format(line, sizeof line, messages::WAITING_FOR_READER, platform::READER_WAIT_SECONDS,
                  name);
    std::fputs(line, stderr);
}

// Whether the table reaches the disk before it takes the file's place:
// always in the program; a benchmark of the writer beside peers that do not
// sync leaves it to the system.
enum class table_sync : std::uint8_t { to_disk, left_to_the_system };

// False when the file cannot be written: a read-only file is refused, and
// so is a FIFO that no reader opened in time.
inline bool table_open(table_file& file, const char* name, table_sync sync = table_sync::to_disk) {
    platform::output_request request;
    request.opening = platform::output_opening::claim_now;
    request.sync = sync == table_sync::to_disk;
    request.waiting_for_reader = tell_waiting_for_reader;
    return block_output::open(file, name, request);
}

// Puts the table in the file's place; false, with the file left as it was,
// when any write, the flush or the close failed.
inline bool table_close(table_file& file) { return block_output::close(file); }

// Closes without a table: the file is left as it was.
inline void table_abandon(table_file& file) { block_output::abandon(file); }

}  // namespace groove
