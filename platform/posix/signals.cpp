#include "platform/posix/signals.hpp"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::signals {
namespace {

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Written only while the matching flag is 0, read by the handlers only
// while it is 1.
char removal_path[PATH_MAX];
volatile sig_atomic_t removal_prepared = 0;
struct termios saved_modes;
struct termios reading_modes;
volatile sig_atomic_t modes_guarded = 0;
const char* volatile colours_reset = nullptr;

struct sigaction stop_saved;
struct sigaction continue_saved;
bool stop_handled = false;
bool continue_handled = false;

bool ignored(int signal_number) {
    struct sigaction current {};
    return sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

bool in_foreground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

void undo_and_end(int signal_number) {
    if (removal_prepared != 0) unlink(removal_path);
    if (modes_guarded != 0) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_modes);
    if (const char* reset = colours_reset; reset != nullptr) {
        const ssize_t ignored_result = write(STDOUT_FILENO, reset, std::strlen(reset));
        static_cast<void>(ignored_result);
    }
    signal(signal_number, SIG_DFL);
    // Delivered when the handler returns, by the default action: the
    // process ends as the signal says.
    raise(signal_number);
}

void set_handler(int signal_number, void (*handler)(int), struct sigaction* old) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A line being read at a question goes on after the process continues.
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, old);
}

void stop_with_modes_restored(int) {
    const int saved_errno = errno;
    if (modes_guarded != 0) tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop_only;
    sigemptyset(&stop_only);
    sigaddset(&stop_only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
    raise(SIGTSTP);  // the process stops here until it is continued
    set_handler(SIGTSTP, stop_with_modes_restored, nullptr);
    if (modes_guarded != 0 && in_foreground()) tcsetattr(STDIN_FILENO, TCSANOW, &reading_modes);
    errno = saved_errno;
}

void continue_with_key_modes(int) {
    const int saved_errno = errno;
    if (modes_guarded != 0 && in_foreground()) tcsetattr(STDIN_FILENO, TCSANOW, &reading_modes);
    errno = saved_errno;
}

}  // namespace

void install_ending_handlers() {
    for (const int signal_number : ENDING_SIGNALS) {
        if (ignored(signal_number)) continue;
        struct sigaction action {};
        action.sa_handler = undo_and_end;
        sigemptyset(&action.sa_mask);
        // Each handler runs with the others held, so the undoing is done once.
        for (const int other : ENDING_SIGNALS) sigaddset(&action.sa_mask, other);
        sigaction(signal_number, &action, nullptr);
    }
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
}

void restore_colours_on_signal(const char* sequence) { colours_reset = sequence; }

void remove_on_signal(const char* path) {
    removal_prepared = 0;
    if (path == nullptr || std::strlen(path) >= sizeof removal_path) return;
    std::memcpy(removal_path, path, std::strlen(path) + 1);
    removal_prepared = 1;
}

void guard_key_modes(const termios& saved, const termios& key_modes) {
    modes_guarded = 0;
    saved_modes = saved;
    reading_modes = key_modes;
    modes_guarded = 1;
    stop_handled = !ignored(SIGTSTP);
    if (stop_handled) set_handler(SIGTSTP, stop_with_modes_restored, &stop_saved);
    continue_handled = !ignored(SIGCONT);
    if (continue_handled) set_handler(SIGCONT, continue_with_key_modes, &continue_saved);
}

void restore_key_modes() {
    // Held until all is back, so that no Ctrl-Z between the steps sets
    // the key modes again after they were restored.
    sigset_t held;
    sigset_t before;
    sigemptyset(&held);
    for (const int signal_number : ENDING_SIGNALS) sigaddset(&held, signal_number);
    sigaddset(&held, SIGTSTP);
    sigaddset(&held, SIGCONT);
    sigprocmask(SIG_BLOCK, &held, &before);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
    if (stop_handled) sigaction(SIGTSTP, &stop_saved, nullptr);
    if (continue_handled) sigaction(SIGCONT, &continue_saved, nullptr);
    stop_handled = continue_handled = false;
    modes_guarded = 0;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace platform::signals
