// The program entry: screen, title, output file, questions, table, result.
#include "app/groove.hpp"

#include <cmath>
#include <cstdio>

#include "app/messages.hpp"
#include "app/tone.hpp"
#include "conio/conio.hpp"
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
    const double path = groove_radius - value * HALF;
    return std::fabs(value) < SIZE_LIMIT && std::fabs(path) < SIZE_LIMIT ? nullptr
                                                                         : messages::SIZE_REFUSED;
}

// Refuses an increment that would never end the table, or would make it
// longer than MAX_ROWS rows.
const char* check_increment(double value, double span) {
    if (!(value > 0) || !std::isfinite(value)) return messages::INCREMENT_NOT_POSITIVE;
    if (span > 0 && span / value + 1 > MAX_ROWS) return messages::INCREMENT_TOO_SMALL;
    return nullptr;
}

const char* check_linear_increment(double value) {
    return check_increment(value, groove_radius - tool_diameter * HALF);
}

const char* check_angular_increment(double value) {
    return check_increment(value, ANGLE_UPPER_BOUND);
}

// Asks until the reply can be used. False when the input ends after a
// refusal: a script that needed a correction gets no table made from
// defaults, and a default that is refused is never asked for ever.
bool ask_value(const char* label, double* variable, double default_value, const char* units,
               value_check check) {
    for (bool refused = false;; refused = true) {
        conio::vin(label, variable, "lf", default_value, units);
        if (refused && conio::input_ended()) break;
        const char* refusal = check(*variable);
        if (refusal == nullptr) return true;
        conio::print("%s", refusal);
        if (conio::input_ended()) break;
    }
    conio::print("%s", messages::INPUT_ENDED);
    return false;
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
    table_close(outfile);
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
        table_close(outfile);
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
        table_close(outfile);
        return finish(EXIT_FAILED);
    }

    tool_radius = tool_diameter * HALF;
    path_radius = groove_radius - tool_radius;
    write_table();
    // The file is closed before the closing message, so that a failed
    // write is reported instead of "Your data is on".
    if (!table_close(outfile)) return fail(messages::WRITE_FAILED);
    conio::print(messages::DATA_IS_ON, outfile_name);
    return finish(EXIT_TABLE_WRITTEN);
}
