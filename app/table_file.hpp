// groove's table file: CUTPATH.OUT through the shared block output, claimed
// at the start of the run (opened without cutting it, created empty when
// absent) so that a name that cannot be written is refused before any
// question. Until table_close succeeds, an existing table stays whole.
#pragma once

#include "block_output/block_output.hpp"
#include "platform/files.hpp"

using table_file = block_output::file;

// False when the file cannot be written.
inline bool table_open(table_file& file, const char* name) {
    return block_output::open(file, name, platform::output_opening::claim_now);
}

// Puts the table in the file's place; false, with the file left as it was,
// when any write, the flush or the close failed.
inline bool table_close(table_file& file) { return block_output::close(file); }

// Closes without a table: the file is left as it was.
inline void table_abandon(table_file& file) { block_output::abandon(file); }
