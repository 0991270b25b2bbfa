// A file a benchmark writes, in a directory of its own made when it is
// first needed and removed, with the file, when the run ends.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

class temporary_file {
public:
    explicit temporary_file(const char* name) {
        char pattern[] = "/tmp/groove-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            directory_ = pattern;
            path_ = directory_ + "/" + name;
        } else {
            path_ = std::string("/tmp/groove-bench-") + name;
        }
    }
    ~temporary_file() {
        if (directory_.empty()) return;
        std::remove(path_.c_str());
        rmdir(directory_.c_str());
    }
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string directory_;
    std::string path_;
};

}  // namespace bench
