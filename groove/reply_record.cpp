#include "groove/reply_record.hpp"

#include <cerrno>
#include <cstring>

#include "platform/terminal.hpp"

namespace groove::reply_record {
namespace {

constexpr std::size_t QUESTION_SIZE = 512;

struct record_state {
    const conio::console_io* source;
    char line[conio::REPLY_LENGTH + 1];
    std::size_t length;
    bool too_long;
    bool line_ended;  // the next character begins a new line
    bool after_carriage_return;
    int error;
    // What was written since the last answer, its last bytes when long.
    char question[QUESTION_SIZE];
    std::size_t question_length;
    bool answered;        // the next write begins a new question
    bool question_shown;  // written since the platform was last told
};

record_state record{};

void start_line() {
    record.length = 0;
    record.line[0] = '\0';
    record.too_long = false;
}

void append(int c) {
    if (record.length == conio::REPLY_LENGTH) {
        record.too_long = true;
        return;
    }
    record.line[record.length++] = static_cast<char>(c);
    record.line[record.length] = '\0';
}

bool is_line_end(int c) { return c == '\r' || c == '\n'; }

void keep_question(const char* text, std::size_t length) {
    if (record.answered) {
        record.question_length = 0;
        record.answered = false;
        // The line ends that close the answer are not part of the question.
        while (length > 0 && is_line_end(*text)) {
            ++text;
            --length;
        }
    }
    if (length >= QUESTION_SIZE) {
        text += length - QUESTION_SIZE;
        length = QUESTION_SIZE;
    }
    const std::size_t room = QUESTION_SIZE - record.question_length;
    if (length > room) {
        const std::size_t dropped = length - room;
        std::memmove(record.question, record.question + dropped, record.question_length - dropped);
        record.question_length -= dropped;
    }
    std::memcpy(record.question + record.question_length, text, length);
    record.question_length += length;
    record.question_shown = true;
}

void record_write(void*, const char* text, std::size_t length) {
    record.source->write(record.source->context, text, length);
    keep_question(text, length);
}

// Output is flushed before every read: what it shows is the question.
void record_flush(void*) {
    record.source->flush(record.source->context);
    if (!record.question_shown) return;
    platform::show_again_on_continue(record.question, record.question_length);
    record.question_shown = false;
}

int record_read(void*) {
    // After a failed read nothing more is taken: what follows it, if
    // anything, cannot be told apart from what was lost.
    if (record.error != 0) return conio::CONSOLE_ERROR;
    errno = 0;
    const int c = record.source->read_char(record.source->context);
    if (c == conio::CONSOLE_ERROR) record.error = errno != 0 ? errno : EIO;
    answered();
    if (c == conio::CONSOLE_ERROR) return c;
    const bool second_of_pair = record.after_carriage_return && c == '\n';
    record.after_carriage_return = c == '\r';
    if (second_of_pair) return c;  // the LF of a CR LF ends no second line
    if (c < 0) return c;
    if (record.line_ended) start_line();
    record.line_ended = is_line_end(c);
    if (!record.line_ended) append(c);
    return c;
}

const conio::console_io RECORDING_IO{record_write, record_flush, record_read, nullptr};

}  // namespace

recording::recording() {
    record = record_state{};
    record.source = conio::installed_console();
    record.line_ended = true;
    record.answered = true;
    conio::set_console(&RECORDING_IO);
}

recording::~recording() { conio::set_console(record.source); }

const char* line() { return record.line; }

bool line_too_long() { return record.too_long; }

int read_error() { return record.error; }

void answered() {
    if (record.answered) return;
    record.answered = true;
    platform::show_again_on_continue(nullptr, 0);
}

void note_read_error(int error) {
    if (record.error == 0) record.error = error != 0 ? error : EIO;
}

void key_put_back(int byte) {
    if (byte < 0) return;
    start_line();
    record.line_ended = is_line_end(byte);
    if (!record.line_ended) append(byte);
}

}  // namespace groove::reply_record
