// The console fake of the tests and the fuzz targets: installed for its
// lifetime, it keeps what the library writes and feeds it scripted input,
// byte by byte.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "conio/conio.hpp"

struct console_capture {
    std::string output;  // everything written since the last take()

    explicit console_capture(std::string input = {}) : input_(std::move(input)) {
        conio::set_console(&io_);
    }
    ~console_capture() { conio::set_console(nullptr); }
    console_capture(const console_capture&) = delete;
    console_capture& operator=(const console_capture&) = delete;

    // What was written since the last call, and forget it.
    std::string take() {
        std::string text;
        text.swap(output);
        return text;
    }
    std::size_t consumed() const { return position_; }
    std::size_t unread() const { return input_.size() - position_; }
    int flushes() const { return flushes_; }
    // From now on every read fails.
    void fail_reads() { fail_ = true; }

private:
    static void write(void* context, const char* text, std::size_t length) {
        static_cast<console_capture*>(context)->output.append(text, length);
    }
    static void flush(void* context) { ++static_cast<console_capture*>(context)->flushes_; }
    static int read(void* context) {
        auto* self = static_cast<console_capture*>(context);
        if (self->fail_) return conio::CONSOLE_ERROR;
        if (self->position_ == self->input_.size()) return conio::CONSOLE_END;
        return static_cast<unsigned char>(self->input_[self->position_++]);
    }

    conio::console_io io_{write, flush, read, this};
    std::string input_;
    std::size_t position_ = 0;
    int flushes_ = 0;
    bool fail_ = false;
};
