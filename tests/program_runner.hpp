// Runs the real groove program in a fresh directory with given input and
// gives back its status, its standard output and the table file.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

struct program_result {
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;   // the signal that ended it
    bool timed_out = false;
    std::string output;  // standard output
    bool file_exists = false;
    std::string file;                // CUTPATH.OUT
    std::vector<std::string> names;  // what the run's directory holds afterwards, sorted
};

struct program_options {
    // Called with the directory before the run, to lay faults in place.
    std::function<void(const std::filesystem::path&)> prepare;
    // Called with the directory after the run, before it is removed.
    std::function<void(const std::filesystem::path&)> inspect;
    bool close_stdin = false;
    bool close_stdout = false;
    std::uint64_t file_size_limit = 0;   // bytes (as ulimit -f sets it); 0: none
    std::vector<const char*> arguments;  // after the program's name
    std::chrono::seconds limit{20};
};

inline std::string read_whole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> names_in(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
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
        if (options.file_size_limit != 0) {
            const rlimit limit{options.file_size_limit, options.file_size_limit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv{const_cast<char*>("groove")};
        for (const char* argument : options.arguments) argv.push_back(const_cast<char*>(argument));
        argv.push_back(nullptr);
        execv(GROOVE_PROGRAM, argv.data());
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
    result.names = names_in(run_directory);
    if (options.inspect) options.inspect(run_directory);
    fs::remove_all(directory, error);
    return result;
}

inline std::string golden(const char* name) {
    return read_whole(std::filesystem::path(GOLDEN_DIRECTORY) / name);
}
