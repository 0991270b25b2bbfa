// The program entry: screen, title, output file, questions, table, result.
#include "groove/groove.hpp"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "conio/conio.hpp"
#include "geometry/cutpath.hpp"
#include "groove/messages.hpp"
#include "groove/reply_record.hpp"
#include "groove/tone.hpp"
#include "platform/key_decoder.hpp"
#include "platform/terminal.hpp"

namespace groove {

const char outfile_name[12] = "CUTPATH.OUT";

namespace {

// The table file for the run (its block buffer is too big for the stack).
table_file outfile;

// "1,5" gives 1, which is not what was typed: a comma right after a digit
// is refused rather than taken as the end of the number.
bool holds_decimal_comma(const char* reply) {
    for (const char* c = reply; *c != '\0'; ++c) {
        if (*c == ',' && c != reply && c[-1] >= '0' && c[-1] <= '9') return true;
    }
    return false;
}

// vin reads a number as strtod does, and that reads hexadecimal too
// ("0x1.8p1" is 3): a reply whose number begins with 0x is refused, so that
// a length is only ever read from decimal digits. (inf and nan are refused
// by the checks of the value, which must be finite.)
bool holds_hexadecimal(const char* reply) {
    const char* c = reply;
    while (*c == ' ' || (*c >= '\t' && *c <= '\r')) ++c;
    if (*c == '+' || *c == '-') ++c;
    return c[0] == '0' && (c[1] == 'x' || c[1] == 'X');
}

static_assert(conio::REPLY_LENGTH == 39, "messages::REPLY_TOO_LONG names the length");

// What the reply's text says against it, whatever its value; nullptr: nothing.
const char* check_reply_text() {
    // vin kept the first characters only: the value is not what was typed.
    if (reply_record::line_too_long()) return messages::REPLY_TOO_LONG;
    if (holds_decimal_comma(reply_record::line())) return messages::DECIMAL_COMMA_REFUSED;
    if (holds_hexadecimal(reply_record::line())) return messages::HEXADECIMAL_REFUSED;
    return nullptr;
}

// A read error ends the run, at a terminal too: it is not the end of the
// input, and the replies it lost cannot be known. True (and the error
// shown) once one has happened.
bool input_failed() {
    const int error = reply_record::read_error();
    if (error == 0) return false;
    conio::print(messages::READ_FAILED, std::strerror(error));
    return true;
}

// What a reply may hold, given the answers before it; nullptr when it can
// be used, else the refusal.
using value_check = const char* (*)(double value, const groove_inputs& earlier);

const char* check_groove_radius(double value, const groove_inputs&) {
    return std::fabs(value) < SIZE_LIMIT ? nullptr : messages::SIZE_REFUSED;
}

const char* check_tool_diameter(double value, const groove_inputs& earlier) {
    if (!(std::fabs(value) < SIZE_LIMIT)) return messages::SIZE_REFUSED;
    const double path = earlier.groove_radius - value * HALF;
    return std::fabs(path) < SIZE_LIMIT ? nullptr : messages::PATH_RADIUS_REFUSED;
}

// Refuses an increment that would never end the table, or would make it
// longer than MAX_ROWS rows; the rows are counted as the table will walk
// them.
const char* check_increment(double value, const groove_inputs& earlier) {
    if (!std::isfinite(value)) return messages::INCREMENT_NOT_FINITE;
    if (!(value > 0)) return messages::INCREMENT_NOT_POSITIVE;
    const double radius = earlier.tool_diameter * HALF;
    const geometry::cutpath_input input{radius, earlier.groove_radius - radius, earlier.linear,
                                        value};
    if (geometry::count_cutpath_rows(input, MAX_ROWS) > MAX_ROWS) {
        return messages::INCREMENT_TOO_SMALL;
    }
    return nullptr;
}

// Asks until the reply can be used. A refused reply from a script or a
// file ends the run (REPLY_REFUSED): the lines after it were written for
// the questions that follow, and would answer the wrong ones. At a
// terminal the question is asked again. A refusal once the input has
// ended ends the run either way (INPUT_ENDED): nothing more can come, and
// so does a read error (READ_FAILED).
bool ask_value(const char* label, double* variable, double default_value, const char* units,
               value_check check, const groove_inputs& earlier) {
    for (;;) {
        conio::vin(label, variable, "lf", default_value, units);
        if (input_failed()) return false;
        const char* refusal = check_reply_text();
        if (refusal == nullptr) refusal = check(*variable, earlier);
        if (refusal == nullptr) return true;
        conio::print("%s", refusal);
        if (conio::input_ended()) {
            conio::print("%s", messages::INPUT_ENDED);
            return false;
        }
        if (!platform::input_is_terminal()) {
            conio::print("%s", messages::REPLY_REFUSED);
            return false;
        }
    }
}

// The key of a script or a file comes through the console, like the replies.
int console_byte(void*, int) {
    const int c = conio::read_char();
    if (c == conio::CONSOLE_ERROR) return platform::BYTE_ERROR;
    return c < 0 ? platform::BYTE_END : c;
}

// A byte read past the key begins the reply that follows it.
void console_unread(void*, int byte) {
    conio::unread_char(byte);
    reply_record::key_put_back(byte);
}

int fail(conio::format_text<const char*> message) {
    const char* const name = outfile_name;
    conio::print(message, name);
    tone(ALERT_FREQUENCY, ALERT_DURATION);
    conio::console_flush();
    return EXIT_FAILED;
}

// The table was written; the status still tells when the dialogue could
// not be shown.
int finish(int status) {
    conio::console_flush();
    if (std::ferror(stdout) != 0) return EXIT_FAILED;
    return status;
}

}  // namespace

void screen_init() {
    platform::set_video_mode(3);
    platform::set_background_colour(2);
    platform::set_text_colour(14);
    platform::clear_screen(0);
}

int ask_key(const char* prompt) {
    conio::print("%s", prompt);
    conio::console_flush();
    const int key = platform::read_key({console_byte, console_unread, nullptr});
    if (key == platform::KEY_READ_ERROR) reply_record::note_read_error(errno);
    reply_record::answered();
    conio::print("\n");
    return key >= 'A' && key <= 'Z' ? key + ('a' - 'A') : key;
}

std::optional<groove_inputs> ask_inputs() {
    groove_inputs inputs;
    if (!ask_value(messages::GROOVE_RADIUS, &inputs.groove_radius, DEFAULT_GROOVE_RADIUS,
                   messages::INCHES, check_groove_radius, inputs) ||
        !ask_value(messages::TOOL_DIAMETER, &inputs.tool_diameter, DEFAULT_TOOL_DIAMETER,
                   messages::INCHES, check_tool_diameter, inputs)) {
        return std::nullopt;
    }
    inputs.linear = ask_key(messages::KEY_PROMPT) == 'l';
    if (input_failed()) return std::nullopt;
    const bool answered =
        inputs.linear ? ask_value(messages::LINEAR_INCREMENT, &inputs.increment, DEFAULT_LINEAR_INC,
                                  messages::INCHES, check_increment, inputs)
                      : ask_value(messages::ANGULAR_INCREMENT, &inputs.increment,
                                  DEFAULT_ANGULAR_INC, messages::DEGREES, check_increment, inputs);
    if (!answered) return std::nullopt;
    return inputs;
}

namespace {

// --help or --version among the arguments: the text to show, else nullptr.
const char* information_asked(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], messages::HELP_ARGUMENT) == 0) return messages::USAGE;
        if (std::strcmp(argv[i], messages::VERSION_ARGUMENT) == 0) return messages::VERSION;
    }
    return nullptr;
}

}  // namespace

int groove_run(int argc, const char* const* argv) {
    // Shown before anything is set up: no screen, no file, no question.
    if (const char* information = information_asked(argc, argv); information != nullptr) {
        conio::print("%s", information);
        return finish(EXIT_INFORMATION_SHOWN);
    }
    const reply_record::recording recording;
    platform::console_setup();
    screen_init();
    conio::print("%s\n", messages::TITLE);
    if (!table_open(outfile, outfile_name)) return fail(messages::OPEN_FAILED);

    const std::optional<groove_inputs> inputs = ask_inputs();
    if (!inputs) {
        table_abandon(outfile);
        return finish(EXIT_FAILED);
    }
    write_table(outfile, *inputs);
    // The table takes the file's place before the closing message, so that
    // a failed write is reported instead of "Your data is on".
    if (!table_close(outfile)) return fail(messages::WRITE_FAILED);
    conio::print(messages::DATA_IS_ON, outfile_name);
    return finish(EXIT_TABLE_WRITTEN);
}

}  // namespace groove
