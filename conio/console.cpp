// The console seam: standard output and standard input by default, or an
// io installed by the program or a test.
#include <cstdio>
#include <cstring>

#include "conio/conio.hpp"

namespace conio {
namespace {

void write_standard(void*, const char* text, std::size_t length) {
    std::fwrite(text, 1, length, stdout);
}

void flush_standard(void*) { std::fflush(stdout); }

int read_standard(void*) {
    const int c = std::getchar();
    if (c != EOF) return c;
    return std::ferror(stdin) ? CONSOLE_ERROR : CONSOLE_END;
}

const console_io STANDARD_IO{write_standard, flush_standard, read_standard, nullptr};

const console_io* current_io = &STANDARD_IO;
bool ended = false;
int put_back = -1;  // a byte given back by unread_char, or -1
// A reply line ended at a CR: the LF of a CR LF is dropped when it comes,
// never waited for.
bool after_carriage_return = false;

int next_char() {
    if (put_back >= 0) {
        const int c = put_back;
        put_back = -1;
        after_carriage_return = false;
        return c;
    }
    int c = current_io->read_char(current_io->context);
    if (after_carriage_return && c == '\n') c = current_io->read_char(current_io->context);
    after_carriage_return = false;
    if (c < 0) ended = true;
    return c;
}

}  // namespace

void set_console(const console_io* io) {
    current_io = io != nullptr ? io : &STANDARD_IO;
    ended = false;
    put_back = -1;
    after_carriage_return = false;
}

const console_io* installed_console() { return current_io; }

int read_char() {
    console_flush();
    return next_char();
}

void unread_char(int byte) {
    if (byte >= 0) put_back = byte & 0xFF;
}

bool input_ended() { return ended; }

void console_write(const char* text, std::size_t length) {
    if (length != 0) current_io->write(current_io->context, text, length);
}

void console_write(const char* text) { console_write(text, std::strlen(text)); }

void console_flush() { current_io->flush(current_io->context); }

void read_reply(char* reply, std::size_t size) {
    console_flush();
    std::size_t length = 0;
    for (;;) {
        const int c = next_char();
        if (c == CONSOLE_ERROR) {
            length = 0;
            break;
        }
        if (c == CONSOLE_END || c == '\n') break;
        if (c == '\r') {
            after_carriage_return = true;
            break;
        }
        if (length + 1 < size) reply[length++] = static_cast<char>(c);
    }
    if (size != 0) reply[length] = '\0';
}

}  // namespace conio
