// The terminal on POSIX systems.
//
// Escape sequences written when standard output is a terminal:
//   ESC [ 0 m        reset attributes (video mode 3: plain text)
//   ESC [ 9x m       bright text colour x (PC colours 8 to 15)
//   ESC [ 3x m       text colour x (PC colours 0 to 7)
//   ESC [ 5 m        blink (PC colours 16 to 31)
//   ESC [ 4x m       background colour x
//   ESC [ 2 J        erase the whole screen in the current colours
//   ESC [ H          cursor to the top left
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/key_decoder.hpp"
#include "platform/terminal.hpp"

namespace platform {
namespace {

// PC palette order (blue before red) to ANSI colour numbers.
constexpr int ANSI_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int background_colour = 0;
int text_colour = 7;

bool output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

// ---- The key read on a terminal: modes saved, changed and restored. ----

struct termios saved_modes;
volatile sig_atomic_t modes_changed = 0;
constexpr int GUARDED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction saved_actions[4];

// Restores the terminal and ends the process by the same signal.
void restore_and_reraise(int signal_number) {
    if (modes_changed != 0) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_modes);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

class key_mode_guard {
public:
    key_mode_guard() {
        if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) return;
        struct sigaction action {};
        action.sa_handler = restore_and_reraise;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 4; ++i) sigaction(GUARDED_SIGNALS[i], &action, &saved_actions[i]);
        struct termios key_modes = saved_modes;
        key_modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));  // ISIG stays on
        key_modes.c_cc[VMIN] = 1;
        key_modes.c_cc[VTIME] = 0;
        modes_changed = 1;
        active_ = tcsetattr(STDIN_FILENO, TCSANOW, &key_modes) == 0;
        if (!active_) restore_handlers();
    }
    ~key_mode_guard() {
        if (!active_) return;
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
        restore_handlers();
    }
    key_mode_guard(const key_mode_guard&) = delete;
    key_mode_guard& operator=(const key_mode_guard&) = delete;
    bool active() const { return active_; }

private:
    void restore_handlers() {
        modes_changed = 0;
        for (int i = 0; i < 4; ++i) sigaction(GUARDED_SIGNALS[i], &saved_actions[i], nullptr);
    }
    bool active_ = false;
};

// One byte of the terminal; -1 at end or error. With a timeout, -1 also
// when nothing arrives in time (the rest of a sequence that never came).
int terminal_byte(void*, int timeout_ms) {
    if (timeout_ms >= 0) {
        struct pollfd waiting {
            STDIN_FILENO, POLLIN, 0
        };
        if (poll(&waiting, 1, timeout_ms) <= 0) return -1;
    }
    unsigned char byte = 0;
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got == 1) return byte;
        if (got < 0 && errno == EINTR) continue;
        return -1;
    }
}

}  // namespace

void set_video_mode(std::int32_t) {}
void set_background_colour(std::int32_t colour) { background_colour = colour & 7; }
void set_text_colour(std::int32_t colour) { text_colour = colour & 31; }

void clear_screen(std::int32_t) {
    if (!output_is_terminal()) return;
    const int colour = text_colour & 15;
    std::printf("\033[0;%d%s;%dm\033[2J\033[H",
                colour >= 8 ? 90 + ANSI_COLOUR[colour - 8] : 30 + ANSI_COLOUR[colour],
                (text_colour & 16) != 0 ? ";5" : "", 40 + ANSI_COLOUR[background_colour]);
    std::fflush(stdout);
}

bool input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

int read_terminal_key() {
    std::fflush(stdout);
    const key_mode_guard guard;
    return decode_terminal_key({terminal_byte, nullptr, nullptr});
}

}  // namespace platform
