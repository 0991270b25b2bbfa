// A console for the fuzz targets: output into a string, input from bytes.
#pragma once

#include <string>

#include "conio/conio.hpp"

struct capture_console {
    std::string output;
    std::string input;
    std::size_t position = 0;
    conio::console_io io{write, flush, read, this};

    explicit capture_console(std::string bytes = {}) : input(std::move(bytes)) {
        conio::set_console(&io);
    }
    ~capture_console() { conio::set_console(nullptr); }
    capture_console(const capture_console&) = delete;
    capture_console& operator=(const capture_console&) = delete;

    static void write(void* context, const char* text, std::size_t length) {
        static_cast<capture_console*>(context)->output.append(text, length);
    }
    static void flush(void*) {}
    static int read(void* context) {
        auto* self = static_cast<capture_console*>(context);
        if (self->position == self->input.size()) return conio::CONSOLE_END;
        return static_cast<unsigned char>(self->input[self->position++]);
    }
};
