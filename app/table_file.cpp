#include "app/table_file.hpp"

#include "platform/files.hpp"

bool table_open(table_file& file, const char* name) {
    // Binary mode: the line ends are already CR LF, on every system.
    file.stream = std::fopen(name, "wb");
    file.failed = false;
    file.used = 0;
    if (file.stream != nullptr) std::setvbuf(file.stream, nullptr, _IONBF, 0);
    return file.stream != nullptr;
}

void table_flush(table_file& file) {
    if (file.used != 0 && std::fwrite(file.block, 1, file.used, file.stream) != file.used) {
        file.failed = true;
    }
    file.used = 0;
}

bool table_close(table_file& file) {
    if (file.stream == nullptr) return !file.failed;
    table_flush(file);
    // A file removed while the table was being asked for holds the data
    // nowhere: that is a failed write, not a success.
    if (!platform::file_is_linked(file.stream)) file.failed = true;
    if (std::fclose(file.stream) != 0) file.failed = true;
    file.stream = nullptr;
    return !file.failed;
}
