// Runs a program with its standard input from a file and its output
// thrown away, and prints the peak resident set size it reached, in KiB.
// Forked from this small process, so the child's peak before exec is this
// program's own (about a megabyte), not a test runner's.
// Usage: peak_rss INPUT-FILE PROGRAM [ARGS...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: peak_rss INPUT-FILE PROGRAM [ARGS...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        const int input = open(argv[1], O_RDONLY);
        const int output = open("/dev/null", O_WRONLY);
        if (input < 0 || output < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0) _exit(126);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        return 2;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end with status 0\n", argv[2]);
        return 1;
    }
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}
