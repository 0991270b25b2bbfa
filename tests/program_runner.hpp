// Runs the real groove program in a fresh directory with given input and
// gives back its status, its standard output and the table file.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

struct program_result {
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;   // the signal that ended it
    bool timed_out = false;
    std::string output;  // standard output
    bool file_exists = false;
    std::string file;  // CUTPATH.OUT
};

struct program_options {
    // Called with the directory before the run, to lay faults in place.
    std::function<void(const std::filesystem::path&)> prepare;
    bool close_stdin = false;
    bool close_stdout = false;
    std::chrono::seconds limit{20};
};

inline std::string read_whole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline program_result run_groove(const std::string& input, const program_options& options = {}) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/groove-test-XXXXXX";
    const fs::path directory = mkdtemp(pattern);
    const fs::path input_path = directory / "input.txt";
    const fs::path output_path = directory / "output.txt";
    std::ofstream(input_path, std::ios::binary) << input;
    const fs::path run_directory = directory / "run";
    fs::create_directory(run_directory);
    if (options.prepare) options.prepare(run_directory);

    const pid_t child = fork();
    if (child == 0) {
        if (chdir(run_directory.c_str()) != 0) _exit(127);
        const int in = open(input_path.c_str(), O_RDONLY);
        const int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        close(in);
        close(out);
        if (options.close_stdin) close(STDIN_FILENO);
        if (options.close_stdout) close(STDOUT_FILENO);
        execl(GROOVE_PROGRAM, "groove", static_cast<char*>(nullptr));
        _exit(127);
    }
    program_result result;
    int wait_status = 0;
    const auto deadline = std::chrono::steady_clock::now() + options.limit;
    while (waitpid(child, &wait_status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &wait_status, 0);
            result.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) result.signal = WTERMSIG(wait_status);
    result.output = read_whole(output_path);
    const fs::path table = run_directory / "CUTPATH.OUT";
    std::error_code error;
    result.file_exists = fs::is_regular_file(table, error);
    if (result.file_exists) result.file = read_whole(table);
    fs::remove_all(directory, error);
    return result;
}

inline std::string golden(const char* name) {
    return read_whole(std::filesystem::path(GOLDEN_DIRECTORY) / name);
}
