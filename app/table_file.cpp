#include "app/table_file.hpp"

bool table_open(table_file& file, const char* name) {
    file.failed = false;
    file.used = 0;
    file.open = platform::output_open(file.output, name);
    return file.open;
}

void table_flush(table_file& file) {
    if (file.used != 0 && !platform::output_write(file.output, file.block, file.used)) {
        file.failed = true;
    }
    file.used = 0;
}

bool table_close(table_file& file) {
    if (!file.open) return !file.failed;
    file.open = false;
    table_flush(file);
    if (file.failed) {
        platform::output_discard(file.output);
        return false;
    }
    file.failed = !platform::output_commit(file.output);
    return !file.failed;
}

void table_abandon(table_file& file) {
    if (!file.open) return;
    file.open = false;
    file.used = 0;
    platform::output_discard(file.output);
}
