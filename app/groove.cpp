// The program entry: screen, title, output file, questions, table, result.
#include "app/groove.hpp"

#include <cmath>
#include <cstdio>

#include "app/messages.hpp"
#include "app/tone.hpp"
#include "conio/conio.hpp"
#include "geometry/cutpath.hpp"
#include "platform/key_decoder.hpp"
#include "platform/terminal.hpp"

const char outfile_name[12] = "CUTPATH.OUT";
table_file outfile;
double groove_radius = 0;
double tool_diameter = 0;
int linear_mode = 0;
double linear_inc = 0;
double angular_inc = 0;
double tool_radius = 0;
double path_radius = 0;
double x_pos = 0;
double angle_deg = 0;

namespace {

// What a reply may hold; nullptr when it can be used, else the refusal.
using value_check = const char* (*)(double value);

const char* check_groove_radius(double value) {
    return std::fabs(value) < SIZE_LIMIT ? nullptr : messages::SIZE_REFUSED;
}

const char* check_tool_diameter(double value) {
    if (!(std::fabs(value) < SIZE_LIMIT)) return messages::SIZE_REFUSED;
    const double path = groove_radius - value * HALF;
    return std::fabs(path) < SIZE_LIMIT ? nullptr : messages::PATH_RADIUS_REFUSED;
}

// Refuses an increment that would never end the table, or would make it
// longer than MAX_ROWS rows; the rows are counted as the table will walk
// them.
const char* check_increment(double value, bool linear) {
    if (!std::isfinite(value)) return messages::INCREMENT_NOT_FINITE;
    if (!(value > 0)) return messages::INCREMENT_NOT_POSITIVE;
    const double radius = tool_diameter * HALF;
    const geometry::cutpath_input input{radius, groove_radius - radius, linear, value};
    if (geometry::count_cutpath_rows(input, MAX_ROWS) > MAX_ROWS) {
        return messages::INCREMENT_TOO_SMALL;
    }
    return nullptr;
}

const char* check_linear_increment(double value) { return check_increment(value, true); }

const char* check_angular_increment(double value) { return check_increment(value, false); }

// Asks until the reply can be used. A refused reply from a script or a
// file ends the run (REPLY_REFUSED): the lines after it were written for
// the questions that follow, and would answer the wrong ones. At a
// terminal the question is asked again. A refusal once the input has
// ended ends the run either way (INPUT_ENDED): nothing more can come.
bool ask_value(const char* label, double* variable, double default_value, const char* units,
               value_check check) {
    for (;;) {
        conio::vin(label, variable, "lf", default_value, units);
        const char* refusal = check(*variable);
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
    return c < 0 ? -1 : c;
}

void console_unread(void*, int byte) { conio::unread_char(byte); }

int fail(const char* message) {
    conio::print(message, outfile_name);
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
    const int key = platform::input_is_terminal()
                        ? platform::read_terminal_key()
                        : platform::decode_stream_key({console_byte, console_unread, nullptr});
    conio::print("\n");
    return key >= 'A' && key <= 'Z' ? key + ('a' - 'A') : key;
}

int groove_run() {
    platform::console_setup();
    screen_init();
    conio::print("%s\n", messages::TITLE);
    if (!table_open(outfile, outfile_name)) return fail(messages::OPEN_FAILED);

    if (!ask_value(messages::GROOVE_RADIUS, &groove_radius, DEFAULT_GROOVE_RADIUS, messages::INCHES,
                   check_groove_radius) ||
        !ask_value(messages::TOOL_DIAMETER, &tool_diameter, DEFAULT_TOOL_DIAMETER, messages::INCHES,
                   check_tool_diameter)) {
        table_abandon(outfile);
        return finish(EXIT_FAILED);
    }
    linear_mode = 0;
    if (ask_key(messages::KEY_PROMPT) == 'l') linear_mode = 1;
    const bool answered =
        linear_mode == 1 ? ask_value(messages::LINEAR_INCREMENT, &linear_inc, DEFAULT_LINEAR_INC,
                                     messages::INCHES, check_linear_increment)
                         : ask_value(messages::ANGULAR_INCREMENT, &angular_inc, DEFAULT_ANGULAR_INC,
                                     messages::DEGREES, check_angular_increment);
    if (!answered) {
        table_abandon(outfile);
        return finish(EXIT_FAILED);
    }

    tool_radius = tool_diameter * HALF;
    path_radius = groove_radius - tool_radius;
    write_table();
    // The table takes the file's place before the closing message, so that
    // a failed write is reported instead of "Your data is on".
    if (!table_close(outfile)) return fail(messages::WRITE_FAILED);
    conio::print(messages::DATA_IS_ON, outfile_name);
    return finish(EXIT_TABLE_WRITTEN);
}
